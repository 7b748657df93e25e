#pragma once

#include "features/marketing/data/directive.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>

class MarketingWorkspaceController;
class QLabel;
class QToolButton;
class QVBoxLayout;

// "Active Management Directives": the first three directives of the workspace, each with its priority stripe and
// either the acknowledged tick or the "Acknowledge" button. Hidden, heading and all, while there is none.
class DirectivePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 3;

    explicit DirectivePanel(std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent = nullptr);

    void setDirectives(const QList<Directive>& directives);

    // The cards on screen, in order (object name "DirectiveCard", property "directiveId").
    QList<QWidget*> cards() const;
    // A card's "Acknowledge" button, or nullptr when it shows the tick.
    QToolButton* acknowledgeButton(int card) const;
    QLabel* heading() const { return m_heading; }

    // Sends the acknowledgement once: a press while the directive's own request runs does nothing.
    void acknowledge(qint64 directiveId);

private:
    void rebuild();
    QWidget* buildCard(const Directive& directive);
    QCoro::Task<void> runAcknowledge(qint64 directiveId);

    std::shared_ptr<MarketingWorkspaceController> m_controller;
    QList<Directive> m_directives;
    QSet<qint64> m_pending;
    QLabel* m_heading = nullptr;
    QVBoxLayout* m_cards = nullptr;
};
