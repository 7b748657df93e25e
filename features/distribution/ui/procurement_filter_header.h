#pragma once

#include <QHeaderView>

#include <vector>

class QLineEdit;

// The grid's column header with the filter row under the titles: one field per text column, none for the drawn
// column. While the row is off the header is a plain one.
class ProcurementFilterHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kFilterRowHeight = 36;

    // filtered: per column, whether it gets a field.
    ProcurementFilterHeader(const std::vector<bool>& filtered, QWidget* parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_visible; }
    QLineEdit* filterField(int column) const;

    QSize sizeHint() const override;

signals:
    void filterChanged(int column, const QString& text);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    void placeFields();

    std::vector<QLineEdit*> m_fields;
    bool m_visible = false;
};
