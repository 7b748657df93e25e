#include "features/marketing/ui/campaign_list_model.h"

CampaignListModel::CampaignListModel(QObject* parent) : QAbstractListModel(parent) {}

void CampaignListModel::setCampaigns(const QList<Campaign>& campaigns) {
    // Every publish repeats the list; a reset only when it really changed keeps the scroll and the hover.
    if (campaigns == m_campaigns) return;
    beginResetModel();
    m_campaigns = campaigns;
    endResetModel();
}

int CampaignListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_campaigns.size());
}

QVariant CampaignListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_campaigns.size()) return {};
    const Campaign& campaign = m_campaigns.at(index.row());
    if (role == Qt::DisplayRole) return campaign.name;
    if (role == Qt::UserRole) return campaign.id;
    return {};
}
