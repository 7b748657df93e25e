#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class DownlineAgentDelegate;
class DownlineAgentFilter;
class DownlineAgentModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The command matrix's downline: every agent of the tree as a searchable flat list of cards, from which the
// supervisor hires, messages, re-cuts, suspends and inspects agents.
class MatrixDownlineTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> hire;
        std::function<void(const QString& key, const FranchiseAgentNode& node)> menu;
        std::function<void(const FranchiseAgentNode& node)> open;
    };

    explicit MatrixDownlineTab(Actions actions, QWidget* parent = nullptr);

    void setTree(std::shared_ptr<const FranchiseAgentNode> tree);
    void retranslate();

    // The menu keys of an agent's card: the root offers only its WhatsApp.
    QStringList menuKeys(const FranchiseAgentNode& node) const;
    static QString menuText(const QString& key, const FranchiseAgentNode& node);
    // What a click at a point of the list's viewport does: the menu over the dots, else the portfolio.
    void clickAt(const QPoint& viewportPos);
    void openAgent(const QModelIndex& index);
    void showMenu(const QModelIndex& index, const QPoint& globalPos);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    DownlineAgentModel* model() const { return m_model; }
    DownlineAgentFilter* filter() const { return m_filter; }
    QLabel* emptyText() const { return m_empty; }
    QPushButton* hireButton() const { return m_hire; }
    bool showsEmpty() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshEmpty();

    Actions m_actions;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_hire;
    QLineEdit* m_search;
    QToolButton* m_clear;
    QStackedWidget* m_stack;
    QLabel* m_empty;
    QListView* m_list;
    DownlineAgentModel* m_model;
    DownlineAgentFilter* m_filter;
    DownlineAgentDelegate* m_delegate;
};
