#pragma once

#include "core/async/latest_request.h"
#include "features/supervision/data/follow_up_user.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UsersOutreachController;

// Prepares the server's proposed WhatsApp message for one user: the template menu fetches a new proposal (only
// the latest choice's reply replaces the text), the text stays editable, "Copy" puts it on the clipboard and
// "Launch WhatsApp" opens the chat with the user's own contact number.
class WhatsAppDispatcherSheet : public QWidget {
    Q_OBJECT
  public:
    WhatsAppDispatcherSheet(std::shared_ptr<UsersOutreachController> controller, FollowUpUser user, QString message,
                            QWidget* parent = nullptr);

    QComboBox* templateMenu() const { return m_template; }
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* launchButton() const { return m_launch; }
    QString chosenTemplate() const { return m_chosen; }

    // Where "Copied!" shows: the screen under the sheet.
    void setMessageAnchor(QWidget* anchor) { m_anchor = anchor; }

  private:
    QCoro::Task<void> chooseTemplate(QString templateKind);
    void copy();
    void launch();

    std::shared_ptr<UsersOutreachController> m_controller;
    FollowUpUser m_user;
    QString m_chosen = QStringLiteral("welcome");
    LatestRequest m_templateLoads;
    // The page the "Copied!" bar belongs to; it may go before this sheet does.
    QPointer<QWidget> m_anchor;
    QLabel* m_title;
    QLabel* m_caption;
    QComboBox* m_template;
    QLabel* m_name;
    QLabel* m_number;
    QPlainTextEdit* m_message;
    QLabel* m_messageLabel;
    QPushButton* m_copy;
    QPushButton* m_launch;
};
