#pragma once

#include <QObject>

// The signal side of a partner dashboard controller (the controllers themselves are templates, which moc
// cannot read).
class PartnerDashboardNotifier : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    // The state was replaced; read the controller's state() for the new one.
    void stateChanged();
};
