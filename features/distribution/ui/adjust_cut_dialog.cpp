/*
 * Builds a dialog for one agent's commission, checks the typed percentage and hands it to the
 * caller's callback. The Save button and the Return key both lead to save(), which closes the
 * dialog only when the number is valid and the callback has not refused it. Texts are set in one
 * place so that they can be replaced when the language changes.
 */
#include "features/distribution/ui/adjust_cut_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AdjustCutDialog* AdjustCutDialog::open(QWidget* anchor, qint64 agentId, const QString& agentName, double currentCut,
                                       OnSave onSave) {
    auto* dialog = new AdjustCutDialog(anchor, agentId, agentName, currentCut, std::move(onSave));
    // The static open() hides the base class's method of that name, so the call must be qualified.
    // Selecting the text afterwards lets the first key typed replace the current cut.
    dialog->ModalDialog::open();
    dialog->m_field->setFocus();
    dialog->m_field->selectAll();
    return dialog;
}

std::optional<double> AdjustCutDialog::acceptedCut(const QString& text) {
    const std::optional<double> cut = jsonio::parseReal(text.trimmed().toStdString());
    // Both ends are allowed: " 12.5 " gives 12.5, and "0" and "100" pass, while "-1", "100.5" and
    // text that is no number give nothing.
    if (!cut || *cut < 0 || *cut > 100) return std::nullopt;
    return cut;
}

AdjustCutDialog::AdjustCutDialog(QWidget* anchor, qint64 agentId, QString agentName, double currentCut, OnSave onSave)
    : ModalDialog(anchor, Options{.border = QColor(0x44, 0x8A, 0xFF)}),
      m_agentId(agentId),
      m_agentName(std::move(agentName)),
      m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("AdjustCutDialog"));
    m_agentLine = new QLabel(panel());
    m_agentLine->setWordWrap(true);
    m_agentLine->setFont(appFont(14, 600));
    body()->addWidget(m_agentLine);
    m_fieldLabel = new QLabel(panel());
    m_fieldLabel->setFont(appFont(12, 600));
    body()->addWidget(m_fieldLabel);
    m_field = new QLineEdit(shortestRealText(currentCut), panel());
    m_field->setObjectName(QStringLiteral("AdjustCutField"));
    // Only a hint for on-screen keyboards; other text can still be typed or pasted, so acceptedCut
    // does the real check.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_field);
    m_cancel = addButton(QString());
    m_cancel->setObjectName(QStringLiteral("AdjustCutCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::close);
    m_save = addButton(QString(), QColor(0x44, 0x8A, 0xFF));
    m_save->setObjectName(QStringLiteral("AdjustCutSave"));
    connect(m_save, &QPushButton::clicked, this, &AdjustCutDialog::save);
    connect(m_field, &QLineEdit::returnPressed, this, &AdjustCutDialog::save);
    // Comes last because retranslate() uses the labels and buttons, which are created above
    // without text.
    bindRetranslate(this, [this] { retranslate(); });
}

void AdjustCutDialog::retranslate() {
    setTitle(tr2("Adjust Agent Commission", "تعديل عمولة الموزع"));
    m_agentLine->setText(tr2("Agent:", "الوكيل:") + QLatin1Char(' ') + m_agentName);
    m_fieldLabel->setText(tr2("Percentage (%)", "النسبة المئوية (%)"));
    m_cancel->setText(tr2("Cancel", "إلغاء"));
    m_save->setText(tr2("Save Changes", "حفظ التعديل"));
}

void AdjustCutDialog::save() {
    // A second click or Return after closing must not send the cut again.
    if (isClosed()) return;
    const std::optional<double> cut = acceptedCut(m_field->text());
    if (!cut) {
        SnackBar::showError(this, tr2("Invalid cut percentage.", "نسبة عمولة غير صالحة."));
        return;
    }
    // A missing callback counts as accepted, and the dialog just closes. A false answer keeps it
    // open with the typed value for another try.
    if (m_onSave && !m_onSave(m_agentId, *cut)) {
        SnackBar::showError(this, tr2("This agent is still being updated. Try again once it ends.",
                                      "لا يزال تحديث هذا الوكيل جارياً. حاول مرة أخرى بعد انتهائه."));
        return;
    }
    close();
}
