/*
 * Builds the frame of a dossier page and decides which of the three pages of its stack is visible.
 * Showing the page queues reload(), which runs the subclass's loadDossier(). The controller's
 * stateChanged then comes back through render() and after it showMessages(). The constructor draws
 * no state, because render() reaches pure virtual methods; renderCurrent() does that once the
 * subclass exists.
 */
#include "features/supervision/ui/dossier_screen_frame.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/supervision/state/dossier_entry.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"

#include <QColor>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are positions in m_body, so they must follow the order in which the constructor adds its
// widgets. render() passes them to setCurrentIndex() and shownBody() translates them back.
enum DossierFrameBody { dossierFrameSkeleton = 0, dossierFrameUnavailable = 1, dossierFramePage = 2 };

}  // namespace

QLabel* dossierLabel(const QString& text, int size, int weight, const QString& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(appFont(size, weight));
    label->setWordWrap(true);
    // Latin and Arabic texts alike start at the layout's leading edge.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

QWidget* dossierFigure(qint64 value, const QString& label, const QColor& color, int numberSize, int spacing,
                       QWidget* parent) {
    auto* figure = new QWidget(parent);
    auto* column = new QVBoxLayout(figure);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // color.name() gives #rrggbb, so an alpha in color is lost: QColor(0, 136, 254, 128) is
    // written as an opaque #0088fe.
    auto* number = dossierLabel(ltr(QString::number(value)), numberSize, 900, color.name(), figure);
    number->setAlignment(Qt::AlignCenter);
    auto* caption = dossierLabel(label, 12, 600, QStringLiteral("#616161"), figure);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    column->addWidget(caption);
    return figure;
}

QWidget* dossierBox(const QString& name, const QString& style, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the rule off the box's children, which would otherwise take on its
    // background and borders too. The two-argument arg() fills both places in one pass, so a "%1"
    // inside style stays as it is.
    box->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, style));
    return box;
}

DossierScreenFrame::DossierScreenFrame(const QString& namePrefix, QWidget* parent) : Page(parent) {
    m_controller = dossierEntry();
    // reload() dereferences this watch, so it has to be in place before any load can start.
    m_messages.emplace(this, m_controller.get(), HolderUse::shared,
                       [c = operationRef(m_controller)] { c->clearMessages(); }, MessageOrder::errorFirst);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    });
    m_refresh = addRefreshAffordance(this, [this] { return reload(); });
    m_refresh->setObjectName(namePrefix + QStringLiteral("Refresh"));
    m_bar->addAction(m_refresh);
    layout->addWidget(m_bar);

    m_body = new QStackedWidget(this);
    // The order of the three addWidget() calls on m_body fixes the indexes named in
    // DossierFrameBody.
    m_body->addWidget(new SkeletonList(6, m_body));
    m_unavailable = dossierLabel({}, 15, 600, QStringLiteral("#8A8D91"), m_body);
    m_unavailable->setObjectName(namePrefix + QStringLiteral("Unavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_unavailable);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(namePrefix + QStringLiteral("Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);
    layout->addWidget(m_body, 1);

    // The controller is shared and can outlive this page; with this as the context the connection
    // ends with the page. The body is rendered first, so a message appears over a page that
    // already shows the new state.
    connect(m_controller.get(), &DossierController::stateChanged, this,
            [this](const DossierState& previous, const DossierState& current) {
                render(current);
                showMessages(previous, current);
            });
}

DossierScreenFrame::~DossierScreenFrame() = default;

void DossierScreenFrame::showMessages(const DossierState&, const DossierState&) {}

void DossierScreenFrame::renderCurrent() {
    retranslate();
    render(m_controller->state());
}

void DossierScreenFrame::retranslateFrame(const QString& title, const QString& unavailable) {
    m_bar->setTitle(title);
    m_refresh->setToolTip(tr2("Refresh", "تحديث"));
    m_unavailable->setText(unavailable);
}

void DossierScreenFrame::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (!m_firstShown) {
        m_firstShown = true;
        // The zero timer lets the show event finish before the load begins. If the page is
        // destroyed first, its role as the timer's context cancels the call.
        QTimer::singleShot(0, this, [this] { startDetached(reload()); });
        return;
    }
    // Back on top after another dossier took the shared slot: load this one again.
    if (hasSubject() && !holdsDossier(m_controller->state())) startDetached(reload());
}

QCoro::Task<void> DossierScreenFrame::reload() {
    if (!hasSubject()) co_return;
    // The guard needs a name: it lives in the coroutine's frame until the awaited load has ended,
    // whereas a temporary would be gone before the load began.
    const OwnedOperation owned = m_messages->own();
    co_await loadDossier();
}

QString DossierScreenFrame::shownBody() const {
    switch (m_body->currentIndex()) {
        case dossierFrameSkeleton:
            return QStringLiteral("skeleton");
        case dossierFrameUnavailable:
            return QStringLiteral("unavailable");
        default:
            return QStringLiteral("dossier");
    }
}

// A held dossier wins over isLoading, so a refresh leaves the page visible instead of falling back
// to the skeleton. Without one, the skeleton needs both a running load and an id; a page without
// an id shows the notice even while the shared slot loads something else.
void DossierScreenFrame::render(const DossierState& state) {
    if (!holdsDossier(state)) {
        m_body->setCurrentIndex(state.isLoading && hasSubject() ? dossierFrameSkeleton : dossierFrameUnavailable);
        return;
    }
    presentDossier(state);
    m_body->setCurrentIndex(dossierFramePage);
}

void DossierScreenFrame::setPage(QWidget* content) {
    // setWidget() deletes the scroll area's previous widget on the spot. Taking it out first
    // allows deleteLater(), so a rebuild set off from a control on the old page doesn't destroy
    // that control during its own signal. content must therefore be a new widget, not the one
    // already shown.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_pageContent = content;
    if (old) old->deleteLater();
}
