#pragma once

#include "shell/ui/modal_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;

// Re-cuts one agent's commission. "Save Changes" takes a number from 0 to 100, hands it on and closes; anything
// else shows "Invalid cut percentage." and keeps the dialog open. A cut the screen cannot send now (another
// change of the same agent still runs) is refused with a word and the dialog stays with the typed value.
class AdjustCutDialog : public ModalDialog {
    Q_OBJECT
public:
    // Answers whether the cut went out.
    using OnSave = std::function<bool(qint64 agentId, double cut)>;

    static AdjustCutDialog* open(QWidget* anchor, qint64 agentId, const QString& agentName, double currentCut, OnSave onSave);

    // The cut a text stands for, when it is one the dialog accepts.
    static std::optional<double> acceptedCut(const QString& text);

    QLineEdit* field() const { return m_field; }
    void save();

private:
    AdjustCutDialog(QWidget* anchor, qint64 agentId, QString agentName, double currentCut, OnSave onSave);
    void retranslate();

    qint64 m_agentId;
    QString m_agentName;
    OnSave m_onSave;
    class QLabel* m_agentLine;
    class QLabel* m_fieldLabel;
    QLineEdit* m_field;
    class QPushButton* m_cancel;
    class QPushButton* m_save;
};
