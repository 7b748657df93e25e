#pragma once

#include "core/models/json_io.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <string_view>

class QWidget;

// A titled wrap of chips, one per object of rows, labelled "<name> (<count>)" with both values as the reply
// sent them. An empty list leaves the title alone.
QWidget* buildPartnerChipSection(const QString& title, const jsonio::Json& rows, std::string_view nameKey,
                                 std::string_view countKey, const QString& icon, const QColor& accent);
// The same over labels made by the caller.
QWidget* buildPartnerChipSection(const QString& title, const QStringList& labels, const QString& icon,
                                 const QColor& accent);

// The labels of the chips inside a section, in their order.
QStringList partnerChipLabels(const QWidget* section);
