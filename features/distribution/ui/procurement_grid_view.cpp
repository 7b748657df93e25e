/*
 * Wires model, filter proxy, header and delegates into one table and keeps the column widths
 * fitted to the viewport. Typing in a header field goes by filterChanged straight to the proxy's
 * setColumnFilter, which narrows the rows the view shows. The indexes this view hands out are the
 * proxy's, so their row numbers can differ from the model's once a filter drops rows.
 * buildProcurementColumns feeds the widths, the field names and the choice of filtered columns.
 */
#include "features/distribution/ui/procurement_grid_view.h"

#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_filter_header.h"
#include "features/distribution/ui/procurement_filter_proxy.h"
#include "features/distribution/ui/procurement_grid_model.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Text cells sit at the grid's start edge (it mirrors with the language) and read in the direction of their own
// text, so an English order number stays whole in the Arabic layout and an Arabic clinic name reads right to left
// in the English one.
class ProcurementTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // Taken before the direction is overwritten below, since the alignment follows the grid
        // and not the text. In a right-to-left grid an English order number gets direction left to
        // right but sits at the right; AlignAbsolute keeps the text's direction from mirroring
        // that.
        const Qt::LayoutDirection grid = option->direction;
        QStyledItemDelegate::initStyleOption(option, index);
        option->direction = option->text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        option->displayAlignment =
            (grid == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    }
};

std::vector<bool> procurementFilteredColumns() {
    std::vector<bool> filtered;
    for (const ProcurementColumn& column : buildProcurementColumns()) filtered.push_back(!column.drawn);
    return filtered;
}

}  // namespace

ProcurementGridView::ProcurementGridView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("ProcurementGrid"));
    m_model = new ProcurementGridModel(this);
    m_proxy = new ProcurementFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_header = new ProcurementFilterHeader(procurementFilteredColumns(), this);
    setHorizontalHeader(m_header);
    setModel(m_proxy);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(40);
    m_header->setHighlightSections(false);
    // The titles keep to the start edge, which mirrors with the language.
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(false);
    // Sections cannot be dragged, so fitColumns alone sets the widths.
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    const std::vector<ProcurementColumn> columns = buildProcurementColumns();
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        if (QLineEdit* field = m_header->filterField(column)) {
            field->setObjectName(QStringLiteral("ProcurementFilter_") + columns[static_cast<size_t>(column)].field);
        }
    }
    setItemDelegate(new ProcurementTextDelegate(this));
    m_actions = new ProcurementActionDelegate(this);
    // The column's own delegate takes precedence over the one set for the whole grid.
    setItemDelegateForColumn(actionsColumn, m_actions);
    connect(m_header, &ProcurementFilterHeader::filterChanged, m_proxy, &ProcurementFilterProxy::setColumnFilter);
    fitColumns();
}

// The least widths add up to 760. For 1000 pixels, integer division gives 197, 289, 157, 157 and
// 197, which is 997, and the last column takes the missing 3 to end at 200. For 600 pixels the
// columns stay at 760.
std::vector<int> ProcurementGridView::columnWidths(int available) {
    const std::vector<ProcurementColumn> columns = buildProcurementColumns();
    int total = 0;
    for (const ProcurementColumn& column : columns) total += column.width;
    std::vector<int> widths;
    // The columns' widths are their least: a wider grid shares its room out in their proportions, a narrower one
    // scrolls sideways.
    int given = 0;
    for (const ProcurementColumn& column : columns) {
        const int width = available > total ? column.width * available / total : column.width;
        widths.push_back(width);
        given += width;
    }
    if (available > total && !widths.empty()) widths.back() += available - given;
    return widths;
}

void ProcurementGridView::fitColumns() {
    const std::vector<int> widths = columnWidths(viewport()->width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        if (m_header->sectionSize(column) != widths[static_cast<size_t>(column)])
            m_header->resizeSection(column, widths[static_cast<size_t>(column)]);
    }
}

// Runs when the viewport changes size, so a vertical scroll bar that appears or goes fits the
// columns again too.
void ProcurementGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

QLineEdit* ProcurementGridView::filterField(int column) const { return m_header->filterField(column); }

void ProcurementGridView::setFilterRowVisible(bool visible) {
    m_header->setFilterRowVisible(visible);
    // Makes the table read the header's new size hint and give it that height; the resize then has
    // the header place its fields in the new band.
    updateGeometries();
}

bool ProcurementGridView::isFilterRowVisible() const { return m_header->isFilterRowVisible(); }
