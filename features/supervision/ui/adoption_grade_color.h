#pragma once

#include <QColor>
#include <QString>

// The colour of an AdoptionGrade (compared in upper case); any other grade, "INACTIVE" included, is red.
QColor adoptionGradeColor(const QString& grade);
