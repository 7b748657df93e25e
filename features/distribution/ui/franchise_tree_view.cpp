/*
 * Shows the downline as a searchable tree of cards with a counter, expand and collapse buttons and
 * a menu per agent. Records flow from setRoot through the model and the filter into the tree view,
 * and the delegate's clicks come back as agent ids or menu requests. Which cards are open is kept
 * here as a set of ids, not in the tree view, because a model reset wipes the view's own record.
 * After a change of root or query, refresh updates the filter first and then applies the open
 * rules to the rows that remain.
 */
#include "features/distribution/ui/franchise_tree_view.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/franchise_node_card.h"
#include "features/distribution/ui/franchise_node_delegate.h"
#include "features/distribution/ui/franchise_node_model.h"
#include "features/distribution/ui/franchise_tree_filter.h"
#include "features/distribution/ui/franchise_tree_rules.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/external_links.h"
#include "shell/ui/icons.h"
#include "shell/ui/item_menu_accessibility.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/popup_inside_window.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QColor kPhoneCopied(0x00, 0x88, 0xFE);
const QColor kSuspend(0xFF, 0x52, 0x52);
const QColor kActivate(0x16, 0xC6, 0x0C);

void addAllIds(const FranchiseAgentNode& node, QSet<qint64>& ids) {
    ids.insert(node.id);
    for (const FranchiseAgentNode& child : node.children) addAllIds(child, ids);
}

// Depth-first search that returns the first node with the id, or null. The pointer leads into the
// tree itself and is good only as long as that tree is held.
const FranchiseAgentNode* findNode(const FranchiseAgentNode& node, qint64 id) {
    if (node.id == id) return &node;
    for (const FranchiseAgentNode& child : node.children) {
        if (const FranchiseAgentNode* found = findNode(child, id)) return found;
    }
    return nullptr;
}

// The indexes come from the filter proxy, whose internal pointer is not a record, so the address
// travels through a data role instead. An invalid index yields an empty variant, which becomes 0
// and thus null.
const FranchiseAgentNode* nodeOf(const QModelIndex& index) {
    return reinterpret_cast<const FranchiseAgentNode*>(index.data(FranchiseNodeModel::NodeRole).value<quintptr>());
}

}  // namespace

