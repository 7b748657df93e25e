#pragma once

#include "features/distribution/data/supplier_rep.h"

#include <QWidget>

#include <functional>

class QToolButton;

// The body of one representative's row: avatar, name and status chip, phone and role, completed visits, and
// the switch button (English tooltip) that suspends or activates. A row without an id has no button.
class SupplierRepCard : public QWidget {
    Q_OBJECT
public:
    SupplierRepCard(SupplierRep rep, bool english, std::function<void(qint64)> onToggle, QWidget* parent = nullptr);

    const SupplierRep& rep() const { return m_rep; }
    QToolButton* toggleButton() const { return m_toggle; }
    void setBusy(bool busy);

private:
    SupplierRep m_rep;
    QToolButton* m_toggle = nullptr;
};
