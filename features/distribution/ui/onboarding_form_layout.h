#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The forms' one scrolling column, at most 860 px wide and centred; the caller fills the layout it gives back.
QVBoxLayout* addOnboardingColumn(QVBoxLayout* page, QScrollArea** area = nullptr);
// Two widgets side by side, 12 px apart, sharing the width.
QWidget* onboardingPair(QWidget* start, QWidget* end);
