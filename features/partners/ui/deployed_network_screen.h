#pragma once

#include "features/partners/state/turnkey_state.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <memory>
#include <optional>

class DeployedTenantCard;
class PageScaffold;
class QLabel;
class QPushButton;
class QStackedWidget;
class ResponsiveGrid;
class TurnkeyController;

// The tenant workspaces the signed-in partner has deployed, the two ways to deploy another, and the way into
// each tenant's proxy.
class DeployedNetworkScreen : public Page {
    Q_OBJECT
public:
    enum class Body { skeleton, empty, grid };

    explicit DeployedNetworkScreen(QWidget* parent = nullptr);
    ~DeployedNetworkScreen() override;

    // Columns and card shape (width to height) for a window width.
    struct GridShape {
        int columns;
        double ratio;
    };
    static GridShape gridShapeFor(int windowWidth);

    Body body() const;
    int columns() const;
    QList<DeployedTenantCard*> cards() const { return m_cards; }
    // Builds one tenant's card; a tap opens its proxy.
    DeployedTenantCard* buildTenantCard(const DeployedFacility& facility);

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void onStateChanged(const TurnkeyState& previous, const TurnkeyState& current);
    void rebuildGrid(const QList<DeployedFacility>& network);
    void applyGridShape();
    void open(const QString& location);

    std::shared_ptr<TurnkeyController> m_turnkey;
    PageScaffold* m_scaffold;
    QPushButton* m_deployClinic;
    QPushButton* m_deployHospital;
    QStackedWidget* m_body;
    QLabel* m_emptyTitle;
    QLabel* m_emptyText;
    QWidget* m_gridHost;
    ResponsiveGrid* m_grid;
    QList<DeployedTenantCard*> m_cards;
    QList<DeployedFacility> m_shown;
    std::optional<StateMessageWatch> m_messages;
    bool m_opened = false;
};