// Builds two nested stacks whose page order matters, because refresh picks the pages by number:
// outside, 0 is the empty state and 1 the content; inside the content, 0 is the tree and 1 the
// no-match line.
FranchiseTreeView::FranchiseTreeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FranchiseTreeView"));
    const AppTheme& theme = appTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // Without a root: the empty state alone.
    m_emptyState = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel;
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(distributionPixmap(QStringLiteral("account_tree"), 64, theme.colors.outline));
    emptyLayout->addWidget(emptyIcon);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setObjectName(QStringLiteral("TreeEmptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setFont(appFont(17, 700));
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyLine = new QLabel;
    m_emptyLine->setAlignment(Qt::AlignCenter);
    m_emptyLine->setWordWrap(true);
    m_emptyLine->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    emptyLayout->addWidget(m_emptyLine);
    emptyLayout->addStretch(2);
    m_stack->addWidget(m_emptyState);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(12);

    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("TreeHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#TreeHeader { background: #0A254A; border-radius: 16px; }"
                                         "QLabel { color: white; }"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 14, 16, 14);
    headerLayout->setSpacing(10);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("TreeSearch"));
    m_search->addAction(distributionIcon(QStringLiteral("search"), 18, QColor(0x94, 0xA3, 0xB8)), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: #071B36; color: white; border: 1px solid #1E3A5F; "
                                           "border-radius: 12px; padding: 8px 10px; }"));
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("TreeSearchClear"));
    m_clear->setIcon(kitIcon(KitIcon::close, Qt::white, 18));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clear);
    headerLayout->addLayout(searchRow);
    auto* actionsRow = new QHBoxLayout;
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("TreeCounter"));
    m_counter->setFont(appFont(14, 700));
    actionsRow->addWidget(m_counter, 1);
    const QString buttonStyle = QStringLiteral(
        "QPushButton { background: rgba(56,189,248,0.15); color: #38BDF8; border: none; border-radius: 10px; "
        "padding: 7px 12px; font-weight: 700; }");
    m_expandButton = new QPushButton;
    m_expandButton->setObjectName(QStringLiteral("ExpandAll"));
    m_expandButton->setIcon(distributionIcon(QStringLiteral("unfold_more"), 16, QColor(0x38, 0xBD, 0xF8)));
    m_collapseButton = new QPushButton;
    m_collapseButton->setObjectName(QStringLiteral("CollapseAll"));
    m_collapseButton->setIcon(distributionIcon(QStringLiteral("unfold_less"), 16, QColor(0x38, 0xBD, 0xF8)));
    for (auto* button : {m_expandButton, m_collapseButton}) {
        button->setStyleSheet(buttonStyle);
        button->setCursor(Qt::PointingHandCursor);
        actionsRow->addWidget(button);
    }
    headerLayout->addLayout(actionsRow);
    contentLayout->addWidget(header);

    m_body = new QStackedWidget;
    m_model = new FranchiseNodeModel(this);
    m_filter = new FranchiseTreeFilter(this);
    m_filter->setSourceModel(m_model);
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("FranchiseTree"));
    m_tree->setModel(m_filter);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(FranchiseNodeCard::kIndent);
    // The view's own ways of opening a row are switched off here and in the next lines, and
    // without focus it gets no arrow keys either. Opening goes through m_expandedIds, which would
    // otherwise disagree with the screen.
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    // The view measures one row and uses its height for the others, so the delegate must give the
    // same height to each row.
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setMouseTracking(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The hidden header still sets the column width. Without stretching or automatic sizing, the
    // width stays as updateContentWidth sets it, and a strip wider than the viewport scrolls
    // sideways.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_tree->setStyleSheet(QStringLiteral("QTreeView { background: transparent; border: none; }"
                                         "QTreeView::item { background: transparent; }"
                                         "QTreeView::branch { background: transparent; image: none; border-image: none; }"));
    // The probes run when the delegate asks, so they see the current root, busy set and open rows,
    // and nothing has to be pushed to the delegate when these change.
    auto* delegate = new FranchiseNodeDelegate(
        {.isExpanded = [this](const QModelIndex& i) { return m_tree->isExpanded(i); },
         .isRoot = [this](const QModelIndex& i) { return m_root && !i.parent().isValid() && nodeOf(i) == m_root.get(); },
         .isBusy = [this](const QModelIndex& i) { return m_busy.contains(i.data(FranchiseNodeModel::IdRole).toLongLong()); }},
        this);
    // setItemDelegate does not take ownership, which is why the delegate was given this widget as
    // parent.
    m_tree->setItemDelegate(delegate);
    m_body->addWidget(m_tree);
    m_noMatch = new QLabel;
    m_noMatch->setObjectName(QStringLiteral("TreeNoMatch"));
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatch->setWordWrap(true);
    m_noMatch->setContentsMargins(0, 24, 0, 0);
    m_noMatch->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    m_body->addWidget(m_noMatch);
    contentLayout->addWidget(m_body, 1);
    m_stack->addWidget(content);

    // Typing, the clear button and setQueryText meet here. The trimmed text is what counts: a
    // field with only spaces is an empty query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text.trimmed();
        refresh();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    connect(m_expandButton, &QPushButton::clicked, this, &FranchiseTreeView::expandAllNodes);
    connect(m_collapseButton, &QPushButton::clicked, this, &FranchiseTreeView::collapseAllNodes);
    // The index is turned into an id at once, since the open state is kept by id and outlives the
    // indexes.
    connect(delegate, &FranchiseNodeDelegate::toggleClicked, this, [this](const QModelIndex& index) {
        toggleExpanded(index.data(FranchiseNodeModel::IdRole).toLongLong());
    });
    connect(delegate, &FranchiseNodeDelegate::menuClicked, this, &FranchiseTreeView::openMenu);
    // Offers each row's painted menu button to assistive technology, as a delegate's drawing has
    // no widget of its own. The rectangle comes from the card's geometry in the current layout
    // direction, so it follows the scroll position and mirrors in right-to-left.
    exposeItemMenus(m_tree, {.name = [](const QModelIndex& index) {
                                 const FranchiseAgentNode* node = nodeOf(index);
                                 return tr2("Agent actions: ", "إجراءات الوكيل: ") + (node ? node->name : QString());
                             },
                             .buttonRect = [this](const QModelIndex& index) {
                                 const FranchiseAgentNode* node = nodeOf(index);
                                 if (!node) return QRect();
                                 return FranchiseNodeCard::geometry(m_tree->visualRect(index), *node,
                                                                    m_tree->layoutDirection() == Qt::RightToLeft)
                                     .menu;
                             },
                             .open = [this](const QModelIndex& index, const QPoint& at) {
                                 // A busy agent's menu stays shut on this path too.
                                 if (!m_busy.contains(index.data(FranchiseNodeModel::IdRole).toLongLong()))
                                     openMenu(index, at);
                             }});

    bindRetranslate(this, [this] { retranslate(); });
    refresh();
}

