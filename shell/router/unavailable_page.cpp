#include "shell/router/unavailable_page.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/ui/page.h"

#include <QLabel>
#include <QVBoxLayout>

UnavailablePage::UnavailablePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("unavailablePage"));
    auto* text = new QLabel(this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setTextStyle(text, TextStyle::bodyLarge);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(text);
    layout->addStretch();
    bindRetranslate(this, [text] {
        text->setText(tr2("This page is not part of this version.", "هذه الصفحة ليست جزءاً من هذا الإصدار."));
    });
}
