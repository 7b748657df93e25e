#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class FranchiseNodeModel;
class FranchiseTreeFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
class QModelIndex;

// The signed-in agent's whole downline as an indented tree of cards, with a search, "Expand All" and
// "Collapse All" and a menu on every agent. It loads and changes nothing: suspending and re-cutting go back to
// the screen through the two callbacks.
//
//   auto* tree = new FranchiseTreeView;
//   tree->onToggleStatus = [this](qint64 id, bool active) { ... };
//   tree->onEditCut = [this](qint64 id, const QString& name, double cut) { ... };
//   tree->setRoot(state.tree);
class FranchiseTreeView : public QWidget {
    Q_OBJECT
public:
    explicit FranchiseTreeView(QWidget* parent = nullptr);
    ~FranchiseTreeView() override;

    std::function<void(qint64 agentId, bool isActive)> onToggleStatus;
    std::function<void(qint64 agentId, const QString& name, double cut)> onEditCut;

    // A new root (after a reload) keeps the open agents; its own id is added to them.
    void setRoot(std::shared_ptr<const FranchiseAgentNode> root);
    // Agents whose manage request runs: their menu stays shut until it ends.
    void setBusyAgents(QSet<qint64> ids);

    // What the view holds, for its screen and its tests.
    const QString& query() const { return m_query; }
    const QSet<qint64>& expandedIds() const { return m_expandedIds; }
    bool expandAll() const { return m_expandAll; }
    QTreeView* treeView() const { return m_tree; }
    // The ids of the cards on screen, in order, and whether each is open.
    QList<qint64> shownIds() const;
    bool isShownOpen(qint64 id) const;
    QString counterText() const;
    // Toggle of one card, as a click on its button does.
    void toggleExpanded(qint64 id);
    void expandAllNodes();
    void collapseAllNodes();
    void setQueryText(const QString& text);
    // The menu entries a card offers, by key, as its menu would show them.
    QStringList menuKeysFor(qint64 id) const;
    void runMenuAction(qint64 id, const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void refresh();
    void applyOpenRules();
    void applyOpenRules(const QModelIndex& parent, int depth);
    bool opensAt(const QModelIndex& proxyIndex) const;
    const FranchiseAgentNode* nodeById(qint64 id) const;
    QModelIndex proxyIndexOf(qint64 id) const;
    void openMenu(const QModelIndex& index, const QPoint& globalPos);
    void updateContentWidth();

    std::shared_ptr<const FranchiseAgentNode> m_root;
    QString m_query;
    bool m_expandAll = false;
    QSet<qint64> m_expandedIds;
    QSet<qint64> m_busy;

    QStackedWidget* m_stack;
    QWidget* m_emptyState;
    QLabel* m_emptyTitle;
    QLabel* m_emptyLine;
    QLineEdit* m_search;
    QToolButton* m_clear;
    QLabel* m_counter;
    QPushButton* m_expandButton;
    QPushButton* m_collapseButton;
    QStackedWidget* m_body;
    QLabel* m_noMatch;
    QTreeView* m_tree;
    FranchiseNodeModel* m_model;
    FranchiseTreeFilter* m_filter;
};