FranchiseTreeView::~FranchiseTreeView() = default;

void FranchiseTreeView::retranslate() {
    m_emptyTitle->setText(tr2("No Franchise Hierarchy Found", "لا توجد شجرة امتياز مسجلة بعد"));
    m_emptyLine->setText(tr2("Recruit or assign a downline agent to build your network tree.",
                             "قم بتوظيف أو إسناد وكيل إقليمي لبناء هيكلة الموزعين التابعة لك."));
    m_search->setPlaceholderText(tr2("Search agent, phone, or territory...", "البحث عن وكيل، هاتف، أو منطقة..."));
    m_expandButton->setText(tr2("Expand All", "توسيع الكل"));
    m_collapseButton->setText(tr2("Collapse All", "طيات الكل"));
    m_noMatch->setText(tr2("No agents match the search criteria.", "لم يتم العثور على نتائج تطابق البحث."));
    m_counter->setText(counterText());
}

void FranchiseTreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateContentWidth();
}

void FranchiseTreeView::updateContentWidth() {
    // The strip is as wide as the window less its margins, and never narrower than 700 so deep cards still fit.
    const int screen = window() ? window()->width() : width();
    const int content = screen <= 700 ? 700 : screen - 48;
    // Resized only on a real difference, as refresh and each resize event come through here and a
    // resized section costs a new layout.
    if (m_tree->header()->sectionSize(0) != content) m_tree->header()->resizeSection(0, content);
}

// Replaces the tree and keeps the open cards, since ids survive a reload while indexes and
// addresses do not. The root's id is added so that its children show at first. A null root is
// allowed and leads to the empty state.
void FranchiseTreeView::setRoot(std::shared_ptr<const FranchiseAgentNode> root) {
    m_root = std::move(root);
    if (m_root) m_expandedIds.insert(m_root->id);
    // Until this call the model still holds the old tree through its own shared pointer, so
    // indexes in the view do not dangle although m_root has already moved on. The reset closes the
    // rows, and refresh opens them again.
    m_model->setRoot(m_root);
    refresh();
}

void FranchiseTreeView::setBusyAgents(QSet<qint64> ids) {
    m_busy = std::move(ids);
    // A repaint is enough, because the delegate asks for the busy state through its probe.
    m_tree->viewport()->update();
}

QString FranchiseTreeView::counterText() const {
    // The root counts as well: with five agents below it the total is 6. The whole tree is
    // counted, whatever the search hides.
    const int total = m_root ? countDescendants(*m_root) + 1 : 0;
    return tr2("Total Downline Agents: ", "إجمالي الأفراد بالشبكة: ") + QString::number(total);
}

