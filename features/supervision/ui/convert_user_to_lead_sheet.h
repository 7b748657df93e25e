/*
 * Declares the form that makes a lead of one user: it holds the controller and its own copy of the
 * user, offers its controls through accessors, and keeps the action itself private behind the
 * confirm button.
 */
#pragma once

#include "core/models/campaign.h"
#include "features/supervision/data/follow_up_user.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class UsersOutreachController;

// Turns one user into a target lead of a campaign (when campaigns are loaded) and priority class.
class ConvertUserToLeadSheet : public QWidget {
    Q_OBJECT
  public:
    ConvertUserToLeadSheet(std::shared_ptr<UsersOutreachController> controller, FollowUpUser user,
                           QList<Campaign> campaigns, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* detailLine() const { return m_detail; }
    QComboBox* campaignMenu() const { return m_campaign; }
    QComboBox* priorityMenu() const { return m_priority; }
    QPushButton* confirmButton() const { return m_confirm; }

  private:
    void confirm();

    std::shared_ptr<UsersOutreachController> m_controller;
    FollowUpUser m_user;
    QLabel* m_title;
    QLabel* m_detail;
    // May stay null when the form has no campaign menu, so callers of campaignMenu() must check
    // it.
    QComboBox* m_campaign = nullptr;
    QComboBox* m_priority;
    QPushButton* m_confirm;
};
