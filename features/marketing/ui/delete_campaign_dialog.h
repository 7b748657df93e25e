#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The content of the "Delete Campaign?" dialog (English only, as the dossier). "Cancel" closes the dialog;
// "DELETE" emits confirmed and leaves the closing to the dossier.
class DeleteCampaignDialog : public QWidget {
    Q_OBJECT
public:
    explicit DeleteCampaignDialog(QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    QString titleText() const;
    QString bodyText() const;

signals:
    void confirmed();

private:
    QLabel* m_title;
    QLabel* m_body;
    QPushButton* m_cancel;
    QPushButton* m_delete;
};
