// An application library that loads but offers no entry: the engine must refuse it with its own report.
extern "C" __attribute__((visibility("default"))) int notTheApplicationsEntry() { return 0; }
