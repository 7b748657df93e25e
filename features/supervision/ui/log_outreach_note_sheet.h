#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class DossierController;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the note sheet edits. It belongs to the dossier screen, so a dismissed sheet keeps what was typed.
struct OutreachNoteDraft {
    QString channel = QStringLiteral("whatsapp");
    QString discussion;
    QString nextAction;
};

// The sheet that adds a strategy note to a user's lead thread. Every edit goes straight into the screen's
// draft; saving with an empty discussion does nothing, otherwise the sheet closes and onSave runs. The save
// button is off while a note is being posted.
class LogOutreachNoteSheet : public QWidget {
    Q_OBJECT
  public:
    LogOutreachNoteSheet(std::shared_ptr<OutreachNoteDraft> draft, std::shared_ptr<DossierController> controller,
                         std::function<void()> onSave, QWidget* parent = nullptr);

    QComboBox* channelMenu() const { return m_channel; }
    QPlainTextEdit* discussionField() const { return m_discussion; }
    QLineEdit* nextActionField() const { return m_nextAction; }
    QPushButton* saveButton() const { return m_save; }

  private:
    void save();

    std::shared_ptr<OutreachNoteDraft> m_draft;
    std::shared_ptr<DossierController> m_controller;
    std::function<void()> m_onSave;
    QComboBox* m_channel;
    QPlainTextEdit* m_discussion;
    QLineEdit* m_nextAction;
    QPushButton* m_save;
};
