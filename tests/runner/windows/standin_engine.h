#pragma once

// Controls of the recording stand-in of the engine library, for the runner's tests. The stand-in writes one line
// per event to its in-memory record and, when KESTREL_STANDIN_LOG names a file, appends it there too.
// Environment: KESTREL_STANDIN_FAIL_VIEW=1 makes view controllers fail; KESTREL_STANDIN_CLOSE_AFTER_FIRST_FRAME=1
// closes the host's window right after the first frame; KESTREL_STANDIN_DPI sets every monitor's DPI.

#include "platform/engine/kestrel_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

KESTREL_ENGINE_API void kestrelStandinRecord(const char* event);
// Every event since the last reset, one per line.
KESTREL_ENGINE_API const char* kestrelStandinEvents(void);
KESTREL_ENGINE_API void kestrelStandinReset(void);
KESTREL_ENGINE_API void kestrelStandinSetDpi(unsigned int dpi);
// From now on the engine reports `message` as handled, with `result`.
KESTREL_ENGINE_API void kestrelStandinClaimMessage(UINT message, LRESULT result);
KESTREL_ENGINE_API void kestrelStandinSetFailView(bool fail);

#ifdef __cplusplus
}
#endif
