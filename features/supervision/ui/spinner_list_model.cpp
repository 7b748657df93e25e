/*
 * Flips the spinner flag between the begin and end calls, where attached views expect the row
 * count to change.
 */
#include "features/supervision/ui/spinner_list_model.h"

void SpinnerListModel::setSpinnerRow(bool shown, int row) {
    if (shown == m_spinner) return;
    if (shown) {
        beginInsertRows({}, row, row);
        m_spinner = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        m_spinner = false;
        endRemoveRows();
    }
}
