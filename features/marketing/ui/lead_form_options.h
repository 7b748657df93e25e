#pragma once

#include <QString>

#include <vector>

// A choice of a lead drop-down: the value sent and its label in each language.
struct LeadChoice {
    const char* key;
    const char* english;
    const char* arabic;

    QString label() const;
};

// The lead form's choices, in their order: the six lead types, the three priority classes and the thirteen
// specialties (whose labels carry both languages and read the same in either).
namespace LeadType {
const std::vector<LeadChoice>& formChoices();
// The Quick Add sheet's three.
const std::vector<LeadChoice>& quickChoices();
}  // namespace LeadType

namespace PriorityClass {
const std::vector<LeadChoice>& formChoices();
// "Class A" to "Class C", the same in both languages.
const std::vector<LeadChoice>& quickChoices();
}  // namespace PriorityClass

const std::vector<LeadChoice>& LeadFormSpecialties();
