#pragma once

#include "shell/ui/geography/geography_controller.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QStackedWidget;

// One box of the cascade: its label, an icon (a progress circle while its list loads) and the drop-down.
// Without items it cannot be opened and shows "Select parent first".
class GeoBox : public QWidget {
    Q_OBJECT
public:
    explicit GeoBox(int icon, QWidget* parent = nullptr);

    QComboBox* combo() const { return m_combo; }
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    // Fills the items (names in the language in force) and shows selected when an item has that id.
    void setItems(const std::vector<GeoArea>& areas, bool arabic, std::optional<int> selected);
    void setLoading(bool loading);
    void setBoxEnabled(bool enabled);
    bool isLoading() const { return m_loading; }
    // The id shown as selected, if any.
    std::optional<int> shownId() const;
    QString labelText() const;

signals:
    void chosen(int id);

private:
    int m_icon;
    QLabel* m_label;
    QStackedWidget* m_iconStack;
    QLabel* m_iconLabel;
    QComboBox* m_combo;
    bool m_loading = false;
    bool m_enabled = true;
    void refreshLook();
};

// The governorate / region / sub-region cascade of three drop-downs. It tells its owner the chosen ids (never
// names) at once when the user picks, before any list is fetched; a changed parent reports none for the levels
// below it. Side by side above 600 px of width, stacked below.
//   auto* geo = new GeographySelector({.initialGovernorateId = filters.governorate,
//                                      .onGovernorateChanged = [this](auto id) { m_governorate = id; }, ...});
class GeographySelector : public QWidget {
    Q_OBJECT
public:
    using IdCallback = std::function<void(std::optional<int>)>;
    struct Options {
        std::optional<int> initialGovernorateId;
        std::optional<int> initialRegionId;
        std::optional<int> initialSubRegionId;
        IdCallback onGovernorateChanged;
        IdCallback onRegionChanged;
        IdCallback onSubRegionChanged;
    };

    explicit GeographySelector(Options options, std::shared_ptr<GeographyController> controller = {},
                               QWidget* parent = nullptr);

    // The user's picks; each returns once its child list (if any) has been applied.
    QCoro::Task<void> onGovernorateChosen(std::optional<int> id);
    QCoro::Task<void> onRegionChosen(std::optional<int> id);
    void onSubRegionChosen(std::optional<int> id);

    std::optional<int> selectedGovernorateId() const { return m_governorate; }
    std::optional<int> selectedRegionId() const { return m_region; }
    std::optional<int> selectedSubRegionId() const { return m_subRegion; }
    const std::vector<GeoArea>& regions() const { return m_regions; }
    const std::vector<GeoArea>& subRegions() const { return m_subRegions; }
    GeoBox* governorateBox() const { return m_governorateBox; }
    GeoBox* regionBox() const { return m_regionBox; }
    GeoBox* subRegionBox() const { return m_subRegionBox; }
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> fillRegions(int governorateId);
    QCoro::Task<void> fillSubRegions(int regionId);
    void refresh();
    void retranslate();

    Options m_options;
    std::shared_ptr<GeographyController> m_controller;
    std::optional<int> m_governorate;
    std::optional<int> m_region;
    std::optional<int> m_subRegion;
    std::vector<GeoArea> m_regions;
    std::vector<GeoArea> m_subRegions;
    bool m_regionsLoading = false;
    bool m_subRegionsLoading = false;
    // Bumped by every pick of a parent: a child list that arrives for an older pick is dropped.
    quint64 m_regionGeneration = 0;
    quint64 m_subRegionGeneration = 0;
    QBoxLayout* m_layout;
    GeoBox* m_governorateBox;
    GeoBox* m_regionBox;
    GeoBox* m_subRegionBox;
};
