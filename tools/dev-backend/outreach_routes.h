#pragma once

class DevBackend;

// The new users outreach centre and the dossiers: 300 recently registered platform users of six roles (some
// suspended, Arabic and Latin names) paged and filtered with their KPI figures, conversions that add target
// leads to the marketing pipeline, outreach logs, WhatsApp previews of four templates, user dossiers with their
// strategy threads and the notes posted to them, and the dossier of every visit logged in the pipeline.
void registerOutreachRoutes(DevBackend& backend);
