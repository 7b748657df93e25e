#pragma once

#include "features/supervision/data/follow_up_user.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Records the outcome of one contact with a user. It only collects the outcome and the notes; saving closes
// it and hands both (notes trimmed) to onSave.
class LogOutreachActivitySheet : public QWidget {
    Q_OBJECT
  public:
    using SaveHandler = std::function<void(const QString& outcome, const QString& notes)>;

    // Starts from the outcome and notes given (a draft kept after a failed save).
    LogOutreachActivitySheet(FollowUpUser user, QString outcome, QString notes, SaveHandler onSave,
                             QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* targetLine() const { return m_target; }
    QComboBox* outcomeMenu() const { return m_outcome; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* saveButton() const { return m_save; }

  private:
    void save();

    FollowUpUser m_user;
    SaveHandler m_onSave;
    QLabel* m_title;
    QLabel* m_target;
    QComboBox* m_outcome;
    QPlainTextEdit* m_notes;
    QPushButton* m_save;
};
