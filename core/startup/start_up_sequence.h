#pragma once

#include <QCoro/QCoroTask>

class LocalStore;

// The ordered start-up steps, each awaited before the next. A failure of a step from the version up to the
// service registry is reported through reportError and start-up goes on with the next step, so the UI always
// starts; the error hooks are installed last.
QCoro::Task<void> runStartUpSequence();

// The steps, in their order.
// Makes sure the application object exists; a second call is harmless.
void initToolkitBinding();
// Sets appVersionText from the host program's product version and logs it.
QCoro::Task<void> loadAppVersion();
// Initialises the store, registers the queue's record adapters (unless registered) and opens "sync_queue"
// without a cipher (unless open). The background entry runs it too.
QCoro::Task<void> initLocalStoreAdapters(LocalStore& store);
// Orientation and system overlay style: neither has a visible effect on the desktop.
QCoro::Task<void> configureSystemUi();
QCoro::Task<void> openLocalStoreSafely();
QCoro::Task<void> restoreSessionCache();
QCoro::Task<void> registerServicesSafely();
