#pragma once

#include "core/models/campaign.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class UsersOutreachController;

// Turns the selected users into target leads of one campaign (when campaigns are loaded) and priority class.
// The count and campaigns are taken once, when the sheet opens.
class BulkLeadConversionSheet : public QWidget {
    Q_OBJECT
  public:
    BulkLeadConversionSheet(std::shared_ptr<UsersOutreachController> controller, qsizetype count,
                            QList<Campaign> campaigns, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    // Null when no campaign list was loaded.
    QComboBox* campaignMenu() const { return m_campaign; }
    QComboBox* priorityMenu() const { return m_priority; }
    QPushButton* confirmButton() const { return m_confirm; }

    std::optional<qint64> chosenCampaign() const;
    QString chosenClass() const;

  private:
    void confirm();

    std::shared_ptr<UsersOutreachController> m_controller;
    QLabel* m_title;
    QComboBox* m_campaign = nullptr;
    QComboBox* m_priority;
    QPushButton* m_confirm;
};
