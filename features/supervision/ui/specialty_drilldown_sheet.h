#pragma once

#include "features/supervision/ui/drilldown_sheet_frame.h"

class BottomSheet;
class CardButtons;
class DoctorPortfolioDelegate;
class DoctorPortfolioModel;
class QListView;

// The doctors of one specialty bucket of the command matrix with their clinical output.
class SpecialtyDrilldownSheet : public DrilldownSheetFrame {
    Q_OBJECT
  public:
    SpecialtyDrilldownSheet(QString key, QString title, QWidget* anchor = nullptr, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    CardButtons* cardButtons() const { return m_buttons; }
    DoctorPortfolioModel* model() const { return m_model; }
    DoctorPortfolioDelegate* delegate() const { return m_delegate; }

    // The card controls: the doctor's chat with the Arabic greeting, and the lead behind the doctor.
    void whatsAppDoctor(int row);
    void openDossier(int row);

  protected:
    void startLoad() override;
    void showOwnState(const SupervisorDrilldownState& state) override;

  private:
    QString m_key;
    QListView* m_list = nullptr;
    CardButtons* m_buttons = nullptr;
    DoctorPortfolioModel* m_model = nullptr;
    DoctorPortfolioDelegate* m_delegate = nullptr;
};

// Opens the sheet over anchor's window as an 88 % high bottom sheet; returns at once.
BottomSheet* showSpecialtyDrilldownSheet(QWidget* anchor, const QString& key, const QString& title);
