/*
 * Turns each new lead list into the smallest model change that describes it: an in-place update,
 * an append or a full reset. Row numbers below the lead count map straight to m_leads, and the
 * spinner, when shown, is the row right after them.
 */
#include "features/marketing/ui/lead_list_model.h"

void LeadListModel::setContent(const QList<Lead>& leads, bool loadingMore) {
    const qsizetype held = m_leads.size();
    // Ids are compared position by position, so a reordered list counts as new. The size test
    // comes first because std::equal reads as many items from leads as are held.
    const bool continues = leads.size() >= held && held > 0 &&
                           std::equal(m_leads.cbegin(), m_leads.cend(), leads.cbegin(),
                                      [](const Lead& a, const Lead& b) { return a.id == b.id; });
    if (leads.size() == held && continues) {
        // The same rows; a stage or score may have changed in place.
        m_leads = leads;
        if (held > 0) emit dataChanged(index(0), index(static_cast<int>(held) - 1));
        setSpinner(loadingMore);
        return;
    }
    if (continues) {
        // The spinner goes first so the new leads land at the end. With 20 held and 40 given, row
        // 20 is removed, rows 20 to 39 are inserted, and the spinner returns as row 40 if loading
        // continues.
        setSpinner(false);
        beginInsertRows({}, static_cast<int>(held), static_cast<int>(leads.size()) - 1);
        m_leads = leads;
        endInsertRows();
        setSpinner(loadingMore);
        return;
    }
    beginResetModel();
    m_leads = leads;
    m_loadingMore = loadingMore;
    endResetModel();
}

void LeadListModel::setSpinner(bool shown) {
    if (shown == m_loadingMore) return;
    const int row = static_cast<int>(m_leads.size());
    if (shown) {
        beginInsertRows({}, row, row);
        // rowCount depends on this flag, so it changes between the begin and end calls.
        m_loadingMore = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        m_loadingMore = false;
        endRemoveRows();
    }
}

int LeadListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(m_leads.size()) + (m_loadingMore ? 1 : 0);
}

QVariant LeadListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == SpinnerRole) return isSpinnerRow(index.row());
    const Lead* lead = leadAt(index.row());
    if (!lead) return {};
    switch (role) {
        case Qt::DisplayRole:
            return lead->facilityName.isEmpty() ? lead->phyName : lead->facilityName;
        case LeadIdRole:
            return lead->id;
        case StageRole:
            return lead->pipelineStage;
        default:
            return {};
    }
}

const Lead* LeadListModel::leadAt(int row) const {
    if (row < 0 || row >= m_leads.size()) return nullptr;
    return &m_leads[row];
}
