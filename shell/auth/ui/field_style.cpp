/*
 * Styles the line edits and the submit button that the session pages share. Each icon added here
 * records its logical side on its action, and the field records the language its icons were placed
 * for; placeFieldIcons compares that with the current language and moves the icons only when it
 * differs.
 */
#include "shell/auth/ui/field_style.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/progress_ring.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const kSideFieldStyle = "trellonFieldSide";
const char* const kPlacedArabic = "trellonFieldIconsArabic";

// The start icon in Arabic gives true != true, so it trails at the right edge; the end icon gives
// false != true and leads at the left.
QLineEdit::ActionPosition positionFor(FieldSide side, bool arabic) {
    // The field itself is left to right: its leading position is the left edge.
    return (side == FieldSide::start) != arabic ? QLineEdit::LeadingPosition : QLineEdit::TrailingPosition;
}

}  // namespace

void useIconFieldStyle(QLineEdit* edit) {
    edit->setFixedHeight(52);
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding-top: 0px; padding-bottom: 0px; }"
                                       "QLineEdit:focus { padding-top: 0px; padding-bottom: 0px; }"));
}

QAction* addFieldIcon(QLineEdit* edit, const QIcon& icon, FieldSide side) {
    const bool arabic = isArabic();
    QAction* action = edit->addAction(icon, positionFor(side, arabic));
    action->setProperty(kSideFieldStyle, static_cast<int>(side));
    edit->setProperty(kPlacedArabic, arabic);
    return action;
}

void placeFieldIcons(QLineEdit* edit) {
    const bool arabic = isArabic();
    if (edit->property(kPlacedArabic).toBool() == arabic) return;
    edit->setProperty(kPlacedArabic, arabic);
    for (QAction* action : edit->actions()) {
        const QVariant side = action->property(kSideFieldStyle);
        // Actions that were not added through addFieldIcon carry no side and stay where they are.
        if (!side.isValid()) continue;
        // A line edit fixes an action's position when it is added, so moving one means taking it
        // out first. The loop runs over a copy of the list and is not disturbed.
        edit->removeAction(action);
        edit->addAction(action, positionFor(static_cast<FieldSide>(side.toInt()), arabic));
    }
}

ProgressRing* useSubmitButtonStyle(QPushButton* button) {
    const auto& colors = appTheme().colors;
    button->setFixedHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(appFont(15, 700));
    // The disabled colour is written with its alpha, since the plain colour name would drop it.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; border: none; border-radius: 12px; }"
        "QPushButton:hover { background: #1A94FE; }"
        "QPushButton:disabled { background: %2; color: white; }")
                              .arg(colors.primary.name(), withOpacity(colors.primary, 0.6).name(QColor::HexArgb)));
    auto* spinnerLayout = new QHBoxLayout(button);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new ProgressRing(22, button);
    spinner->setColor(Qt::white);
    spinner->setStrokeWidth(2.5);
    spinner->hide();
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    return spinner;
}
