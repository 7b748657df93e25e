#include "shell/auth/ui/field_style.h"

#include "core/l10n/bilingual.h"

#include <QAction>
#include <QLineEdit>

namespace {

const char* const kSide = "trellonFieldSide";
const char* const kPlacedArabic = "trellonFieldIconsArabic";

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
    action->setProperty(kSide, static_cast<int>(side));
    edit->setProperty(kPlacedArabic, arabic);
    return action;
}

void placeFieldIcons(QLineEdit* edit) {
    const bool arabic = isArabic();
    if (edit->property(kPlacedArabic).toBool() == arabic) return;
    edit->setProperty(kPlacedArabic, arabic);
    for (QAction* action : edit->actions()) {
        const QVariant side = action->property(kSide);
        if (!side.isValid()) continue;
        edit->removeAction(action);
        edit->addAction(action, positionFor(static_cast<FieldSide>(side.toInt()), arabic));
    }
}
