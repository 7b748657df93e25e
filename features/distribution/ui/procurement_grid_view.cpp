#include "features/distribution/ui/procurement_grid_view.h"

#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_filter_proxy.h"
#include "features/distribution/ui/procurement_grid_model.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kProcurementFilterRowHeight = 34;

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
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
};

}  // namespace

ProcurementGridView::ProcurementGridView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("ProcurementGrid"));
    m_model = new ProcurementGridModel(this);
    m_proxy = new ProcurementFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setLayoutDirection(Qt::LeftToRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    const std::vector<ProcurementColumn> columns = buildProcurementColumns();
    setItemDelegate(new ProcurementTextDelegate(this));
    m_actions = new ProcurementActionDelegate(this);
    setItemDelegateForColumn(actionsColumn, m_actions);

    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("ProcurementFilterRow"));
    m_filterRow->setAutoFillBackground(true);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        horizontalHeader()->resizeSection(column, columns[static_cast<size_t>(column)].width);
        if (columns[static_cast<size_t>(column)].drawn) {
            m_filters.push_back(nullptr);
            continue;
        }
        auto* field = new QLineEdit(m_filterRow);
        field->setObjectName(QStringLiteral("ProcurementFilter_") + columns[static_cast<size_t>(column)].field);
        field->setClearButtonEnabled(true);
        connect(field, &QLineEdit::textChanged, this,
                [this, column](const QString& text) { m_proxy->setColumnFilter(column, text); });
        m_filters.push_back(field);
    }
    m_filterRow->hide();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFilterRow(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterRow(); });
}

QLineEdit* ProcurementGridView::filterField(int column) const {
    if (column < 0 || column >= static_cast<int>(m_filters.size())) return nullptr;
    return m_filters[static_cast<size_t>(column)];
}

void ProcurementGridView::setFilterRowVisible(bool visible) {
    if (m_filterVisible == visible) return;
    m_filterVisible = visible;
    m_filterRow->setVisible(visible);
    updateGeometries();
}

void ProcurementGridView::updateGeometries() {
    QTableView::updateGeometries();
    if (m_placing) return;
    m_placing = true;
    // The filter row takes its height below the header: the viewport moves down by it and the header stays on top.
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int extra = m_filterVisible ? kProcurementFilterRowHeight : 0;
    setViewportMargins(0, header + extra, 0, 0);
    const QRect vg = viewport()->geometry();
    horizontalHeader()->setGeometry(vg.left(), vg.top() - extra - header, vg.width(), header);
    placeFilterRow();
    m_placing = false;
}

void ProcurementGridView::placeFilterRow() {
    if (!m_filterVisible) return;
    const QRect vg = viewport()->geometry();
    m_filterRow->setGeometry(vg.left(), vg.top() - kProcurementFilterRowHeight, vg.width(), kProcurementFilterRowHeight);
    for (int column = 0; column < static_cast<int>(m_filters.size()); ++column) {
        QLineEdit* field = m_filters[static_cast<size_t>(column)];
        if (!field) continue;
        const int x = horizontalHeader()->sectionViewportPosition(column);
        field->setGeometry(x + 3, 3, horizontalHeader()->sectionSize(column) - 6, kProcurementFilterRowHeight - 6);
    }
    m_filterRow->raise();
}
