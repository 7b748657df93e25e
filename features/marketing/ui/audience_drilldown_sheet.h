#pragma once

#include "features/marketing/state/marketing_workspace_state.h"

#include <QString>
#include <QWidget>

#include <memory>

class AudienceFacilityDelegate;
class AudienceFacilityModel;
class AudienceFacilityView;
class ElidedLabel;
class MarketingWorkspaceController;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The sector key of an audience drilldown, sent as its "type": "clinics", "hospitals", "doctors", "pharmacies" or
// "wholesalers".
using AudienceSector = QString;

// The facilities (or doctors) of one healthcare sector, with a search and each sector's figures. It loads through
// the app-wide workspace and lists MarketingWorkspaceState::audienceFacilities.
class AudienceDrilldownSheet : public QWidget {
    Q_OBJECT
public:
    // Share of the window's height the sheet takes.
    static constexpr double kHeightShare = 0.88;
    static constexpr int kSkeletonRows = 6;

    AudienceDrilldownSheet(AudienceSector sector, QString title,
                           std::shared_ptr<MarketingWorkspaceController> controller = {}, QWidget* parent = nullptr);

    const AudienceSector& sector() const { return m_sector; }

    enum class Content { skeleton, empty, list };
    Content content() const;
    ElidedLabel* titleLabel() const { return m_title; }
    QToolButton* closeButton() const { return m_close; }
    QLineEdit* searchField() const { return m_search; }
    AudienceFacilityView* listView() const { return m_list; }
    AudienceFacilityModel* listModel() const { return m_model; }
    AudienceFacilityDelegate* delegate() const { return m_delegate; }
    QLabel* emptyLabel() const { return m_empty; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void render(const MarketingWorkspaceState& state);
    void search(const QString& text);
    void close();

    AudienceSector m_sector;
    QString m_titleText;
    std::shared_ptr<MarketingWorkspaceController> m_controller;
    ElidedLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_empty = nullptr;
    AudienceFacilityView* m_list = nullptr;
    AudienceFacilityModel* m_model = nullptr;
    AudienceFacilityDelegate* m_delegate = nullptr;
    bool m_firstShown = false;
    bool m_started = false;
};

// Opens the drilldown of a sector over anchor's window and returns at once; the sheet loads its facilities itself.
void showAudienceDrilldownSheet(QWidget* anchor, const AudienceSector& sector, const QString& title);
