/*
 * Asks for an item and a quantity and hands them to the workspace controller as a sample request.
 * The button and the Enter key both lead to submit(), which checks the input, blocks a second run
 * and then waits for the result. Success closes the dialog; otherwise it stays open with its
 * entries for another try. The dialog may be destroyed during the wait, so its members are touched
 * again only after a check.
 */
#include "features/marketing/ui/sample_request_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SampleRequestDialog::SampleRequestDialog(QWidget* anchor, QList<InventoryItem> stock,
                                         std::shared_ptr<MarketingWorkspaceController> controller)
    : ModalDialog(anchor), m_controller(std::move(controller)) {
    setObjectName(QStringLiteral("SampleRequestDialog"));
    auto* itemLabel = new QLabel;
    itemLabel->setFont(appFont(12, 600));
    body()->addWidget(itemLabel);
    m_item = new QComboBox;
    m_item->setObjectName(QStringLiteral("SampleItem"));
    m_item->setMinimumHeight(40);
    // Each entry carries its item id as data, so submit() does not need the stock list. An empty
    // stock leaves no current entry, and submit() then returns at once.
    for (const InventoryItem& line : stock)
        m_item->addItem(line.collateralDetails.name + QStringLiteral(" (") + line.collateralDetails.itemType.toUpper() +
                            QLatin1Char(')'),
                        QVariant::fromValue<qint64>(requestedItemId(line)));
    body()->addWidget(m_item);
    body()->addSpacing(16);
    auto* quantityLabel = new QLabel;
    quantityLabel->setFont(appFont(12, 600));
    body()->addWidget(quantityLabel);
    m_quantity = new QLineEdit;
    m_quantity->setObjectName(QStringLiteral("SampleQuantity"));
    m_quantity->setMinimumHeight(40);
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    body()->addWidget(m_quantity);

    m_cancel = addButton(QString());
    m_submit = addButton(QString(), kBrandBlue);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::close);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { submit(); });

    bindRetranslate(this, [this, itemLabel, quantityLabel] {
        setTitle(tr2("Request Samples / Material", "طلب عينات / مواد"));
        itemLabel->setText(tr2("Select Item", "اختر الصنف"));
        quantityLabel->setText(tr2("Quantity Requested", "الكمية المطلوبة"));
        m_cancel->setText(tr2("Cancel", "إلغاء"));
        m_submit->setText(tr2("Submit Request", "إرسال الطلب"));
    });
}

qint64 SampleRequestDialog::requestedItemId(const InventoryItem& item) {
    // An id of 0 in the details counts as absent: details id 0 with collateral 15 gives 15,
    // details id 8 gives 8.
    return item.collateralDetails.id != 0 ? item.collateralDetails.id : item.collateral;
}

std::optional<qint64> SampleRequestDialog::parseQuantity(const QString& text) {
    bool read = false;
    // The whole trimmed text must be a decimal number: " 5 " gives 5, while "5 boxes", an empty
    // field, 0 and -3 give none.
    const qint64 quantity = text.trimmed().toLongLong(&read, 10);
    if (!read || quantity <= 0) return std::nullopt;
    return quantity;
}

QCoro::Task<void> SampleRequestDialog::submit() {
    // Disabling the button does not stop Enter in the quantity field, so the flag is what refuses
    // a second request during the wait.
    if (m_sending || isClosed() || m_item->currentIndex() < 0) co_return;
    const std::optional<qint64> quantity = parseQuantity(m_quantity->text());
    if (!quantity) co_return;
    const qint64 item = m_item->currentData().toLongLong();
    // One press, one request: the button stays off while the queue write runs.
    m_sending = true;
    m_submit->setEnabled(false);
    QPointer<SampleRequestDialog> self(this);
    // Told where the user is when the queue write answers, also after the inventory page was left.
    const auto controller = m_controller;
    const bool stored =
        co_await tellingOutcome(this, controller.get(), [&] { return controller->requestSample(item, *quantity); });
    // The guarded pointer is null once the dialog was destroyed; touching a member before this
    // check would use freed memory.
    if (!self) co_return;
    m_sending = false;
    // A stored request closes the dialog; its button stays off while it goes, so a late click sends nothing.
    if (stored) {
        close();
        co_return;
    }
    m_submit->setEnabled(true);
}
