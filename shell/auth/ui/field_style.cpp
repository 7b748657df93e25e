#include "shell/auth/ui/field_style.h"

#include <QLineEdit>

void useIconFieldStyle(QLineEdit* edit) {
    edit->setFixedHeight(52);
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding-top: 0px; padding-bottom: 0px; }"
                                       "QLineEdit:focus { padding-top: 0px; padding-bottom: 0px; }"));
}
