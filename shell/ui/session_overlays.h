#pragma once

// What a session had open goes with it. Ends every overlay of the kit (drawers, sheets, dialogs: each is known
// from the moment it is made, wherever it is anchored) and every window the app opened over its own (menus,
// drop-down lists, tool tips, dialog windows such as the file chooser). A sheet or dialog ends with no result,
// as when dismissed; each is off at once, so nothing pressed before its deferred delete gets through. The
// windows that hold the app stay.
void closeSessionOverlays();
