#include "shell/router/unavailable_page.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/home/page_scaffold.h"
#include "shell/ui/page.h"

#include <QLabel>
#include <QVBoxLayout>

UnavailablePage::UnavailablePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("unavailablePage"));
    // The shell's own bar, so that a role whose home is not built yet still reaches the drawer (profile,
    // language, sign-out), the notifications and the quick actions.
    m_scaffold = new PageScaffold(this);
    auto* body = new QWidget;
    m_notice = new QLabel(body);
    m_notice->setObjectName(QStringLiteral("unavailableNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 24, 24, 24);
    bodyLayout->addStretch();
    bodyLayout->addWidget(m_notice);
    bodyLayout->addStretch();
    m_scaffold->setContent(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    bindRetranslate(this, [this] {
        m_scaffold->setTitle(tr2("Trellon CRM", "منظومة ترلون"));
        m_noticeText = tr2("This page is not part of this version.", "هذه الصفحة ليست جزءاً من هذا الإصدار.");
        setStyledText(m_notice, m_noticeText, TextStyle::bodyLarge);
    });
}

QString UnavailablePage::noticeText() const { return m_noticeText; }
