/*
 * Builds a three-step cascade of drop-downs in which each choice decides the list of the next.
 * GeoBox is one labelled drop-down that reports user choices by id; GeographySelector holds the
 * selections and lists and redraws all boxes from them in refresh(). A choice clears everything
 * below it, redraws, informs the owner through the option callbacks and then loads the next list
 * from the shared controller. Generation counters discard lists that arrive after their parent has
 * changed.
 */
#include "shell/ui/geography/geography_selector.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"
#include "shell/ui/progress_ring.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

namespace {

// A drop-down that cannot be opened while it has no items.
class GeoCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        if (count() > 0) QComboBox::showPopup();
    }
};

// In pixels: a selector 600 wide is still stacked, and one 601 wide puts its boxes side by side.
constexpr int kWideThreshold = 600;

}  // namespace

GeoBox::GeoBox(int icon, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_label(new QLabel(this)), m_iconStack(new QStackedWidget(this)),
      m_iconLabel(new QLabel(this)), m_combo(new GeoCombo(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_label->setFont(appFont(12, 600));
    m_label->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);

    auto* field = new QWidget(this);
    field->setObjectName(QStringLiteral("geoField"));
    field->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(12, 0, 4, 0);
    row->setSpacing(4);
    // A fixed size keeps the row from shifting when the icon and the spinner swap places.
    m_iconStack->setFixedSize(22, 22);
    m_iconStack->addWidget(m_iconLabel);
    auto* spinner = new ProgressRing(18, this);
    m_iconStack->addWidget(spinner);
    row->addWidget(m_iconStack);
    // The size hint follows the minimum contents length instead of the longest item, so filling
    // the list does not resize the box.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(3);
    // Long names and the hint must not widen the cascade past narrow forms; the text elides instead.
    m_combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_combo->setMinimumWidth(60);
    m_combo->setStyleSheet(QStringLiteral(
        "QComboBox, QComboBox:focus { background: transparent; border: none; padding: 13px 30px 13px 4px; }"));
    row->addWidget(m_combo, 1);
    layout->addWidget(field);
    // The boxes keep their field height whatever room the form gives them.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // QComboBox sends activated for user choices only, not for setCurrentIndex, so filling a box
    // never looks like a choice. It is also sent when the user picks the current item again.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) emit chosen(m_combo->itemData(index).toInt());
    });
    refreshLook();
}

void GeoBox::setLabel(const QString& label) {
    m_label->setText(label);
    m_combo->setAccessibleName(label);
    // The icon before the box says what the box holds, as its label does.
    m_iconLabel->setAccessibleName(label);
}

QString GeoBox::labelText() const { return m_label->text(); }

void GeoBox::setHint(const QString& hint) {
    // An empty placeholder makes the combo select its first item; a blank one keeps "nothing selected".
    m_combo->setPlaceholderText(hint.isEmpty() ? QStringLiteral(" ") : hint);
}

void GeoBox::setItems(const std::vector<GeoArea>& areas, bool arabic, std::optional<int> selected) {
    // Clearing and refilling would otherwise emit index changes for states that exist only halfway
    // through.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    int current = -1;
    for (const GeoArea& area : areas) {
        // If an id occurs twice, the first entry is selected. With no match, current stays -1 and
        // the box shows its placeholder.
        if (selected && area.id == *selected && current < 0) current = m_combo->count();
        m_combo->addItem(area.displayName(arabic), area.id);
    }
    m_combo->setCurrentIndex(current);
    refreshLook();
}

// Reads what the box displays, which is nothing when the selected id was not among its items.
std::optional<int> GeoBox::shownId() const {
    if (m_combo->currentIndex() < 0) return std::nullopt;
    return m_combo->currentData().toInt();
}

void GeoBox::setLoading(bool loading) {
    m_loading = loading;
    // Page 0 is the icon and page 1 the spinner, in the order the constructor added them.
    m_iconStack->setCurrentIndex(loading ? 1 : 0);
}

void GeoBox::setBoxEnabled(bool enabled) {
    m_enabled = enabled;
    refreshLook();
}

