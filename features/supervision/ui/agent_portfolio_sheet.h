#pragma once

#include "features/supervision/ui/drilldown_sheet_frame.h"

class BottomSheet;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One field agent's figures and latest visits, opened from an agent card of the command matrix.
class AgentPortfolioSheet : public DrilldownSheetFrame {
    Q_OBJECT
  public:
    AgentPortfolioSheet(qint64 agentId, QString title, QWidget* anchor = nullptr, QWidget* parent = nullptr);

    qint64 agentId() const { return m_agentId; }
    QPushButton* whatsAppButton() const { return m_whatsApp; }
    // The texts of the four figure cards, number first ("12\nTotal Leads").
    QStringList figureTexts() const;
    // The visit cards on show (none when the empty text is up).
    int visitCardCount() const;
    QString visitsEmptyText() const;

    static QString whatsAppGreeting(const AgentPortfolio& portfolio);

  protected:
    void startLoad() override;
    void showOwnState(const SupervisorDrilldownState& state) override;

  private:
    void fill(const AgentPortfolio& portfolio);
    QWidget* visitCard(const AgentVisitRow& visit);

    qint64 m_agentId;
    std::optional<AgentPortfolio> m_shown;
    QLabel* m_phone = nullptr;
    QPushButton* m_whatsApp = nullptr;
    std::vector<QLabel*> m_figures;
    QLabel* m_visitsHeading = nullptr;
    QLabel* m_noVisits = nullptr;
    QVBoxLayout* m_visits = nullptr;
};

BottomSheet* showAgentPortfolioSheet(QWidget* anchor, qint64 agentId, const QString& title);
