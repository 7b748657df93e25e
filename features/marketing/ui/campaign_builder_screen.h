#pragma once

#include "core/async/latest_request.h"
#include "features/marketing/state/marketing_workspace_state.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Debouncer;
class GeographySelector;
class LottieView;
class MarketingWorkspaceController;
class PrimaryAppBar;
class ProgressRing;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The builder's own specialty choices (key, English, Arabic); the empty key stands for all.
struct BuilderChoice {
    const char* key;
    const char* english;
    const char* arabic;
};
extern const BuilderChoice CampaignBuilderSpecialties[14];

// The page at "/marketing/import-wizard", the "Intelligent Campaign Builder": pick a campaign, narrow the
// server's target leads by audience, class, specialty and geography while a live count follows, and attach every
// match to the campaign in one request.
class CampaignBuilderScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kPreviewDelayMs = 600;

    explicit CampaignBuilderScreen(std::shared_ptr<MarketingWorkspaceController> workspace = {},
                                   QWidget* parent = nullptr);
    ~CampaignBuilderScreen() override;

    // The filters as they are sent: empty choices left out, geography ids as integers.
    nlohmann::ordered_json targetingFilters() const;
    // Counts the matches of the current filters; only the latest of overlapping previews sets the figures.
    QCoro::Task<void> refreshMatchCount();
    // Attaches the matches to the chosen campaign.
    QCoro::Task<bool> submit();

    std::optional<qint64> campaignId() const { return m_campaignId; }
    qint64 matchCount() const { return m_matchCount; }
    qint64 hotCount() const { return m_hotCount; }
    bool isCounting() const { return m_counting; }
    bool isPreviewPending() const;
    bool canExecute() const;

    QComboBox* campaignBox() const { return m_campaigns; }
    QComboBox* audienceBox() const { return m_audience; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* specialtyBox() const { return m_specialty; }
    GeographySelector* geography() const { return m_geography; }
    QPushButton* executeButton() const { return m_execute; }
    QLabel* matchLabel() const { return m_matchLabel; }
    QLabel* hotLabel() const { return m_hotLabel; }
    LottieView* searchingAnimation() const { return m_searching; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render(const MarketingWorkspaceState& state);
    void filterChanged();
    void showCounts();
    void fillChoices();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    std::optional<qint64> m_campaignId;
    QString m_audienceKey;
    QString m_classKey;
    QString m_specialtyKey;
    std::optional<int> m_governorate;
    std::optional<int> m_region;
    std::optional<int> m_subRegion;
    qint64 m_matchCount = 0;
    qint64 m_hotCount = 0;
    bool m_counting = false;
    bool m_submitting = false;
    LatestRequest m_previews;
    bool m_firstShown = false;
    QList<Campaign> m_shownCampaigns;

    Debouncer* m_debounce = nullptr;
    PrimaryAppBar* m_bar = nullptr;
    QLabel* m_matchLabel = nullptr;
    QLabel* m_hotLabel = nullptr;
    QStackedWidget* m_matchIcon = nullptr;
    LottieView* m_searching = nullptr;
    QLabel* m_campaignLabel = nullptr;
    QComboBox* m_campaigns = nullptr;
    QLabel* m_audienceHeading = nullptr;
    QLabel* m_audienceLabel = nullptr;
    QComboBox* m_audience = nullptr;
    QLabel* m_classLabel = nullptr;
    QComboBox* m_class = nullptr;
    QLabel* m_specialtyLabel = nullptr;
    QComboBox* m_specialty = nullptr;
    QLabel* m_geoHeading = nullptr;
    GeographySelector* m_geography = nullptr;
    QPushButton* m_execute = nullptr;
    ProgressRing* m_executeSpinner = nullptr;
};
