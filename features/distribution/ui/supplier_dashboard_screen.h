#pragma once

#include "features/distribution/state/supplier_workspace_state.h"
#include "shell/ui/page.h"

#include <memory>

class PageScaffold;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class ResponsiveGrid;
class SupplierWorkspaceController;

// The home of suppliers and wholesalers: four KPI tiles and the recent B2B orders. It shows the last figures at
// once and reloads after its first frame; a failed load leaves the figures on screen and shows nothing.
class SupplierDashboardScreen : public Page {
    Q_OBJECT
public:
    explicit SupplierDashboardScreen(QWidget* parent = nullptr);
    ~SupplierDashboardScreen() override;

    bool showsSpinner() const;

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render();

    std::shared_ptr<SupplierWorkspaceController> m_workspace;
    PageScaffold* m_scaffold;
    QStackedWidget* m_body;
    QWidget* m_tilesHost;
    ResponsiveGrid* m_tiles;
    QLabel* m_recentTitle;
    QVBoxLayout* m_orders;
    bool m_opened = false;
};
