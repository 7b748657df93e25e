/*
 * Puts a row of line edits under the titles of a horizontal header and reports typing as
 * filterChanged with the column. The room is made by adding kFilterRowHeight to the size hint and
 * keeping the painted titles out of that band; placeFields then lays the fields over it. It runs
 * again when a section or the header's viewport changes size, so the fields follow their columns.
 */
#include "features/distribution/ui/procurement_filter_header.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/accessible_name.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

ProcurementFilterHeader::ProcurementFilterHeader(const std::vector<bool>& filtered, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    for (int column = 0; column < static_cast<int>(filtered.size()); ++column) {
        if (!filtered[static_cast<size_t>(column)]) {
            // A column without a field still takes a slot, so an index into m_fields is the column
            // number.
            m_fields.push_back(nullptr);
            continue;
        }
        auto* field = new QLineEdit(viewport());
        nameClearButton(field);
        // The theme's roomy field padding would not leave the text room in the header's band.
        field->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px 8px; border-radius: 8px; font-size: 12px; }"));
        field->hide();
        connect(field, &QLineEdit::textChanged, this, [this, column](const QString& text) { emit filterChanged(column, text); });
        m_fields.push_back(field);
    }
    connect(this, &QHeaderView::sectionResized, this, [this] { placeFields(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { placeFields(); });
}

QLineEdit* ProcurementFilterHeader::filterField(int column) const {
    if (column < 0 || column >= static_cast<int>(m_fields.size())) return nullptr;
    return m_fields[static_cast<size_t>(column)];
}

// Hiding the row hides only the fields: their text stays, and no filterChanged is sent.
void ProcurementFilterHeader::setFilterRowVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    for (QLineEdit* field : m_fields) {
        if (field) field->setVisible(visible);
    }
    // The header's height changes: the view lays itself out again.
    updateGeometry();
    emit geometriesChanged();
    placeFields();
}

QSize ProcurementFilterHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (m_visible) size.setHeight(size.height() + kFilterRowHeight);
    return size;
}

void ProcurementFilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The titles keep the top; the fields sit in the band below.
    const QRect title = m_visible ? rect.adjusted(0, 0, 0, -kFilterRowHeight) : rect;
    QHeaderView::paintSection(painter, title, logicalIndex);
}

bool ProcurementFilterHeader::viewportEvent(QEvent* event) {
    // The base class goes first, so the fields are placed by the sections as it leaves them.
    const bool handled = QHeaderView::viewportEvent(event);
    if (event->type() == QEvent::Resize) placeFields();
    return handled;
}

void ProcurementFilterHeader::placeFields() {
    if (!m_visible) return;
    // Each box says which column it filters, to the eye (its hint) and to a screen reader (its name).
    for (int column = 0; column < static_cast<int>(m_fields.size()); ++column) {
        QLineEdit* field = m_fields[static_cast<size_t>(column)];
        // Without a model there are no titles to read, but the fields are still placed below.
        if (!field || !model()) continue;
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        field->setPlaceholderText(title);
        field->setAccessibleName(tr2("Filter by ", "تصفية حسب ") + title);
    }
    // Counted from the bottom edge, whatever height the titles need. In a header 66 high the band
    // starts at 30, and a section 150 wide at 0 gets a field at 3, 33 that is 144 by 30.
    const int top = height() - kFilterRowHeight;
    for (int column = 0; column < static_cast<int>(m_fields.size()); ++column) {
        QLineEdit* field = m_fields[static_cast<size_t>(column)];
        if (!field) continue;
        field->setGeometry(sectionViewportPosition(column) + 3, top + 3, sectionSize(column) - 6, kFilterRowHeight - 6);
    }
}
