#pragma once

#include "features/distribution/state/procurement_state.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

class PageScaffold;
class ProcurementController;
class ProcurementGridView;
class QStackedWidget;

// The purchase orders that clinics and partners sent the supplier, in a filterable grid with a Fulfill action
// per open order. English only. Texts of the controller are shown as they change; the next load or fulfilment
// clears them.
class ProcurementScreen : public Page {
    Q_OBJECT
public:
    explicit ProcurementScreen(QWidget* parent = nullptr);
    ~ProcurementScreen() override;

    ProcurementGridView* grid() const { return m_grid; }
    bool showsSpinner() const;
    // What a row's Fulfill button does; a second press while that order's fulfilment runs does nothing.
    void fulfill(const QString& poNumber);
    bool isFulfilling(const QString& poNumber) const { return m_fulfilling.contains(poNumber); }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void onStateChanged(const ProcurementState& previous, const ProcurementState& current);
    void showRows(const ProcurementState& state);
    QCoro::Task<void> runFulfill(QString poNumber);

    std::shared_ptr<ProcurementController> m_controller;
    PageScaffold* m_scaffold;
    QStackedWidget* m_body;
    ProcurementGridView* m_grid;
    QSet<QString> m_fulfilling;
    std::optional<StateMessageWatch> m_messages;
    bool m_opened = false;
};
