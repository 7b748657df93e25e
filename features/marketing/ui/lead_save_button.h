#pragma once

#include <QIcon>
#include <QPushButton>

class ProgressRing;

// The full-width save button of the lead form and the Quick Add sheet: while busy it shows only a progress
// circle and takes no press.
class LeadSaveButton : public QPushButton {
    Q_OBJECT
  public:
    LeadSaveButton(QIcon icon, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QIcon m_icon;
    QString m_label;
    bool m_busy = false;
    ProgressRing* m_ring;
};
