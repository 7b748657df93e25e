/*
 * Offers the pipeline stages as a column of buttons, marks the current one and passes the key of
 * the pressed one to the caller's function. The constructor makes one row per entry of
 * PipelineStage::all() and stores the key on the row as a property; row() and retranslate find
 * their way back to the stage through it. The sheet does not change the stage itself.
 */
#include "features/marketing/ui/stage_update_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/pipeline_stage.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pixmap has 44 by 44 pixels at a ratio of 2, so drawing uses 22 by 22 units and stays sharp
// on dense screens. Ring and dot share the centre 11, 11.
QIcon radioMark(const QColor& color, bool filled) {
    QPixmap pixmap(QSize(22, 22) * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    p.drawEllipse(QRectF(2, 2, 18, 18));
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(6, 6, 10, 10));
    }
    return QIcon(pixmap);
}

}  // namespace

StageUpdateSheet::StageUpdateSheet(QString currentStage, std::function<void(const QString& key)> onChosen,
                                   QWidget* parent)
    : QWidget(parent), m_current(std::move(currentStage)) {
    setObjectName(QStringLiteral("StageUpdateSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 4, 20, 24);
    layout->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setFont(appFont(18, 700));
    layout->addWidget(m_title);
    layout->addSpacing(8);
    // All rows share one copy of the function through the pointer. It must be callable, since
    // invoking an empty std::function throws.
    auto chosen = std::make_shared<std::function<void(const QString&)>>(std::move(onChosen));
    for (const PipelineStage& stage : PipelineStage::all()) {
        const QString key = QString::fromLatin1(stage.key);
        // A stage sent in capitals ("WON") still marks its row, as its colour already shows it.
        const bool current = key.compare(m_current.trimmed(), Qt::CaseInsensitive) == 0;
        auto* row = new QPushButton(this);
        row->setObjectName(QStringLiteral("StageRow"));
        row->setProperty("stageKey", key);
        row->setCursor(Qt::PointingHandCursor);
        row->setIcon(radioMark(stage.color, current));
        row->setIconSize(QSize(22, 22));
        row->setMinimumHeight(48);
        QColor tint = stage.color;
        tint.setAlphaF(0.1f);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: %1; padding: 0 14px; border: none;"
                                          " border-radius: 12px; background: %2; color: %3; font-weight: %4; }"
                                          "QPushButton:hover { background: %5; }")
                               .arg(isArabic() ? QStringLiteral("right") : QStringLiteral("left"),
                                    current ? styleSheetRgba(tint) : QStringLiteral("transparent"),
                                    current ? stage.color.name() : appTheme().colors.onSurface.name(),
                                    current ? QStringLiteral("700") : QStringLiteral("400"), styleSheetRgba(tint)));
        // The key is captured by value because the loop's variable is gone by the time of a click.
        connect(row, &QPushButton::clicked, this, [chosen, key] { (*chosen)(key); });
        layout->addWidget(row);
        m_rows.push_back(row);
    }
    // This comes last because retranslate goes through m_title and m_rows, and the rows have no
    // text before it runs.
    bindRetranslate(this, [this] { retranslate(); });
}

BottomSheet* StageUpdateSheet::open(QWidget* anchor, const QString& currentStage,
                                    std::function<void(const QString& key)> onChosen) {
    return BottomSheet::open(anchor, new StageUpdateSheet(currentStage, std::move(onChosen)));
}

// The match is exact, unlike the marking of the current row: a key in other capitals gives null.
QPushButton* StageUpdateSheet::row(const QString& key) const {
    for (QPushButton* row : m_rows)
        if (row->property("stageKey").toString() == key) return row;
    return nullptr;
}

void StageUpdateSheet::retranslate() {
    m_title->setText(tr2("Update Pipeline Stage", "تحديث مرحلة المسار (Pipeline)"));
    // A row whose key find does not know keeps the text it has.
    for (QPushButton* row : m_rows) {
        if (const PipelineStage* stage = PipelineStage::find(row->property("stageKey").toString()))
            row->setText(QStringLiteral("  ") + stage->label());
    }
}