// Repaints the box from m_enabled and the number of items, so it has to run after either changes;
// setItems and setBoxEnabled both end with it.
void GeoBox::refreshLook() {
    const ColorScheme& c = appTheme().colors;
    m_combo->setEnabled(m_enabled);
    const bool usable = m_enabled && m_combo->count() > 0;
    m_iconLabel->setPixmap(
        kitPixmap(static_cast<KitIcon>(m_icon), m_enabled ? c.onSurfaceVariant : withOpacity(c.onSurface, 0.38), 20));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, c.onSurfaceVariant);
    m_label->setPalette(pal);
    // A box without items shows its hint in grey; a disabled one also fades its fill.
    const QColor fill = m_enabled ? AppColors::fieldFill : withOpacity(AppColors::fieldFill, 0.5);
    // The name is the one the constructor gave the field; renaming it there without changing this
    // lookup and the selector would leave a null pointer here.
    findChild<QWidget*>(QStringLiteral("geoField"))
        ->setStyleSheet(QStringLiteral("#geoField { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(fill.name(QColor::HexArgb), withOpacity(c.outlineVariant, m_enabled ? 1 : 0.5)
                                                                 .name(QColor::HexArgb)));
    QPalette comboPal = m_combo->palette();
    comboPal.setColor(QPalette::PlaceholderText, usable ? withOpacity(c.onSurfaceVariant, 0.6) : QColor(0x9E9E9E));
    m_combo->setPalette(comboPal);
}

