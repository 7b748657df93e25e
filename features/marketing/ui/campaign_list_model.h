#pragma once

#include "core/models/campaign.h"

#include <QAbstractListModel>
#include <QList>

// The campaigns of the workspace, one row each, in the workspace's order.
class CampaignListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CampaignListModel(QObject* parent = nullptr);

    void setCampaigns(const QList<Campaign>& campaigns);
    const QList<Campaign>& campaigns() const { return m_campaigns; }
    const Campaign& campaignAt(int row) const { return m_campaigns.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the name; UserRole: the id.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Campaign> m_campaigns;
};
