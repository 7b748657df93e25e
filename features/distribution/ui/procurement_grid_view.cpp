#include "features/distribution/ui/procurement_grid_view.h"

#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_filter_header.h"
#include "features/distribution/ui/procurement_filter_proxy.h"
#include "features/distribution/ui/procurement_grid_model.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Text cells lay out in the direction of their own text, so an Arabic clinic name reads right to left in the
// English grid.
class ProcurementTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.isRightToLeft()) {
            option->direction = Qt::RightToLeft;
            // Leading edge of a right-to-left cell: the right.
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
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
    setLayoutDirection(Qt::LeftToRight);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(40);
    m_header->setHighlightSections(false);
    // The grid is English in both languages: its titles keep to the left.
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_header->setStretchLastSection(false);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    const std::vector<ProcurementColumn> columns = buildProcurementColumns();
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        m_header->resizeSection(column, columns[static_cast<size_t>(column)].width);
        if (QLineEdit* field = m_header->filterField(column)) {
            field->setObjectName(QStringLiteral("ProcurementFilter_") + columns[static_cast<size_t>(column)].field);
        }
    }
    setItemDelegate(new ProcurementTextDelegate(this));
    m_actions = new ProcurementActionDelegate(this);
    setItemDelegateForColumn(actionsColumn, m_actions);
    connect(m_header, &ProcurementFilterHeader::filterChanged, m_proxy, &ProcurementFilterProxy::setColumnFilter);
}

QLineEdit* ProcurementGridView::filterField(int column) const { return m_header->filterField(column); }

void ProcurementGridView::setFilterRowVisible(bool visible) {
    m_header->setFilterRowVisible(visible);
    updateGeometries();
}

bool ProcurementGridView::isFilterRowVisible() const { return m_header->isFilterRowVisible(); }
