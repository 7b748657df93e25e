#pragma once

#include "features/distribution/state/supplier_team_state.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class FloatingActionButton;
class PageScaffold;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SupplierRepCard;
class SupplierTeamController;

// The supplier's own field team: the representatives with their status and visits, a switch per row, and the
// hiring of new ones. Each new text of the controller is shown once and then cleared.
class SupplierTeamScreen : public Page {
    Q_OBJECT
public:
    enum class Body { spinner = 0, empty, list };

    explicit SupplierTeamScreen(QWidget* parent = nullptr);
    ~SupplierTeamScreen() override;

    Body shownBody() const;
    QList<SupplierRepCard*> repCards() const;
    FloatingActionButton* hireButton() const { return m_hire; }
    void openHireDialog();
    // What a row's switch does; the row's button stays off until the list has reloaded.
    void toggleRep(qint64 id);

protected:
    void retranslate() override;

private:
    void render();
    void onStateChanged(const SupplierTeamState& previous, const SupplierTeamState& current);
    QCoro::Task<void> runToggle(qint64 id);

    std::shared_ptr<SupplierTeamController> m_team;
    std::optional<StateMessageWatch> m_messages;
    PageScaffold* m_scaffold;
    QStackedWidget* m_body;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    QVBoxLayout* m_rows;
    FloatingActionButton* m_hire;
    QSet<qint64> m_toggling;
    // The list the rows were built from, so that a republished state does not rebuild them.
    std::shared_ptr<const nlohmann::ordered_json> m_shownReps;
    bool m_shownEnglish = true;
};
