#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class FormField;
class LottieView;
class MarketingWorkspaceController;
class PrimaryAppBar;
class ProofPhotoBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SignaturePad;

// The report that closes a field visit at "/marketing/visit/:id": notes, a proof photo, the doctor's signature
// and the GPS position at the moment of sending. Nothing loads on opening; the report always goes to the offline
// queue, and the screen closes once the queue holds it.
class VisitReportScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kSignatureHeight = 200;
    static constexpr int kSubmitHeight = 60;

    VisitReportScreen(QString leadId, QString facilityName,
                      std::shared_ptr<MarketingWorkspaceController> controller = {}, QWidget* parent = nullptr);
    ~VisitReportScreen() override;

    // Asks for a camera photo and attaches its compressed copy; does nothing while submitting.
    QCoro::Task<void> takePhoto();
    // Validates, takes the position and queues the check-in; does nothing while submitting.
    QCoro::Task<void> submit();

    QString leadId() const { return m_leadId; }
    QString title() const;
    bool isSubmitting() const { return m_submitting; }
    std::optional<QString> photoPath() const { return m_photoPath; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    FormField* notesField() const { return m_notesField; }
    ProofPhotoBox* photoBox() const { return m_photo; }
    SignaturePad* signaturePad() const { return m_pad; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* submitButton() const { return m_submit; }
    QLabel* submitLabel() const { return m_submitLabel; }
    LottieView* searchingAnimation() const { return m_searching; }

protected:
    void retranslate() override;

private:
    void buildLayout();
    QWidget* sectionHeading(QLabel*& title, const QString& icon);
    void setSubmitting(bool submitting);
    void setPhoto(std::optional<QString> path);

    std::shared_ptr<MarketingWorkspaceController> m_controller;
    QString m_leadId;
    QString m_facilityName;
    bool m_submitting = false;
    bool m_picking = false;
    // While the position is read, leaving would drop a report nobody was told about; once it is known, the report
    // goes to the queue whatever happens to the page.
    bool m_locating = false;
    // The compressed copy in the temporary folder; ours to delete until the queue holds its own copy.
    std::optional<QString> m_photoPath;

    PrimaryAppBar* m_bar = nullptr;
    QLabel* m_notesTitle = nullptr;
    QLabel* m_photoTitle = nullptr;
    QLabel* m_signatureTitle = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    FormField* m_notesField = nullptr;
    ProofPhotoBox* m_photo = nullptr;
    SignaturePad* m_pad = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_acknowledge = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_submitIcon = nullptr;
    QLabel* m_submitLabel = nullptr;
    LottieView* m_searching = nullptr;
};
