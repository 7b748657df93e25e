#pragma once

#include "shell/ui/clinical_field_picker_sheet.h"

// The clinical specialties a tenant's doctor can practise, in the order the pickers show them. Each label is one
// bilingual text (English / Arabic), shown the same in both languages.
const SpecialtyMap& medicalSpecialtyCatalog();

// The label of a key in a table; empty when the table does not hold it.
QString specialtyLabelFor(const SpecialtyMap& table, const QString& key);
