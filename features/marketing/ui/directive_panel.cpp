/*
 * Shows the first few directives as cards and lets the user acknowledge them. New directives lead
 * to a rebuild, which replaces the cards with ones made by buildCard from the stored list. A click
 * on a card's button puts the id into the pending set, disables the button and starts a coroutine
 * on the controller; when that returns, the id is released and the cards are built again. The
 * pending set outlives single cards, so a rebuild in between does not enable the button early.
 */
#include "features/marketing/ui/directive_panel.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stripe for the priority "URGENT"; kOther serves any other value.
const QColor kUrgent(0xD3, 0x2F, 0x2F);
const QColor kOther(0xF5, 0x7C, 0x00);

// A card whose priority stripe stays on the left edge in both reading directions.
class DirectiveCard : public QWidget {
public:
    DirectiveCard(QColor stripe, QWidget* parent) : QWidget(parent), m_stripe(std::move(stripe)) {
        setObjectName(QStringLiteral("DirectiveCard"));
    }
    QColor stripe() const { return m_stripe; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards on each side, so the 1 px outline lies on whole pixels and is not
        // cut off at the widget's edge.
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(body, 12, 12);
        p.fillPath(shape, appTheme().colors.surface);
        p.setPen(QPen(appTheme().colors.outlineVariant, 1));
        p.drawPath(shape);
        // The clip makes the stripe follow the rounded corners at the left. It is set after the
        // outline is drawn, since it would otherwise cut off the outer half of that line.
        p.setClipPath(shape);
        p.fillRect(QRectF(body.left(), body.top(), 4, body.height()), m_stripe);
    }

private:
    QColor m_stripe;
};

}  // namespace

DirectivePanel::DirectivePanel(std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)) {
    setObjectName(QStringLiteral("DirectivePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("DirectivesHeading"));
    m_heading->setFont(appFont(15, 800));
    m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurface.name()));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    layout->addLayout(m_cards);
    // A change of language rebuilds the cards too, because tooltips are translated when a card is
    // built.
    bindRetranslate(this, [this] {
        m_heading->setText(tr2("Active Management Directives", "التكليفات والتوجيهات الإدارية النشطة"));
        rebuild();
    });
    // Without directives the panel, heading included, takes no room; rebuild shows it once there
    // are some.
    setVisible(false);
}

void DirectivePanel::setDirectives(const QList<Directive>& directives) {
    // An unchanged list keeps the existing cards, so repeated state updates do not recreate the
    // buttons under the user's pointer.
    if (directives == m_directives) return;
    m_directives = directives;
    rebuild();
}

void DirectivePanel::rebuild() {
    // takeAt hands over the layout item, so it is deleted here, but not the widget it refers to.
    // The card goes through deleteLater because a rebuild may come while its own button is still
    // handling a click.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Directives past kShown stay in m_directives without a card, so positions in cards() match
    // the start of the list.
    for (int i = 0; i < m_directives.size() && i < kShown; ++i) m_cards->addWidget(buildCard(m_directives[i]));
    setVisible(!m_directives.isEmpty());
}

