#pragma once

class QWidget;

// Keeps the window's message bars off control (a form's Submit or Save at the foot of the window): a bar that
// would cover it while it is on screen stands just above it instead, so the refusal a bar speaks of never hides
// the button it refers to. Follows the bars as they come, and the control as it moves.
//   keepMessagesClearOf(m_submit);
void keepMessagesClearOf(QWidget* control);
