#pragma once

#include <QWidget>

// Stands at a location of the app whose page this version does not include, so that the location still opens
// inside its frame (and the shell's navigation and sign-out stay in reach) instead of looping through the splash.
class UnavailablePage : public QWidget {
    Q_OBJECT
public:
    explicit UnavailablePage(QWidget* parent = nullptr);
};
