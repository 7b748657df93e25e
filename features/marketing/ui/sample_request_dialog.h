#pragma once

#include "features/marketing/data/inventory_item.h"
#include "shell/ui/modal_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class MarketingWorkspaceController;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Request Samples / Material": one catalogue item of the car's stock and a quantity. The request goes to the
// offline queue; the dialog closes once it is stored and keeps the user's choice when it could not be.
class SampleRequestDialog : public ModalDialog {
    Q_OBJECT
public:
    SampleRequestDialog(QWidget* anchor, QList<InventoryItem> stock,
                        std::shared_ptr<MarketingWorkspaceController> controller);

    // The catalogue id an item is requested by: its details' id, else its own "collateral".
    static qint64 requestedItemId(const InventoryItem& item);
    // A whole number above 0 (blanks around it and a leading sign allowed); none for anything else.
    static std::optional<qint64> parseQuantity(const QString& text);

    QCoro::Task<void> submit();

    QComboBox* itemBox() const { return m_item; }
    QLineEdit* quantityEdit() const { return m_quantity; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    std::shared_ptr<MarketingWorkspaceController> m_controller;
    QComboBox* m_item = nullptr;
    QLineEdit* m_quantity = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_sending = false;
};
