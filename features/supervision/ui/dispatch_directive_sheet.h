#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class BottomSheet;
class FormField;
class LeadSaveButton;
class MarketingWorkspaceController;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Dispatch Field Team Directive": a priority, a mission title and the instructions, broadcast through the
// workspace. The sheet closes only when the server accepted the directive; otherwise it keeps the entries and
// shows the failure itself, since the page under it may not listen to the workspace.
class DispatchDirectiveSheet : public QWidget {
    Q_OBJECT
  public:
    explicit DispatchDirectiveSheet(std::shared_ptr<MarketingWorkspaceController> workspace = {},
                                    QWidget* parent = nullptr);

    QCoro::Task<void> submit();

    QString priority() const { return m_priority; }
    bool isSending() const { return m_sending; }
    QComboBox* priorityBox() const { return m_priorityBox; }
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* instructionsField() const { return m_instructions; }
    FormField* titleFormField() const { return m_titleField; }
    FormField* instructionsFormField() const { return m_instructionsField; }
    LeadSaveButton* broadcastButton() const { return m_button; }
    QLabel* failureLabel() const { return m_failure; }
    QLabel* headingLabel() const { return m_heading; }

  public:
    // As tall as its fields; the sheet scrolls them when the window is shorter.
    QSize sizeHint() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void retranslate();
    void updateButton();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    QString m_priority;
    bool m_sending = false;

    QLabel* m_heading = nullptr;
    FormField* m_priorityField = nullptr;
    QComboBox* m_priorityBox = nullptr;
    FormField* m_titleField = nullptr;
    QLineEdit* m_title = nullptr;
    FormField* m_instructionsField = nullptr;
    QPlainTextEdit* m_instructions = nullptr;
    LeadSaveButton* m_button = nullptr;
    QLabel* m_failure = nullptr;
    QWidget* m_body = nullptr;
};

// Opens the sheet over anchor's window and returns at once.
BottomSheet* showDispatchDirectiveSheet(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace = {});
