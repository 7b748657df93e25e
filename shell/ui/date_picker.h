#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QPushButton;

// The calendar of a date field, shown in a ModalDialog: a month calendar limited to first..last, "Cancel" and
// "OK". It opens on the initial date, or on the nearest bound when the initial date lies outside. OK (or
// activating a day) closes it and hands the date over; Cancel, Esc and a click outside hand over nothing.
//   DatePicker::open(this, m_start, QDate(2020, 1, 1), QDate(2030, 1, 1), [this](QDate d) { setStart(d); });
class DatePicker : public QWidget {
    Q_OBJECT
public:
    static DatePicker* open(QWidget* anchor, QDate initial, QDate first, QDate last,
                            std::function<void(QDate)> onPicked);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Closes with the given day (as a click on it and OK would).
    void pick(QDate date);
    void cancel();

private:
    DatePicker(QDate initial, QDate first, QDate last, std::function<void(QDate)> onPicked);
    void finish(bool picked);

    QCalendarWidget* m_calendar;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<void(QDate)> m_onPicked;
};
