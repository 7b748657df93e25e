#pragma once

#include <QString>

#include <vector>

// The values the outreach screens offer and send, each with its English and Arabic label.
struct OutreachOption {
    QString value;
    QString english;
    QString arabic;
};

// Role filter: "" for all roles, then the user role codes.
const std::vector<OutreachOption>& outreachRoleOptions();
// OutreachTimeframe: "all" is a real value and is sent.
const std::vector<OutreachOption>& outreachTimeframeOptions();
// AccountStatusFilter: "" for all.
const std::vector<OutreachOption>& accountStatusOptions();
// PriorityClass, as the bulk sheet labels it and as the single conversion sheet does.
const std::vector<OutreachOption>& bulkPriorityClassOptions();
const std::vector<OutreachOption>& convertPriorityClassOptions();
// OutreachOutcome, in the order offered.
const std::vector<OutreachOption>& outreachOutcomeOptions();
// WhatsAppTemplateKind, in the order offered.
const std::vector<OutreachOption>& whatsAppTemplateOptions();
// InteractionChannel of a strategy note.
const std::vector<OutreachOption>& interactionChannelOptions();