QWidget* DirectivePanel::buildCard(const Directive& directive) {
    const ColorScheme& colors = appTheme().colors;
    // The comparison is exact: "urgent" in lower case gets the other colour.
    auto* card = new DirectiveCard(directive.priority == QLatin1String("URGENT") ? kUrgent : kOther, this);
    // The card reads as one item: its title, what it asks and who sent it to whom.
    card->setAccessibleName(directive.title + QStringLiteral(". ") + directive.instructions + QStringLiteral(". ") +
                            directive.senderName + QStringLiteral(" ➔ ") + directive.targetRepName);
    // The link from a card back to its directive; acknowledge finds the cards to disable through
    // it.
    card->setProperty("directiveId", directive.id);
    // DirectiveCard is local to this source, so the stripe's colour is also offered as a property
    // that can be read from a plain QWidget.
    card->setProperty("stripeColor", card->stripe());
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 12, 10, 12);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new ElidedLabel(1, card);
    title->setObjectName(QStringLiteral("DirectiveTitle"));
    title->setFont(appFont(14, 700));
    title->setColor(colors.onSurface);
    title->setText(directive.title);
    texts->addWidget(title);
    auto* instructions = new ElidedLabel(2, card);
    instructions->setObjectName(QStringLiteral("DirectiveInstructions"));
    instructions->setFont(appFont(12));
    instructions->setColor(colors.onSurfaceVariant);
    instructions->setText(directive.instructions);
    texts->addWidget(instructions);
    auto* route = new ElidedLabel(1, card);
    route->setObjectName(QStringLiteral("DirectiveRoute"));
    route->setFont(appFont(11, 600));
    route->setColor(colors.primary);
    route->setText(directive.senderName + QStringLiteral(" ➔ ") + directive.targetRepName);
    texts->addWidget(route);
    row->addLayout(texts, 1);

    if (directive.isAcknowledged) {
        auto* tick = new QLabel(card);
        tick->setObjectName(QStringLiteral("AcknowledgedTick"));
        tick->setPixmap(shellIconPixmap(QStringLiteral("done_all"), 24, AppColors::successGreen));
        nameControl(tick, QStringLiteral("Acknowledged"), QStringLiteral("تم الإقرار بالاستلام"));
        row->addWidget(tick, 0, Qt::AlignVCenter);
    } else {
        auto* button = new QToolButton(card);
        button->setObjectName(QStringLiteral("AcknowledgeButton"));
        nameIconButton(button, QStringLiteral("Acknowledge"), QStringLiteral("تأكيد الاستلام"));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(shellIcon(QStringLiteral("check"), 22, colors.primary));
        button->setIconSize(QSize(22, 22));
        button->setFixedSize(40, 40);
        button->setToolTip(tr2("Acknowledge", "إقرار بالاستلام"));
        // A card rebuilt while its request is still running starts out disabled, which keeps the
        // lock across a reload.
        button->setEnabled(!m_pending.contains(directive.id));
        // The id is captured by value, since the directive is a reference into a list that
        // setDirectives may replace before the click.
        connect(button, &QToolButton::clicked, this, [this, id = directive.id] { acknowledge(id); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return card;
}

QList<QWidget*> DirectivePanel::cards() const {
    QList<QWidget*> list;
    // Walks the layout rather than the panel's children, because cards waiting for deleteLater are
    // still children for a while.
    for (int i = 0; i < m_cards->count(); ++i) {
        if (QWidget* w = m_cards->itemAt(i)->widget()) list << w;
    }
    return list;
}

QToolButton* DirectivePanel::acknowledgeButton(int card) const {
    const QList<QWidget*> list = cards();
    if (card < 0 || card >= list.size()) return nullptr;
    // Also null for an acknowledged directive, whose card has a tick in place of the button.
    return list[card]->findChild<QToolButton*>(QStringLiteral("AcknowledgeButton"));
}

void DirectivePanel::acknowledge(qint64 directiveId) {
    // One request per directive at a time; calls for an id that is already waiting are dropped.
    if (m_pending.contains(directiveId)) return;
    m_pending.insert(directiveId);
    for (QWidget* card : cards()) {
        // The loop goes on after a match, so several cards with the same id would all be disabled.
        if (card->property("directiveId").toLongLong() != directiveId) continue;
        if (auto* button = card->findChild<QToolButton*>(QStringLiteral("AcknowledgeButton")))
            button->setEnabled(false);
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runAcknowledge(directiveId);
}

QCoro::Task<void> DirectivePanel::runAcknowledge(qint64 directiveId) {
    // The panel may be destroyed while the request is running. The guard then becomes null, and no
    // member may be touched after the await without checking it.
    QPointer<DirectivePanel> self(this);
    // A copy of the shared pointer held by the coroutine keeps the controller alive until the call
    // returns, even if the panel is gone.
    auto controller = m_controller;
    // The answer is not shown: an accepted acknowledgement reloads the list, which brings the tick.
    co_await controller->acknowledgeDirective(directiveId);
    if (!self) co_return;
    // Released whatever the answer was. The rebuild then shows the tick if the list already has
    // the directive as acknowledged; otherwise the button is enabled again and the user can retry.
    m_pending.remove(directiveId);
    rebuild();
}
