#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <string_view>

// The dossiers read their whole numbers a little more leniently than other records: blanks around the digits
// are accepted (" 17 " is 17), while a fraction still reads as 0.
qint64 dossierInteger(const nlohmann::ordered_json& object, std::string_view key);
