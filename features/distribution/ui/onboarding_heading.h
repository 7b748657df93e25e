#pragma once

class QLabel;
class QVBoxLayout;

// A numbered section heading of the forms with its divider under it; the caller sets the text.
QLabel* addOnboardingHeading(QVBoxLayout* layout, bool divider = true);