void FranchiseTreeView::refresh() {
    m_stack->setCurrentIndex(m_root ? 1 : 0);
    m_clear->setVisible(!m_query.isEmpty());
    m_counter->setText(counterText());
    // Must come before applyOpenRules, which walks the filter's rows and would otherwise open
    // those of the previous query.
    m_filter->setQuery(m_query);
    // Uses the same field test as the filter, so the tree page is shown exactly when the filter
    // keeps the root row.
    const bool rootShown = m_root && matchesSearch(*m_root, m_query);
    m_body->setCurrentIndex(rootShown ? 0 : 1);
    updateContentWidth();
    applyOpenRules();
}

// An active query opens whatever the filter kept, so matches deep in the tree are visible. The id
// set is left alone, and clearing the query brings back the earlier open state.
bool FranchiseTreeView::opensAt(const QModelIndex& index) const {
    const qint64 id = index.data(FranchiseNodeModel::IdRole).toLongLong();
    if (m_expandedIds.contains(id) || !m_query.isEmpty()) return true;
    // The expand-all flag opens the root only; below it the set decides.
    return m_expandAll && !index.parent().isValid();
}

void FranchiseTreeView::applyOpenRules() {
    // Painting is held back while many rows may open or close, so the user sees one change. The
    // update at the end also redraws the cards when no row changed.
    m_tree->setUpdatesEnabled(false);
    applyOpenRules(QModelIndex(), 0);
    m_tree->setUpdatesEnabled(true);
    m_tree->viewport()->update();
}

void FranchiseTreeView::applyOpenRules(const QModelIndex& parent, int depth) {
    const int rows = m_filter->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_filter->index(row, 0, parent);
        const bool open = opensAt(index);
        // Compared first, since setExpanded can make the view lay out its rows again.
        if (m_tree->isExpanded(index) != open) m_tree->setExpanded(index, open);
        // A closed card hides its whole downline, so nothing below it needs a look.
        if (open) applyOpenRules(index, depth + 1);
    }
}

// QSet::remove reports whether the id was there, so one call both closes an open card and detects
// a closed one. Under an active query the rows stay open, and the change shows once the query is
// cleared.
void FranchiseTreeView::toggleExpanded(qint64 id) {
    if (!m_expandedIds.remove(id)) m_expandedIds.insert(id);
    applyOpenRules();
}

// The ids are collected from the full tree, not from the filtered rows, so agents hidden by a
// search are open too once it is cleared. Agents that first arrive with a later setRoot are not in
// the set and start closed, apart from the root.
void FranchiseTreeView::expandAllNodes() {
    m_expandAll = true;
    if (m_root) addAllIds(*m_root, m_expandedIds);
    applyOpenRules();
}

void FranchiseTreeView::collapseAllNodes() {
    m_expandAll = false;
    m_expandedIds.clear();
    // The root stays open, so collapsing leaves it and its direct children on screen.
    if (m_root) m_expandedIds.insert(m_root->id);
    applyOpenRules();
}

// Goes through the field, so that its textChanged handler sets the query and refreshes just as for
// typing.
void FranchiseTreeView::setQueryText(const QString& text) { m_search->setText(text); }

const FranchiseAgentNode* FranchiseTreeView::nodeById(qint64 id) const { return m_root ? findNode(*m_root, id) : nullptr; }

