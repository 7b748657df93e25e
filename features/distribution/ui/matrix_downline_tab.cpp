/*
 * Lists the agents of a franchise tree as painted cards that can be searched, opened and acted on
 * through a menu. The tree goes into a model, a filter narrows it by the search text, and the list
 * shows what the filter lets through; after either changes, the row count decides between list and
 * empty page. Cards are not widgets, so the tab watches the viewport for mouse releases and works
 * out which card or menu button was hit. What the user chooses leaves through the action
 * callbacks, and nothing is changed here.
 */
#include "features/distribution/ui/matrix_downline_tab.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/downline_agent_delegate.h"
#include "features/distribution/ui/downline_agent_filter.h"
#include "features/distribution/ui/downline_agent_model.h"
#include "shell/ui/item_menu_accessibility.h"
#include "shell/ui/popup_inside_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

MatrixDownlineTab::MatrixDownlineTab(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("MatrixDownlineTab"));
    auto* layout = new QVBoxLayout(this);
    // The list ends above the floating quick actions, which would cover the last card's menu.
    layout->setContentsMargins(16, 16, 16, dashboard_look::kFloatingRoom);
    layout->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    m_title = dashboard_look::label(QStringLiteral("DownlineTitle"), 18, 800);
    m_title->setWordWrap(true);
    m_subtitle = dashboard_look::label(QStringLiteral("DownlineSubtitle"), 12, 500, appTheme().colors.onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_hire = dashboard_look::filledButton(QStringLiteral("HireAgent"), QStringLiteral("person_add"));
    connect(m_hire, &QPushButton::clicked, this, [this] { if (m_actions.hire) m_actions.hire(); });
    header->addWidget(m_hire, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("DownlineSearch"));
    m_search->addAction(distributionIcon(QStringLiteral("search"), 20, appTheme().colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(44);
    m_clear = new QToolButton(m_search);
    m_clear->setObjectName(QStringLiteral("DownlineSearchClear"));
    m_clear->setIcon(distributionIcon(QStringLiteral("close"), 18, appTheme().colors.onSurfaceVariant));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    // A layout inside the line edit keeps the clear button at its end edge, in both reading
    // directions, as the field is resized.
    auto* searchLayout = new QHBoxLayout(m_search);
    searchLayout->setContentsMargins(0, 0, 6, 0);
    searchLayout->addStretch(1);
    searchLayout->addWidget(m_clear);
    layout->addWidget(m_search);

    m_model = new DownlineAgentModel(this);
    m_filter = new DownlineAgentFilter(this);
    m_filter->setSourceModel(m_model);
    m_delegate = new DownlineAgentDelegate(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("DownlineList"));
    // The list sees the filter, not the model, so every index it hands out is a filter index.
    // Reading roles through index.data() works without mapping back to the model.
    m_list->setModel(m_filter);
    m_list->setItemDelegate(m_delegate);
    // The view may measure one card and use that size for the rest, which holds only while the
    // delegate gives all cards the same size.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Gives painted cards and their menu buttons names, places and actions for accessibility. The
    // rectangles come from the same delegate helpers that clickAt uses, and the actions end in the
    // same showMenu and openAgent, so both ways in agree.
    exposeItemMenus(m_list, {.name = [](const QModelIndex& index) {
                                 return tr2("Agent actions: ", "إجراءات الوكيل: ") + index.data(Qt::DisplayRole).toString();
                             },
                             .buttonRect = [this](const QModelIndex& index) {
                                 return DownlineAgentDelegate::menuButtonRect(
                                     DownlineAgentDelegate::fullWidth(m_list->visualRect(index), m_list),
                                     m_list->layoutDirection());
                             },
                             .open = [this](const QModelIndex& index, const QPoint& at) { showMenu(index, at); },
                             .openCard = [this](const QModelIndex& index) { openAgent(index); },
                             .cardRect = [this](const QModelIndex& index) {
                                 return DownlineAgentDelegate::fullWidth(m_list->visualRect(index), m_list);
                             }});
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->installEventFilter(this);
    m_empty = dashboard_look::emptyText(QStringLiteral("DownlineEmpty"));
    m_stack = new QStackedWidget;
    auto* emptyPage = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyPage);
    auto* people = new QLabel;
    people->setPixmap(distributionPixmap(QStringLiteral("people"), 56, appTheme().colors.outline));
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(people, 0, Qt::AlignCenter);
    emptyLayout->addWidget(m_empty);
    emptyLayout->addStretch(2);
    // Page 0 is the list and page 1 the empty page; refreshEmpty and showsEmpty depend on this
    // order.
    m_stack->addWidget(m_list);
    m_stack->addWidget(emptyPage);
    layout->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The filter must have the new query before the next two calls, which read its query and
        // its row count. The clear button follows the query as the filter holds it, not the raw
        // text.
        m_filter->setQuery(text);
        m_clear->setVisible(!m_filter->query().isEmpty());
        refreshEmpty();
    });
    // Clearing the field emits textChanged, so the filter, the button and the empty page are
    // updated by the handler above.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    retranslate();
    refreshEmpty();
}

