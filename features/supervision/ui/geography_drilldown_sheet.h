#pragma once

#include "features/supervision/ui/drilldown_sheet_frame.h"

class BottomSheet;
class CardButtons;
class QListView;
class TenantFacilityDelegate;
class TenantFacilityModel;

// The facilities of one governorate bucket of the command matrix.
class GeographyDrilldownSheet : public DrilldownSheetFrame {
    Q_OBJECT
  public:
    GeographyDrilldownSheet(QString title, QString key, QWidget* anchor = nullptr, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    CardButtons* cardButtons() const { return m_buttons; }
    TenantFacilityModel* model() const { return m_model; }
    TenantFacilityDelegate* delegate() const { return m_delegate; }

    void whatsAppFacility(int row);
    // The lead behind the facility, or a note that it registered directly.
    void openFacility(int row);

  protected:
    void startLoad() override;
    void showOwnState(const SupervisorDrilldownState& state) override;

  private:
    QString m_key;
    QListView* m_list = nullptr;
    CardButtons* m_buttons = nullptr;
    TenantFacilityModel* m_model = nullptr;
    TenantFacilityDelegate* m_delegate = nullptr;
};

BottomSheet* showGeographyDrilldownSheet(QWidget* anchor, const QString& title, const QString& key);
