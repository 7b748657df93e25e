/*
 * Builds the visit form and runs its two coroutines, one that takes a photo and one that sends the
 * report. A photo goes from the picker through compression into a temporary file that m_photoPath
 * names, and submit reads it together with the notes and the signature. submit checks the notes,
 * locks the form, waits for the position, hands everything to the controller and then reports the
 * outcome. Either coroutine can outlive the page, so after a wait they go through a QPointer
 * before touching members. m_submitting is the shared lock: it stops a second submission and keeps
 * the photo from changing under a running one.
 */
#include "features/marketing/ui/visit_report_screen.h"
#include "features/marketing/ui/back_bar_column.h"

#include "core/l10n/bilingual.h"
#include "core/platform/image_compressor.h"
#include "core/platform/image_picker.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/field_icons.h"
#include "features/marketing/ui/field_position.h"
#include "features/marketing/ui/proof_photo_box.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/form_field.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/message_clearance.h"
#include "shell/ui/signature_pad.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor visitReportGreen(0x16, 0xC6, 0x0C);
const QColor visitReportRed(0xD6, 0x3B, 0x3B);
const QColor kClearRed(0xC6, 0x28, 0x28);

}  // namespace

// A null controller falls back to the shared workspace entry, and an empty facility name to a
// generic one, so the title never ends in a bare colon. buildLayout has to run before retranslate,
// which writes into the labels it creates.
VisitReportScreen::VisitReportScreen(QString leadId, QString facilityName,
                                     std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent)
    : Page(parent),
      m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()),
      m_leadId(std::move(leadId)),
      m_facilityName(facilityName.isEmpty() ? QStringLiteral("Facility / Doctor") : std::move(facilityName)) {
    setObjectName(QStringLiteral("VisitReportScreen"));
    buildLayout();
    retranslate();
    new LeaveGuard(this, [this] { return !m_locating; });
}

VisitReportScreen::~VisitReportScreen() {
    // A photo never handed to the queue is nobody's to keep. While a submission runs, it decides.
    if (m_photoPath && !m_submitting) QFile::remove(*m_photoPath);
}

// Hands the label back through title, a reference to the caller's member pointer, and leaves it
// without text. retranslate fills it, so a heading added here also needs a line there.
QWidget* VisitReportScreen::sectionHeading(QLabel*& title, const QString& icon) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 4);
    layout->setSpacing(10);
    auto* tile = new QLabel(row);
    tile->setFixedSize(32, 32);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(fieldIconPixmap(icon, 18, appTheme().colors.primary));
    tile->setStyleSheet(QStringLiteral("background: rgba(0,136,254,0.1); border-radius: 8px;"));
    layout->addWidget(tile);
    title = new QLabel(row);
    title->setFont(appFont(13, 800));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: #37474F;"));
    layout->addWidget(title, 1);
    return row;
}

