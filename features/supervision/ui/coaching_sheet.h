#pragma once

#include "core/models/field_visit_record.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class BottomSheet;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Direct Coaching & Supervision" over one activity as it was when the sheet opened: the rep's notes, the
// coaching field and the two buttons. Dispatching a text closes the sheet first, then hands the text to the
// screen, which sends it and keeps it as the activity's draft until the server accepts it.
class CoachingSheet : public QWidget {
    Q_OBJECT
  public:
    using Dispatch = std::function<void(qint64 activityId, const QString& text)>;

    CoachingSheet(FieldVisitRecord activity, const QString& text, Dispatch dispatch, QWidget* parent = nullptr);

    static BottomSheet* open(QWidget* anchor, FieldVisitRecord activity, const QString& text, bool busy,
                             Dispatch dispatch);

    // Opens the rep's WhatsApp chat with the Arabic opening line; nothing without a rep.
    QCoro::Task<void> chatRep();
    // The trimmed text, when there is one: closes the sheet, then dispatches.
    void dispatchCoaching();
    // While this activity's coaching is on its way the send button stays off.
    void setBusy(bool busy);

    static QString whatsAppMessage(const FieldVisitRecord& activity);

    QPlainTextEdit* coachingField() const { return m_field; }
    QPushButton* chatButton() const { return m_chat; }
    QPushButton* dispatchButton() const { return m_send; }
    const FieldVisitRecord& activity() const { return m_activity; }
    QString titleText() const;

  signals:
    void textEdited(qint64 activityId, const QString& text);

  public:
    // As tall as its fields; the sheet scrolls them when the window is shorter.
    QSize sizeHint() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void retranslate();

    FieldVisitRecord m_activity;
    Dispatch m_dispatch;
    bool m_busy = false;
    bool m_dispatched = false;

    QLabel* m_title = nullptr;
    QLabel* m_target = nullptr;
    QLabel* m_rep = nullptr;
    QLabel* m_notesHeading = nullptr;
    QLabel* m_notes = nullptr;
    QLabel* m_fieldLabel = nullptr;
    QPlainTextEdit* m_field = nullptr;
    QPushButton* m_chat = nullptr;
    QPushButton* m_send = nullptr;
    QWidget* m_body = nullptr;
};
