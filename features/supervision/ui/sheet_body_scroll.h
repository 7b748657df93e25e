#pragma once

class QWidget;

// Fills sheet with a frameless scroll area holding body, which scrolls up and down only: the sheets whose
// forms may be taller than the screen keep their fields and button reachable that way.
void fillSheetWithScrolledBody(QWidget* sheet, QWidget* body);
