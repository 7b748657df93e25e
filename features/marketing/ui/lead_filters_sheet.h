#pragma once

#include <QWidget>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class BottomSheet;
class FormField;
class GeographySelector;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The pipeline's "Advanced Filters" sheet: ten of the lead filter keys (all but "search"), read once from the
// workspace's leadFilters when it opens and handed back by apply(). Closing it any other way changes nothing.
//
//   LeadFiltersSheet::open(this);          // from the pipeline board
class LeadFiltersSheet : public QWidget {
    Q_OBJECT
  public:
    explicit LeadFiltersSheet(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent = nullptr);
    ~LeadFiltersSheet() override;

    // Shows a new sheet as a modal bottom sheet over anchor's window; returns at once.
    static BottomSheet* open(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace = {});

    // The ten entries apply() sends, in their order: the six text choices ("" for all), then the campaign,
    // governorate, region and sub-region ids (null for all).
    nlohmann::ordered_json choices() const;
    // Hands the choices to applyLeadFilters (which reloads page 1) and closes the sheet.
    void apply();

    QComboBox* campaignBox() const { return m_campaign; }
    QComboBox* leadTypeBox() const { return m_leadType; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* stageBox() const { return m_stage; }
    QComboBox* specialtyBox() const { return m_specialty; }
    QComboBox* mapsBox() const { return m_maps; }
    QComboBox* convertedBox() const { return m_converted; }
    GeographySelector* geography() const { return m_geography; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* applyButton() const { return m_apply; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Choices {
        QString leadType, stage, priorityClass, specialty, maps, converted;
        std::optional<qint64> campaign;
        std::optional<int> governorate, region, subRegion;
    };

    void takeChoices(const nlohmann::ordered_json& filters);
    void buildLayout();
    void fillCampaigns(const MarketingWorkspaceState& state);
    void retranslate();
    void closeSheet();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    Choices m_choices;

    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    FormField* m_campaignField = nullptr;
    FormField* m_leadTypeField = nullptr;
    FormField* m_classField = nullptr;
    FormField* m_stageField = nullptr;
    FormField* m_specialtyField = nullptr;
    FormField* m_mapsField = nullptr;
    FormField* m_convertedField = nullptr;
    QComboBox* m_campaign = nullptr;
    QComboBox* m_leadType = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_stage = nullptr;
    QComboBox* m_specialty = nullptr;
    QComboBox* m_maps = nullptr;
    QComboBox* m_converted = nullptr;
    QLabel* m_geoHeading = nullptr;
    GeographySelector* m_geography = nullptr;
    QPushButton* m_apply = nullptr;
};
