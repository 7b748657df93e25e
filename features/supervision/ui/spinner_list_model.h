#pragma once

#include <QAbstractListModel>

// A list model that, while its next page loads, has one more row after its items for the spinner.
class SpinnerListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

  protected:
    // Inserts or removes the spinner row at row, the one after the last item; nothing when it already is so.
    void setSpinnerRow(bool shown, int row);

    bool m_spinner = false;
};
