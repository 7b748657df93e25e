/*
 * Picks one board column's leads by passing each stage through boardColumnOf; dynamic filtering
 * lets a dataChanged from LeadListModel::setContent move a lead between columns.
 */
#include "features/marketing/ui/lead_stage_filter.h"

#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/pipeline_stage.h"

LeadStageFilter::LeadStageFilter(QString stageKey, LeadListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_key(std::move(stageKey)), m_leads(source) {
    setSourceModel(source);
    setDynamicSortFilter(true);
}

bool LeadStageFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const Lead* lead = m_leads->leadAt(sourceRow);
    return lead && boardColumnOf(lead->pipelineStage) == m_key;
}