// A null controller selects the app-wide one. The initial selections are read from m_options, so
// that member must be declared ahead of them: C++ initialises members in declaration order,
// whatever order is written here.
GeographySelector::GeographySelector(Options options, std::shared_ptr<GeographyController> controller,
                                     QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_controller(controller ? std::move(controller) : geographyEntry()),
      m_governorate(m_options.initialGovernorateId), m_region(m_options.initialRegionId),
      m_subRegion(m_options.initialSubRegionId), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      m_governorateBox(new GeoBox(static_cast<int>(KitIcon::map), this)),
      m_regionBox(new GeoBox(static_cast<int>(KitIcon::city), this)),
      m_subRegionBox(new GeoBox(static_cast<int>(KitIcon::village), this)) {
    setObjectName(QStringLiteral("GeographySelector"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addWidget(m_governorateBox, 1);
    m_layout->addWidget(m_regionBox, 1);
    m_layout->addWidget(m_subRegionBox, 1);

    connect(m_governorateBox, &GeoBox::chosen, this, [this](int id) { onGovernorateChosen(id); });
    connect(m_regionBox, &GeoBox::chosen, this, [this](int id) { onRegionChosen(id); });
    connect(m_subRegionBox, &GeoBox::chosen, this, [this](int id) { onSubRegionChosen(id); });
    // Any state change redraws the boxes, including the arrival of the governorates. Passing this
    // as context ends the connection when the selector is destroyed.
    connect(m_controller.get(), &GeographyController::stateChanged, this, [this] { refresh(); });
    bindRetranslate(this, [this] { retranslate(); });

    // After the first frame: the lists of the initial parents, without telling the owner anything.
    QTimer::singleShot(0, this, [this] {
        // The two lists load independently: the sub-regions do not wait for the regions. The
        // selections already hold the initial ids, so each list only has to arrive for its box to
        // show one.
        if (m_options.initialGovernorateId) fillRegions(*m_options.initialGovernorateId);
        if (m_options.initialRegionId) fillSubRegions(*m_options.initialRegionId);
    });
}

void GeographySelector::retranslate() {
    m_governorateBox->setLabel(tr2("Governorate", "المحافظة"));
    m_regionBox->setLabel(tr2("District / Region", "المديرية / المنطقة"));
    m_subRegionBox->setLabel(tr2("Neighborhood / Sector", "الحي / العزلة"));
    // Item names and hints depend on the language too, so the boxes are refilled along with the
    // new labels.
    refresh();
}

// Redraws everything from the current members and the controller's state, so callers change those
// first and then call this. Governorates come straight from the shared state, while the two lower
// lists are the selector's own.
void GeographySelector::refresh() {
    const bool arabic = isArabic();
    const GeographyState& state = m_controller->state();
    const QString hint = tr2("Select parent first", "حدد الخيار الأب أولاً");
    const auto hintFor = [&](const std::vector<GeoArea>& items, bool enabled) {
        // A box that has items and is enabled gets an empty hint, which setHint turns into a blank
        // placeholder.
        return items.empty() || !enabled ? hint : QString();
    };
    m_governorateBox->setHint(hintFor(state.governorates, true));
    m_governorateBox->setItems(state.governorates, arabic, m_governorate);
    m_governorateBox->setLoading(state.isLoading);

    m_regionBox->setBoxEnabled(m_governorate.has_value());
    m_regionBox->setHint(hintFor(m_regions, m_governorate.has_value()));
    m_regionBox->setItems(m_regions, arabic, m_region);
    m_regionBox->setLoading(m_regionsLoading);

    m_subRegionBox->setBoxEnabled(m_region.has_value());
    m_subRegionBox->setHint(hintFor(m_subRegions, m_region.has_value()));
    m_subRegionBox->setItems(m_subRegions, arabic, m_subRegion);
    m_subRegionBox->setLoading(m_subRegionsLoading);
}

// Picking the current governorate again runs through here as well, and clears the region and
// sub-region just the same.
QCoro::Task<void> GeographySelector::onGovernorateChosen(std::optional<int> id) {
    m_governorate = id;
    m_region.reset();
    m_subRegion.reset();
    m_regions.clear();
    m_subRegions.clear();
    // Lists still on their way for the previous parents no longer belong here.
    ++m_regionGeneration;
    ++m_subRegionGeneration;
    m_subRegionsLoading = false;
    m_regionsLoading = false;
    // The boxes are already consistent when the owner's callbacks run, and those run before the
    // regions are requested.
    refresh();
    if (m_options.onGovernorateChanged) m_options.onGovernorateChanged(id);
    // The lower levels are reported as cleared even if nothing was selected there, so the owner
    // can simply store what it is told.
    if (m_options.onRegionChanged) m_options.onRegionChanged(std::nullopt);
    if (m_options.onSubRegionChanged) m_options.onSubRegionChanged(std::nullopt);
    if (id) co_await fillRegions(*id);
}

QCoro::Task<void> GeographySelector::onRegionChosen(std::optional<int> id) {
    m_region = id;
    m_subRegion.reset();
    m_subRegions.clear();
    // Only the sub-region counter moves: the region list belongs to the governorate, which has not
    // changed.
    ++m_subRegionGeneration;
    m_subRegionsLoading = false;
    refresh();
    if (m_options.onRegionChanged) m_options.onRegionChanged(id);
    if (m_options.onSubRegionChanged) m_options.onSubRegionChanged(std::nullopt);
    if (id) co_await fillSubRegions(*id);
}

void GeographySelector::onSubRegionChosen(std::optional<int> id) {
    m_subRegion = id;
    refresh();
    if (m_options.onSubRegionChanged) m_options.onSubRegionChanged(id);
}

// Loads the regions of one governorate and applies them only if that governorate is still wanted.
// The generation is remembered before the wait and compared after it: a load started at generation
// 0 is dropped if a choice has raised the counter to 1 in the meantime.
QCoro::Task<void> GeographySelector::fillRegions(int governorateId) {
    QPointer<GeographySelector> self(this);
    const quint64 generation = m_regionGeneration;
    m_regionsLoading = true;
    refresh();
    // The local copy keeps the controller alive through the wait even if the selector, and its own
    // pointer, are destroyed.
    std::shared_ptr<GeographyController> controller = m_controller;
    std::vector<GeoArea> list = co_await controller->loadRegions(governorateId);
    // The pointer is tested first because m_regionGeneration belongs to the selector, which may be
    // gone. An outdated load leaves the loading flag alone too, as it now describes the newer
    // choice.
    if (!self || generation != m_regionGeneration) co_return;
    m_regions = std::move(list);
    m_regionsLoading = false;
    // A failed load gives an empty list, so it clears the box's selection in the same way as a
    // list without that id.
    const bool known = m_region && std::any_of(m_regions.begin(), m_regions.end(),
                                               [this](const GeoArea& a) { return a.id == *m_region; });
    // Only the box forgets a selection its list does not hold; the owner keeps the id it was told.
    if (!known) m_region.reset();
    refresh();
}

// The counterpart of fillRegions one level down, with its own counter, so that a new region
// outdates this load without touching the region list.
QCoro::Task<void> GeographySelector::fillSubRegions(int regionId) {
    QPointer<GeographySelector> self(this);
    const quint64 generation = m_subRegionGeneration;
    m_subRegionsLoading = true;
    refresh();
    std::shared_ptr<GeographyController> controller = m_controller;
    std::vector<GeoArea> list = co_await controller->loadSubRegions(regionId);
    if (!self || generation != m_subRegionGeneration) co_return;
    m_subRegions = std::move(list);
    m_subRegionsLoading = false;
    const bool known = m_subRegion && std::any_of(m_subRegions.begin(), m_subRegions.end(),
                                                  [this](const GeoArea& a) { return a.id == *m_subRegion; });
    // As with regions, the selection is dropped here without calling onSubRegionChanged.
    if (!known) m_subRegion.reset();
    refresh();
}

bool GeographySelector::isStacked() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

void GeographySelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto wanted = width() > kWideThreshold ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction is set only when it differs, which avoids a needless relayout on each resize
    // step.
    if (m_layout->direction() != wanted) m_layout->setDirection(wanted);
}