// Searches recursively from the first top-level row and stops at one hit. Rows under closed cards
// are found too, but an agent the filter hides gives an invalid index.
QModelIndex FranchiseTreeView::proxyIndexOf(qint64 id) const {
    const QModelIndexList found =
        m_filter->match(m_filter->index(0, 0), FranchiseNodeModel::IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QList<qint64> FranchiseTreeView::shownIds() const {
    QList<qint64> ids;
    if (m_body->currentIndex() != 0) return ids;
    // indexBelow steps in display order and passes over rows inside closed cards. It is not
    // limited to the viewport, so rows scrolled out of sight are listed as well.
    for (QModelIndex index = m_tree->model()->index(0, 0); index.isValid(); index = m_tree->indexBelow(index)) {
        ids.push_back(index.data(FranchiseNodeModel::IdRole).toLongLong());
    }
    return ids;
}

// False for an id that is unknown or filtered out, as well as for a closed card.
bool FranchiseTreeView::isShownOpen(qint64 id) const {
    const QModelIndex index = proxyIndexOf(id);
    return index.isValid() && m_tree->isExpanded(index);
}

QStringList FranchiseTreeView::menuKeysFor(qint64 id) const {
    QStringList keys;
    for (AgentMenuAction action : agentMenuEntries(m_root && id == m_root->id)) keys << agentMenuKey(action);
    return keys;
}

// Builds a fresh menu for each request, with labels that fit the node's present status and
// language. The menu deletes itself on closing.
void FranchiseTreeView::openMenu(const QModelIndex& index, const QPoint& globalPos) {
    const FranchiseAgentNode* node = nodeOf(index);
    if (!node) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AgentMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = node->id;
    for (AgentMenuAction action : agentMenuEntries(m_root && id == m_root->id)) {
        QAction* item = menu->addAction(literalMnemonic(agentMenuLabel(action, *node)));
        item->setObjectName(agentMenuKey(action));
        if (action == AgentMenuAction::toggleStatus) {
            const QColor color = node->isActive ? kSuspend : kActivate;
            item->setIcon(distributionIcon(node->isActive ? QStringLiteral("block") : QStringLiteral("check_circle"), 18, color));
        }
        // The handler keeps the id and key instead of the node pointer, because a reload may free
        // the tree while the menu is open.
        connect(item, &QAction::triggered, this, [this, id, key = agentMenuKey(action)] { runMenuAction(id, key); });
    }
    popupInsideWindow(menu, globalPos);
}

// Carries out a menu entry for an agent looked up anew by id. If a reload has removed the agent,
// nothing happens.
void FranchiseTreeView::runMenuAction(qint64 id, const QString& key) {
    // Checked again here, since a request for this agent may have started after the menu opened.
    if (m_busy.contains(id)) return;
    const FranchiseAgentNode* node = nodeById(id);
    if (!node) return;
    // Copy what the callbacks need: a reload may replace the tree while they run.
    FranchiseAgentNode agent;
    // Only these five fields are filled; territory and children keep their defaults, so code given
    // this copy must not rely on them.
    agent.id = node->id;
    agent.name = node->name;
    agent.phone = node->phone;
    agent.isActive = node->isActive;
    agent.cutPercentage = node->cutPercentage;
    if (key == agentMenuKey(AgentMenuAction::viewPortfolio)) {
        openAgentPortfolioSheet(this, agent.id, agent.name);
    } else if (key == agentMenuKey(AgentMenuAction::copyPhone)) {
        QApplication::clipboard()->setText(agent.phone);
        SnackBar::show(this, tr2("Phone copied: ", "تم نسخ رقم الهاتف: ") + ltr(agent.phone), kPhoneCopied);
    } else if (key == agentMenuKey(AgentMenuAction::whatsapp)) {
        openWhatsApp(agent.phone, agentWhatsAppText(agent));
    } else if (key == agentMenuKey(AgentMenuAction::editCut)) {
        // The root is refused here as well as in agentMenuEntries, so a key passed in directly
        // cannot change the agent's own cut. An unset callback makes the entry do nothing.
        if (onEditCut && !(m_root && id == m_root->id)) onEditCut(agent.id, agent.name, agent.cutPercentage);
    } else if (key == agentMenuKey(AgentMenuAction::toggleStatus)) {
        // Passes the status as it is now, not the one wanted: suspending an active agent hands
        // over true.
        if (onToggleStatus && !(m_root && id == m_root->id)) onToggleStatus(agent.id, agent.isActive);
    }
}
