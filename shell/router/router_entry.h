#pragma once

class AppRouter;

// The app's one router, made on first read from the app's route table, starting at "/splash"; kept for the run.
AppRouter& routerEntry();

// Makes the app's router the content of RootApp. Runs by itself when app.so loads; tests that build a RootApp
// from the static libraries call it first.
void installRouterAsRootContent();
