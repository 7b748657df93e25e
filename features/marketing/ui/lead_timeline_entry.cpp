/*
 * Shows one field visit as a card beside a timeline rail. The constructor builds the card with
 * layouts and leaves a strip free, in which paintEvent draws the dot and the line towards the next
 * entry. Texts that depend on the language are set in bindRetranslate callbacks, the others once.
 * A held press or a context menu request passes the visit's id to the delete callback; the entry
 * itself removes nothing.
 */
#include "features/marketing/ui/lead_timeline_entry.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/ui/card.h"
#include "shell/ui/page.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kGreenLeadTimelineEntry(0x16, 0xC6, 0x0C);
// Width of the rail strip, shared by the constructor's spacing and paintEvent; both must use the
// same value or the dot slides under the card.
constexpr int kRail = 40;

// The label has no parent yet; the layout it is added to gives it one, which then owns it.
QLabel* iconLabel(const QString& name, int size, const QColor& color) {
    auto* label = new QLabel;
    label->setPixmap(leadIconPixmap(name, size, color));
    label->setFixedSize(size, size);
    return label;
}

}  // namespace

// Tries the format with milliseconds, then plain ISO; text that fits neither gives an empty string
// and so an empty date label. A time with an offset or Z is converted to local time, one without
// is taken as local: 2024-03-05T14:30:00 becomes "Mar 05, 02:30 PM". The English locale keeps the
// month names the same in either language.
QString LeadTimelineEntry::dateText(const QString& scheduled) {
    QDateTime time = QDateTime::fromString(scheduled, Qt::ISODateWithMs);
    if (!time.isValid()) time = QDateTime::fromString(scheduled, Qt::ISODate);
    if (!time.isValid()) return {};
    return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("MMM dd, hh:mm AP"));
}

