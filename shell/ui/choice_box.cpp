/*
 * Brings a refilled combo box and its stored id back into agreement, changing both when the id is
 * gone.
 */
#include "shell/ui/choice_box.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

void showChosenId(QComboBox* box, std::optional<qint64>& chosen) {
    // Keeps handlers of the box's change signals from running during the restore.
    const QSignalBlocker block(box);
    int index = chosen ? box->findData(QVariant::fromValue<qint64>(*chosen)) : -1;
    if (index < 0) {
        chosen.reset();
        // The entry standing for no choice carries no data.
        index = -1;
        for (int i = 0; i < box->count(); ++i) {
            if (!box->itemData(i).isValid()) {
                index = i;
                break;
            }
        }
    }
    box->setCurrentIndex(index);
}