void MatrixDownlineTab::retranslate() {
    m_title->setText(tr2("Endless Franchise Network", "هيكلة شبكة الموزعين والوكلاء"));
    m_subtitle->setText(tr2("Tap any agent card to inspect full portfolio & visits",
                            "انقر على أي وكيل لعرض الأطباء والزيارات والأداء"));
    m_hire->setText(tr2("Hire Agent", "توظيف وكيل"));
    m_search->setPlaceholderText(tr2("Search agent name, phone, or zone...", "ابحث عن وكيل، هاتف، أو منطقة..."));
    m_empty->setText(tr2("No agents found matching query.", "لا يوجد وكلاء مسجلين يطابقون البحث."));
    // The cards are painted, not made of labels, so they take on the new language only when
    // repainted.
    m_list->viewport()->update();
}

// The search text is left alone, so a reloaded tree is shown under the same query.
void MatrixDownlineTab::setTree(std::shared_ptr<const FranchiseAgentNode> tree) {
    m_model->setTree(std::move(tree));
    refreshEmpty();
}

bool MatrixDownlineTab::showsEmpty() const { return m_stack->currentIndex() == 1; }

// Counts the rows after filtering, so a missing tree and a search without hits lead to the same
// page.
void MatrixDownlineTab::refreshEmpty() { m_stack->setCurrentIndex(m_filter->rowCount() == 0 ? 1 : 0); }

QStringList MatrixDownlineTab::menuKeys(const FranchiseAgentNode& node) const {
    // The root of the tree can only be contacted: its cut and status are not offered for change
    // here.
    if (m_model->isRoot(node)) return {QStringLiteral("whatsapp")};
    return {QStringLiteral("whatsapp"), QStringLiteral("edit_cut"), QStringLiteral("toggle")};
}

QString MatrixDownlineTab::menuText(const QString& key, const FranchiseAgentNode& node) {
    if (key == QLatin1String("whatsapp")) return tr2("WhatsApp", "تواصل واتساب");
    if (key == QLatin1String("edit_cut")) return tr2("Edit Cut %", "تعديل النسبة");
    // Any key but the two above lands here, so a new menu entry needs its own line before this
    // one. The text names what the click will do, not the present state: an active agent gets
    // "Suspend".
    return node.isActive ? tr2("Suspend", "تجميد") : tr2("Activate", "تنشيط");
}

void MatrixDownlineTab::showMenu(const QModelIndex& index, const QPoint& globalPos) {
    // The model passes the node's address as an integer; an index without a node yields 0, which
    // becomes the null pointer checked next.
    const auto* node = reinterpret_cast<const FranchiseAgentNode*>(index.data(DownlineAgentModel::NodeRole).value<quintptr>());
    if (!node) return;
    // The node may go with a reload while the menu is open: act on a copy.
    const FranchiseAgentNode agent = *node;
    auto* menu = new QMenu(this);
    // A new menu is made for each opening, so it must delete itself on closing or they would pile
    // up under the tab.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& key : menuKeys(agent)) {
        QAction* action = menu->addAction(menuText(key, agent));
        action->setObjectName(QStringLiteral("agent_menu_") + key);
        connect(action, &QAction::triggered, this, [this, key, agent] { if (m_actions.menu) m_actions.menu(key, agent); });
    }
    popupInsideWindow(menu, globalPos);
}

void MatrixDownlineTab::clickAt(const QPoint& viewportPos) {
    // Items may be narrower than the cards painted over the whole width: find the row by its height alone.
    QModelIndex index = m_list->indexAt(viewportPos);
    // Tries the same height near both edges: in a viewport 600 px wide, x = 1 and then x = 598.
    // Below the last card all tries fail and the click is dropped.
    for (int x : {1, m_list->viewport()->width() - 2})
        if (!index.isValid()) index = m_list->indexAt(QPoint(x, viewportPos.y()));
    if (!index.isValid()) return;
    const QRect rect = DownlineAgentDelegate::fullWidth(m_list->visualRect(index), m_list);
    // The button lies within the card, so it is tested first; otherwise a press on it would open
    // the agent.
    if (DownlineAgentDelegate::menuButtonRect(rect, m_list->layoutDirection()).contains(viewportPos)) {
        showMenu(index, m_list->viewport()->mapToGlobal(viewportPos));
        return;
    }
    // The row's height includes the gap below the card. Cutting it off makes a click between two
    // cards do nothing.
    if (rect.adjusted(0, 0, 0, -DownlineAgentDelegate::kGap).contains(viewportPos)) openAgent(index);
}

void MatrixDownlineTab::openAgent(const QModelIndex& index) {
    const auto* node = reinterpret_cast<const FranchiseAgentNode*>(index.data(DownlineAgentModel::NodeRole).value<quintptr>());
    // Passes on the node from the tree itself, without the copy showMenu makes, since the call
    // happens at once and no menu stays open in between.
    if (node && m_actions.open) m_actions.open(*node);
}

bool MatrixDownlineTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) clickAt(mouse->position().toPoint());
    }
    // The event is passed on and not swallowed, so the list still does its own mouse handling.
    return QWidget::eventFilter(watched, event);
}
