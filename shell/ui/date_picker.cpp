/*
 * Puts a calendar and two buttons in a modal dialog and reports the chosen day through a callback.
 * The buttons, the activation of a day, pick() and cancel() all end in finish(), which closes the
 * dialog first and calls back only for a choice. The callback is given up on the first finish, so
 * it runs at most once.
 */
#include "shell/ui/date_picker.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

DatePicker* DatePicker::open(QWidget* anchor, QDate initial, QDate first, QDate last,
                             std::function<void(QDate)> onPicked) {
    auto* picker = new DatePicker(initial, first, last, std::move(onPicked));
    ModalDialog::open(anchor, picker);
    return picker;
}

DatePicker::DatePicker(QDate initial, QDate first, QDate last, std::function<void(QDate)> onPicked)
    : m_calendar(new QCalendarWidget(this)),
      m_ok(new QPushButton(this)),
      m_cancel(new QPushButton(this)),
      m_onPicked(std::move(onPicked)) {
    setObjectName(QStringLiteral("DatePicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const QString primary = styleSheetRgba(appTheme().colors.primary);
    m_calendar->setDateRange(first, last);
    // An invalid initial date becomes first, and one outside the range moves to the nearer bound:
    // with a range ending on 1 January 2030, a day in 2035 opens on that last day. The clamp
    // requires first not to be later than last.
    m_calendar->setSelectedDate(std::clamp(initial.isValid() ? initial : first, first, last));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumHeight(280);
    m_calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QToolButton { color: white; background: transparent; font-weight: 700; }"
                       "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }")
            .arg(primary));
    layout->addWidget(m_calendar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_cancel, m_ok}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(appFont(14, 700));
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 16px; }"
                           "QPushButton:hover { background: rgba(0,136,254,0.08); border-radius: 8px; }")
                .arg(primary));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { finish(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { finish(true); });
    bindRetranslate(this, [this] {
        m_ok->setText(tr2("OK", "موافق"));
        m_cancel->setText(tr2("Cancel", "إلغاء"));
    });
}

void DatePicker::pick(QDate date) {
    // finish() reads the day back from the calendar, so it must be selected there before the call.
    m_calendar->setSelectedDate(date);
    finish(true);
}

void DatePicker::cancel() { finish(false); }

void DatePicker::finish(bool picked) {
    // The day and the callback move into locals before the dialog closes, so nothing after close()
    // depends on the picker's members.
    const QDate date = m_calendar->selectedDate();
    auto onPicked = std::move(m_onPicked);
    // A moved-from std::function has no guaranteed state; clearing it makes sure that a second
    // finish finds no callback.
    m_onPicked = nullptr;
    if (auto* dialog = ModalDialog::of(this)) dialog->close();
    if (picked && onPicked) onPicked(date);
}