// Creates the widgets without their translated texts, which retranslate supplies. Widgets made
// without a parent get one when their layout is installed on content or when they are added to it.
void VisitReportScreen::buildLayout() {
    const BackBarColumn frame = backBarColumn(this);
    QVBoxLayout* outer = frame.outer;
    m_bar = frame.bar;

    QScrollArea* scroll = verticalScrollArea(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 32);
    column->setSpacing(10);

    column->addWidget(sectionHeading(m_notesTitle, QStringLiteral("notes")));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("VisitNotes"));
    const int lineHeight = m_notes->fontMetrics().lineSpacing();
    // Room for eight lines plus 24 pixels for the frame and margins: a line spacing of 17 gives 17
    // * 8 + 24 = 160.
    m_notes->setFixedHeight(lineHeight * 8 + 24);
    m_notesField = new FormField(m_notes);
    column->addWidget(m_notesField);

    column->addSpacing(8);
    column->addWidget(sectionHeading(m_photoTitle, QStringLiteral("photo")));
    m_photo = new ProofPhotoBox;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The coroutine therefore has to catch its own errors, as no caller awaits it.
    connect(m_photo, &ProofPhotoBox::tapped, this, [this] { takePhoto(); });
    connect(m_photo, &ProofPhotoBox::removeClicked, this, [this] { setPhoto(std::nullopt); });
    column->addWidget(m_photo);

    column->addSpacing(8);
    column->addWidget(sectionHeading(m_signatureTitle, QStringLiteral("signature")));
    m_pad = new SignaturePad;
    m_pad->setFixedHeight(kSignatureHeight);
    column->addWidget(m_pad);
    auto* padRow = new QHBoxLayout;
    m_clear = new QPushButton;
    m_clear->setObjectName(QStringLiteral("SignatureClear"));
    m_clear->setFlat(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    // Its own ground, so that the theme's filled button colour never shows behind the red text, and a deeper red
    // than the failure bars' so that it reads at 4.5:1 or better on the page.
    m_clear->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; font-weight: 700;"
                                          " border: none; border-radius: 8px; padding: 6px 10px; }"
                                          "QPushButton:hover, QPushButton:pressed { background: %2; }"
                                          "QPushButton:disabled { color: #9E9E9E; }")
                               .arg(kClearRed.name(), withOpacity(kClearRed, 0.08).name(QColor::HexArgb)));
    connect(m_clear, &QPushButton::clicked, m_pad, &SignaturePad::clear);
    padRow->addWidget(m_clear);
    m_acknowledge = new QLabel;
    m_acknowledge->setWordWrap(true);
    m_acknowledge->setStyleSheet(QStringLiteral("color: #616161;"));
    padRow->addWidget(m_acknowledge, 1);
    column->addLayout(padRow);

    column->addSpacing(16);
    m_submit = new QPushButton;
    m_submit->setObjectName(QStringLiteral("SubmitVisitReport"));
    m_submit->setFixedHeight(kSubmitHeight);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; }"
                                           "QPushButton:disabled { background: %2; }")
                                .arg(visitReportGreen.name(), visitReportGreen.lighter(130).name()));
    // The button carries its own row of child widgets instead of its built-in icon and text, so
    // that setSubmitting can swap the still icon for the animation. The stretches on both sides
    // keep the group centred.
    auto* inside = new QHBoxLayout(m_submit);
    inside->setContentsMargins(16, 0, 16, 0);
    inside->setSpacing(10);
    inside->addStretch(1);
    m_submitIcon = new QLabel(m_submit);
    m_submitIcon->setPixmap(fieldIconPixmap(QStringLiteral("satellite"), 22, Qt::white));
    inside->addWidget(m_submitIcon);
    m_searching = new LottieView(QStringLiteral("animations/satellite_searching.json"), 36, m_submit);
    m_searching->hide();
    inside->addWidget(m_searching);
    m_submitLabel = new QLabel(m_submit);
    m_submitLabel->setObjectName(QStringLiteral("SubmitVisitLabel"));
    m_submitLabel->setFont(appFont(15, 800));
    m_submitLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    inside->addWidget(m_submitLabel);
    inside->addStretch(1);
    // Presses on the icon, the animation or the text have to reach the button beneath them.
    for (QWidget* child : {static_cast<QWidget*>(m_submitIcon), static_cast<QWidget*>(m_searching),
                           static_cast<QWidget*>(m_submitLabel)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    // The red bar of a refusal stands above the button it speaks of.
    keepMessagesClearOf(m_submit);
    column->addWidget(m_submit);
    column->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

QString VisitReportScreen::title() const { return tr2("Visit", "زيارة") + QStringLiteral(": ") + m_facilityName; }

// Also runs from setSubmitting, not only for a language change, so each text has to follow from
// the current state and nothing may be reset here.
void VisitReportScreen::retranslate() {
    m_bar->setTitle(title());
    m_notesTitle->setText(tr2("Clinical Discussion & Objections", "النقاش السريري والملاحظات").toUpper());
    m_photoTitle->setText(tr2("Geographic / Clinic Photo Proof", "الإثبات الجغرافي / صورة العيادة").toUpper());
    m_signatureTitle->setText(tr2("Doctor Signature (For Samples)", "توقيع الطبيب (للعينات)").toUpper());
    m_notes->setPlaceholderText(QStringLiteral("Enter specific objections, sample drop-offs, or commitments made..."));
    // The error is only reworded when one is already showing; setting it regardless would mark an
    // untouched field as refused.
    if (!m_notesField->error().isEmpty()) m_notesField->setError(tr2("Required", "هذا الحقل مطلوب"));
    m_photo->setPrompt(tr2("Tap to snap photo", "اضغط لالتقاط صورة"));
    m_clear->setText(tr2("Clear", "مسح"));
    m_acknowledge->setText(tr2("I acknowledge receipt of samples.", "أقر باستلام العينات الطبية."));
    m_submitLabel->setText(m_submitting ? tr2("Acquiring Satellites...", "جاري تحديد الموقع...")
                                        : tr2("SUBMIT VISIT REPORT", "إرسال تقرير الزيارة").toUpper());
}

// Locks or unlocks the whole form. The flag is set first because retranslate, called last, picks
// the button's text from it.
void VisitReportScreen::setSubmitting(bool submitting) {
    m_submitting = submitting;
    m_submit->setEnabled(!submitting);
    m_submitIcon->setVisible(!submitting);
    m_searching->setVisible(submitting);
    m_photo->setCursor(submitting ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_photo->removeButton()->setEnabled(!submitting);
    // The signature is taken as the submission starts; a stroke drawn later would not travel with it.
    m_pad->setEnabled(!submitting);
    m_clear->setEnabled(!submitting);
    retranslate();
}

// Takes over the file at path, or drops the current one when path is empty. Nothing changes during
// a submission, because submit holds the same path and may still be handing that file over.
void VisitReportScreen::setPhoto(std::optional<QString> path) {
    if (m_submitting) return;
    // Removed or replaced: the old copy was only ever ours.
    if (m_photoPath && m_photoPath != path) QFile::remove(*m_photoPath);
    m_photoPath = std::move(path);
    if (m_photoPath)
        m_photo->setPhoto(*m_photoPath);
    else
        m_photo->clearPhoto();
}

// m_picking keeps a second tap from opening another picker while the first is still waiting. A
// cancelled pick returns no value and leaves the present photo as it was.
QCoro::Task<void> VisitReportScreen::takePhoto() {
    if (m_submitting || m_picking) co_return;
    m_picking = true;
    QPointer<VisitReportScreen> self(this);
    std::optional<QString> failure;
    try {
        // The local shared pointer keeps the picker alive while the coroutine is suspended in
        // pickImage.
        std::shared_ptr<ImagePicker> picker = ImagePicker::installed();
        if (!picker) throw ImagePickerError("No camera is available.");
        const std::optional<QString> picked = co_await picker->pickImage(ImageSource::camera, {.preferRearCamera = true, .quality = 80});
        if (picked) {
            // The time in milliseconds gives a new shot another name than the attached one. The
            // new file is written while the old one still exists, and setPhoto then removes the
            // old one by its path.
            const QString target = QDir::tempPath() + QStringLiteral("/") +
                                   QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                   QStringLiteral("_compressed.jpg");
            const std::optional<QString> made = co_await compressImageToJpeg(*picked, target);
            if (!made) throw ImagePickerError("The picture could not be read.");
            // Two waits have passed, so the page may be gone or a submission may have started. In
            // both cases setPhoto cannot take the copy, and the file is deleted here.
            if (!self || self->m_submitting) {
                QFile::remove(*made);
            } else {
                setPhoto(*made);
            }
        }
    } catch (const std::exception& error) {
        // The text is only stored here, since the page has to be checked before a bar can be shown
        // on it.
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    // Members may be touched only after this check. Both handlers lead here, so m_picking is also
    // lowered after a failure.
    if (!self) co_return;
    m_picking = false;
    if (failure) SnackBar::showError(this, QStringLiteral("Camera Error: ") + *failure);
}

// Everything up to the first co_await runs at once on the click, so the form is locked before
// another tap can arrive. Failures of the position or the controller are gathered in failure and
// told in one place at the end.
QCoro::Task<void> VisitReportScreen::submit() {
    if (m_submitting) co_return;
    // Trimmed before the check, so notes made only of spaces or line breaks count as empty.
    const QString notes = m_notes->toPlainText().trimmed();
    if (notes.isEmpty()) {
        m_notesField->setError(tr2("Required", "هذا الحقل مطلوب"));
        revealFirstRefused(this);
        co_return;
    }
    m_notesField->setError({});
    setSubmitting(true);

    QPointer<VisitReportScreen> self(this);
    // The controller and the lead id are copied into the coroutine, because the members go away
    // with the page while the submission runs on.
    const std::shared_ptr<MarketingWorkspaceController> controller = m_controller;
    const QString leadId = m_leadId;
    std::optional<QString> failure;
    Outcome outcome;
    bool queued = false;
    // The confirmation reaches the user also when the page has been left meanwhile, and nobody once the account
    // has signed out: a report of an account that left is not queued at all.
    const OutcomeAnchor anchor(this);
    // The pages beneath leave the workspace's texts of this check-in to this page, until it has told them.
    OwnedOperation claimed;
    // Everything the report carries is taken now: from here on only the snack bar and the closing need the page.
    const std::optional<QString> photo = m_photoPath;
    // Stays empty when nothing was drawn or the PNG came out empty, so the controller can tell a
    // missing signature from a drawn one. Otherwise it is a data URL, whose base64 part takes 4
    // characters for every 3 bytes: 3000 bytes become 4000.
    std::optional<QString> signature;
    if (m_pad->hasStrokes()) {
        const QByteArray png = m_pad->toPng();
        if (!png.isEmpty()) signature = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
    try {
        m_locating = true;
        GeoPosition position;
        // The inner try lowers m_locating on failure too, then passes the error on to the outer
        // handlers. Otherwise the guard would go on holding the user on a page that has stopped
        // searching.
        try {
            position = co_await requireFieldPosition();
        } catch (...) {
            if (self) m_locating = false;
            throw;
        }
        if (self) m_locating = false;
        if (anchor.sessionHolds()) {
            // claimed is declared outside the try block so that the claim lasts until this
            // coroutine returns, after the outcome has been shown.
            claimed = claimOutcome(controller.get());
            outcome = co_await controller->submitVisitCheckIn(leadId, notes, positionText(position), photo,
                                                              std::move(signature));
            queued = outcome.ok;
            if (!queued) failure = outcome.message;
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    // The queue keeps its own copy of the photo; a screen closed meanwhile left the file to us.
    if (photo && (queued || !self)) QFile::remove(*photo);
    if (!anchor.sessionHolds()) co_return;
    if (self) {
        // The file was deleted just above, so the page must no longer name it. After a failure the
        // path and the notes stay for another try.
        if (queued) m_photoPath.reset();
        setSubmitting(false);
    }
    if (failure) {
        // The error may have no text fit to show, and the general sentence then takes its place.
        const QString shown = shownErrorText(*failure);
        showOutcome(anchor, Outcome::failure(shown.isEmpty() ? tr2("The visit was not logged.", "لم يتم تسجيل الزيارة.")
                                                             : shown));
        co_return;
    }
    // The bars live in the window, so they stay on screen after this page has closed; the reloads run on behind
    // and their failure comes after the confirmation that the visit is stored.
    Outcome told = outcome;
    told.message = tr2("Visit Logged & GPS Snapped!", "تم تسجيل الزيارة والتقاط الموقع بنجاح!");
    if (SnackBar* done = showOutcome(anchor, told))
        done->setLeadingIcon(fieldIconPixmap(QStringLiteral("check_circle"), 22, Qt::white));
    // The confirmation above is shown with or without the page; only closing needs it.
    if (!self) co_return;
    if (AppRouter* router = AppRouter::of(self)) router->closePage(self);
}

// The id comes from the path and the facility name from the extra data of the navigation, with the
// constructor's generic name as the default.
TRELLON_ROUTE("/marketing/visit/:id", [](const RouteArgs& args) {
    return new VisitReportScreen(args.param(QStringLiteral("id")), args.extraText(QStringLiteral("Facility / Doctor")));
});
