#pragma once

#include <QTableView>

#include <vector>

class QLineEdit;
class ProcurementActionDelegate;
class ProcurementFilterHeader;
class ProcurementFilterProxy;
class ProcurementGridModel;

// The purchase-order grid: the orders' model behind a filter proxy, columns at least their given widths, no
// editing, the drawn action column, and a row of filter fields under the header (one per text column), shown once
// switched on. It mirrors with the language; its texts stay English.
class ProcurementGridView : public QTableView {
    Q_OBJECT
public:
    explicit ProcurementGridView(QWidget* parent = nullptr);

    ProcurementGridModel* gridModel() const { return m_model; }
    ProcurementFilterProxy* proxy() const { return m_proxy; }
    ProcurementActionDelegate* actionDelegate() const { return m_actions; }

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    // The filter field of a text column; nullptr for the drawn column.
    QLineEdit* filterField(int column) const;
    // The columns' widths for a grid of that inner width.
    static std::vector<int> columnWidths(int available);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    ProcurementGridModel* m_model;
    ProcurementFilterProxy* m_proxy;
    ProcurementActionDelegate* m_actions;
    ProcurementFilterHeader* m_header;
};
