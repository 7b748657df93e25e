/*
 * Reads whole numbers through their text: blanks are trimmed before parsing, and no text or a
 * failed parse gives 0.
 */
#include "features/supervision/data/dossier_fields.h"

#include "core/models/json_io.h"

qint64 dossierInteger(const nlohmann::ordered_json& object, std::string_view key) {
    const std::optional<QString> text = jsonio::textOf(jsonio::member(object, key));
    if (!text) return 0;
    const std::string trimmed = text->trimmed().toStdString();
    return jsonio::parseInteger(trimmed).value_or(0);
}