// Only the exact status "completed" gives the green look; every other status is drawn as
// scheduled. The visit is read here and not kept, so later changes to the record do not reach the
// entry.
LeadTimelineEntry::LeadTimelineEntry(const FieldVisitRecord& visit, bool last, std::function<void(qint64)> onDelete,
                                     QWidget* parent)
    : QWidget(parent),
      m_id(visit.id),
      m_completed(visit.status == QLatin1String("completed")),
      m_last(last),
      m_onDelete(std::move(onDelete)),
      m_press(new QTimer(this)) {
    setObjectName(QStringLiteral("LeadTimelineEntry"));
    m_press->setSingleShot(true);
    m_press->setInterval(kLongPressMs);
    connect(m_press, &QTimer::timeout, this, [this] {
        // An empty callback makes the entry read-only: a long press then does nothing.
        if (m_onDelete) m_onDelete(m_id);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A box layout mirrors in right-to-left, so this gap moves to the right edge, where paintEvent
    // also puts the rail.
    row->addSpacing(kRail);

    auto* card = new Card;
    card->setPadding(14);
    QVBoxLayout* body = card->contentLayout();
    body->setSpacing(8);
    auto* first = new QHBoxLayout;
    auto* type = new QLabel(visit.visitType.toUpper());
    type->setFont(appFont(11, 700));
    type->setStyleSheet(QStringLiteral("QLabel { background: #E3F2FD; color: #0088FE; border-radius: 8px;"
                                       " padding: 2px 8px; }"));
    m_date = new QLabel(dateText(visit.scheduledDate));
    m_date->setObjectName(QStringLiteral("VisitDate"));
    m_date->setFont(appFont(12, 500));
    m_date->setStyleSheet(QStringLiteral("color: #757575;"));
    first->addWidget(type);
    first->addStretch(1);
    first->addWidget(m_date);
    body->addLayout(first);

    m_notes = new QLabel(visit.notes);
    m_notes->setWordWrap(true);
    m_notes->setFont(appFont(14));
    body->addWidget(m_notes);

    // Without feedback the whole box is left out, and feedbackLabel below stays null.
    if (!visit.managerFeedback.isEmpty()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("ManagerFeedback"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#ManagerFeedback { background: #FFF8E1; border: 1px solid #FFE082;"
                                          " border-radius: 10px; }"));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(iconLabel(QStringLiteral("admin_panel_settings"), 18, QColor(0xFF, 0x8F, 0x00)), 0,
                        Qt::AlignTop);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("ManagerFeedbackText"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: #6D4C00;"));
        line->addWidget(text, 1);
        body->addWidget(box);
    }

    auto* footer = new QHBoxLayout;
    footer->addWidget(iconLabel(QStringLiteral("person"), 16, QColor(0x75, 0x75, 0x75)));
    auto* rep = new QLabel;
    rep->setStyleSheet(QStringLiteral("color: #616161;"));
    footer->addWidget(rep, 1);
    if (visit.isGpsVerified) {
        footer->addWidget(iconLabel(QStringLiteral("verified"), 16, kGreenLeadTimelineEntry));
        auto* gps = new QLabel;
        gps->setStyleSheet(QStringLiteral("color: #16C60C; font-weight: 600;"));
        footer->addWidget(gps);
        bindRetranslate(gps, [gps] { gps->setText(QStringLiteral("GPS Verified")); });
    }
    body->addLayout(footer);
    row->addWidget(card, 1);

    // The entry's own words follow a language switch; the record's texts stay as they came.
    const QString notes = visit.notes;
    // These copies let the callback run again on a language switch, when the visit reference may
    // no longer be valid.
    const QString feedback = visit.managerFeedback;
    const QString repName = visit.rep ? visit.rep->fullName : QString();
    const bool hasRep = visit.rep.has_value();
    // The lookup has to follow row->addWidget(card, 1): only then is the card a child of this
    // entry, and findChild would return null before.
    QLabel* feedbackLabel = feedback.isEmpty() ? nullptr : findChild<QLabel*>(QStringLiteral("ManagerFeedbackText"));
    bindRetranslate(this, [this, notes, feedback, feedbackLabel, rep, repName, hasRep] {
        if (notes.isEmpty())
            m_notes->setText(QStringLiteral("No clinical objections or notes recorded."));
        if (feedbackLabel) feedbackLabel->setText(tr2("Manager", "المشرف") + QStringLiteral(": ") + feedback);
        // The fallback stands for a missing rep record; a rep with an empty name shows as empty.
        rep->setText(hasRep ? repName : QStringLiteral("Unknown Agent"));
    });
}

// Everything is placed from the rail's centre: x is 20 in left-to-right, and 380 for a 400 px wide
// entry in right-to-left.
void LeadTimelineEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int centerX = rtl ? width() - kRail / 2 : kRail / 2;
    // The line starts at 30, inside the dot's span of 8 to 32, so the dot painted afterwards
    // covers its upper end and no gap shows. The last entry has nothing below to lead to.
    if (!m_last) p.fillRect(QRect(centerX - 1, 30, 2, height() - 30), QColor(0xE0, 0xE0, 0xE0));
    const QColor color = m_completed ? kGreenLeadTimelineEntry : appTheme().colors.primary;
    const QRectF dot(centerX - 12, 8, 24, 24);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(color);
    p.drawEllipse(dot);
    // The inset of 6 on each side leaves a 12 by 12 icon in the 24 px dot. "schedule" comes from
    // the lead icon table, "check" from the shell's set.
    paintLeadIcon(p, dot.adjusted(6, 6, -6, -6), m_completed ? QStringLiteral("check") : QStringLiteral("schedule"),
                  Qt::white);
}

// Starts the long-press countdown; the release stops it, and if it runs out first the delete
// callback is called while the button is still down.
void LeadTimelineEntry::mousePressEvent(QMouseEvent* event) {
    m_press->start();
    QWidget::mousePressEvent(event);
}

void LeadTimelineEntry::mouseReleaseEvent(QMouseEvent* event) {
    // A tap does nothing; only a held press asks to delete.
    m_press->stop();
    QWidget::mouseReleaseEvent(event);
}

// The context menu request reaches the same callback at once, without the wait. Accepting the
// event keeps it from going on to the parent widget.
void LeadTimelineEntry::contextMenuEvent(QContextMenuEvent* event) {
    if (m_onDelete) m_onDelete(m_id);
    event->accept();
}
