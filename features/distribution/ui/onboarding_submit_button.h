#pragma once

#include <QPushButton>

class ProgressRing;

// The forms' full-width, 60 px submit button: icon and label, or only a white progress ring while its request
// runs, when it is also disabled.
class OnboardingSubmitButton : public QPushButton {
    Q_OBJECT
public:
    OnboardingSubmitButton(QString icon, QColor fill, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QString m_icon;
    QString m_label;
    bool m_busy = false;
    ProgressRing* m_ring;
};
