/*
 * Shows one field visit as a single scrolled column, built from the dossier the controller holds
 * for the screen's own visit id. The route hands over an optional id; hasSubject() and
 * holdsDossier() tell whether there is a visit and whether its dossier has arrived, and
 * loadDossier() asks the controller for it. presentDossier() keeps a copy in m_shown and lets
 * buildPage() make the whole widget tree, which goes to the frame through setPage(). The copy
 * serves twice: an equal dossier causes no rebuild, and a change of language can rebuild the page
 * without a load.
 */
#include "features/supervision/ui/visit_dossier_screen.h"

#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/supervision/ui/dossier_screen_frame.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_routes.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/icons.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/network_image.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "name (Qty: quantity)", with the word null for a missing part.
QString visitDossierSampleText(const nlohmann::ordered_json& entry) {
    // An entry named "Pen" without a quantity reads "Pen (Qty: null)", so an incomplete sample
    // still gets its chip.
    const QString name = jsonio::optText(entry, "name").value_or(QStringLiteral("null"));
    const QString quantity = jsonio::optText(entry, "quantity").value_or(QStringLiteral("null"));
    return name + QStringLiteral(" (Qty: ") + quantity + QLatin1Char(')');
}

// Both prescription figures are made here, so they share the same fixed numbers and differ in
// value, label and colour alone.
QWidget* visitDossierFigure(qint64 value, const QString& label, const QColor& color, QWidget* parent) {
    return dossierFigure(value, label, color, 26, -1, parent);
}

}  // namespace

// The constructor takes an optional id, so a screen without a visit can exist; hasSubject() then
// answers false.
TRELLON_ROUTE("/marketing/visit-dossier/:visitId",
              [](const RouteArgs& a) { return new VisitDossierScreen(a.intParam(QStringLiteral("visitId"))); });

VisitDossierScreen::VisitDossierScreen(std::optional<qint64> visitId, QWidget* parent)
    : DossierScreenFrame(QStringLiteral("VisitDossier"), parent), m_visitId(visitId) {
    setObjectName(QStringLiteral("VisitDossierScreen"));
    // This has to wait for the constructor's body: m_visitId is set by then, and virtual calls
    // reach this class's overrides only after the base has been constructed.
    renderCurrent();
}

VisitDossierScreen::~VisitDossierScreen() = default;

void VisitDossierScreen::retranslate() {
    retranslateFrame(tr2("360° Field Visit Dossier", "ملف الزيارة الميدانية 360°"),
                     tr2("Visit record unavailable.", "سجل الزيارة غير متوفر."));
    // The labels get their texts once, while the page is built, so a new language needs a new
    // page. Before the first dossier there is only the frame's own text to change.
    if (m_shown) buildPage(*m_shown);
}

bool VisitDossierScreen::hasSubject() const { return m_visitId.has_value(); }

// The id is tested first, so an empty optional is not dereferenced. The look-up goes by this id,
// so a dossier held for another visit does not count.
bool VisitDossierScreen::holdsDossier(const DossierState& state) const {
    return m_visitId && state.visitDossierFor(*m_visitId);
}

// Reads the id without a test, so it may be called only while hasSubject() is true. It passes the
// controller's task on and does not await it itself.
QCoro::Task<void> VisitDossierScreen::loadDossier() { return controller()->loadVisitDossier(*m_visitId); }

// Call it only when holdsDossier() is true for the same state, because both the id and the
// look-up's result are dereferenced unchecked.
void VisitDossierScreen::presentDossier(const DossierState& state) {
    const FieldVisitDossier& visit = *state.visitDossierFor(*m_visitId);
    if (m_shown && *m_shown == visit) return;
    // A copy, not a reference into the state, so retranslate() can use it after the state has
    // changed.
    m_shown = visit;
    buildPage(visit);
}

// Builds everything anew on each call, from the state's dossier or from m_shown itself. It must
// therefore not change m_shown while it runs, since visit may refer to it.
void VisitDossierScreen::buildPage(const FieldVisitDossier& visit) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("VisitDossierPage"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 40);
    // The layout adds no gaps of its own; each one is an explicit addSpacing(). Those around the
    // optional sections stay when a section is left out: without samples and prescriptions, 24 +
    // 24 + 32 = 80 pixels lie between the proof row and the button.
    column->setSpacing(0);

    // Header card.
    auto* header = dossierBox(QStringLiteral("VisitDossierHeader"),
                                   QStringLiteral("background: white; border: 1px solid #E3E6EA; border-radius: 20px;"),
                                   content);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(18, 18, 18, 18);
    headerColumn->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    auto* title = dossierLabel(visit.title(), 20, 900, QStringLiteral("#0088FE"), header);
    title->setObjectName(QStringLiteral("VisitDossierTitle"));
    titleRow->addWidget(title, 1);
    // This one colour drives the badge's border, tint, icon and text, so the four cannot disagree
    // about the GPS check.
    const QColor badgeColor = visit.isGpsVerified ? material::green : material::orange;
    QColor badgeTint = badgeColor;
    // QColor::name() leaves the alpha out, so the tint enters the style sheet through
    // styleSheetRgba(), while the opaque border can use the plain name.
    badgeTint.setAlphaF(0.10);
    // The badge stays in English in both languages: a seal for a checked position, a struck pin for none.
    auto* badgeBox = dossierBox(QStringLiteral("VisitDossierGpsBadgeBox"),
                                QStringLiteral("background: %2; border: 1px solid %1; border-radius: 10px;")
                                    .arg(badgeColor.name(), styleSheetRgba(badgeTint)),
                                header);
    auto* badgeRow = new QHBoxLayout(badgeBox);
    badgeRow->setContentsMargins(8, 3, 10, 3);
    badgeRow->setSpacing(4);
    auto* badgeIcon = new QLabel(badgeBox);
    badgeIcon->setObjectName(QStringLiteral("VisitDossierGpsBadgeIcon"));
    badgeIcon->setPixmap(supervisionIconPixmap(visit.isGpsVerified ? QStringLiteral("verified") : QStringLiteral("location_off"),
                                               14, badgeColor));
    auto* badge = new QLabel(visit.isGpsVerified ? QStringLiteral("GPS Verified") : QStringLiteral("Unverified GPS"), badgeBox);
    badge->setObjectName(QStringLiteral("VisitDossierGpsBadge"));
    badge->setFont(appFont(12, 700));
    badge->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(badgeColor.name()));
    badgeRow->addWidget(badgeIcon);
    badgeRow->addWidget(badge);
    // Top alignment keeps the badge level with the first line of a title that takes several lines.
    titleRow->addWidget(badgeBox, 0, Qt::AlignTop);
    headerColumn->addLayout(titleRow);
    headerColumn->addWidget(dossierLabel(visit.leadName + QStringLiteral(" • ") + ltr(visit.leadPhone), 12, 400,
                                              QStringLiteral("#616161"), header));
    auto* repBox = dossierBox(QStringLiteral("VisitDossierRepBox"),
                                   QStringLiteral("background: #F1F6FD; border-radius: 12px;"), header);
    auto* repRow = new QHBoxLayout(repBox);
    repRow->setContentsMargins(12, 10, 12, 10);
    auto* rep = dossierLabel(tr2("Representative:", "المندوب:") + QLatin1Char(' ') + visit.repName, 13, 700,
                                  QStringLiteral("#1A1C1E"), repBox);
    rep->setObjectName(QStringLiteral("VisitDossierRep"));
    // Number and unit are joined before ltr(), so 45 minutes is one piece, "45 min", in both
    // languages; only the caption is translated.
    auto* duration = dossierLabel(
        tr2("Duration:", "المدة:") + QLatin1Char(' ') + ltr(QString::number(visit.durationMinutes) + QStringLiteral(" min")),
        13, 700, QStringLiteral("#448AFF"), repBox);
    duration->setObjectName(QStringLiteral("VisitDossierDuration"));
    // The duration stays on one line, and the rep's name, which has the stretch, gives way when
    // the row is narrow.
    duration->setWordWrap(false);
    repRow->addWidget(rep, 1);
    repRow->addWidget(duration);
    headerColumn->addWidget(repBox);
    column->addWidget(header);
    column->addSpacing(24);

    // Clinical discussion.
    column->addWidget(dossierLabel(tr2("Clinical Discussion & Objections", "ملاحظات النقاش والاعتراضات"), 15, 700,
                                        QStringLiteral("#0088FE"), content));
    column->addSpacing(10);
    auto* notesBox = dossierBox(QStringLiteral("VisitDossierNotesBox"),
                                     QStringLiteral("background: white; border: 1px solid #E3E6EA; border-radius: 14px;"),
                                     content);
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->setContentsMargins(16, 14, 16, 14);
    auto* notes = dossierLabel(
        visit.notes.isEmpty() ? tr2("No field notes logged.", "لم يكتب المندوب أي تفاصيل إضافية.") : visit.notes, 14, 400,
        QStringLiteral("#1A1C1E"), notesBox);
    notes->setObjectName(QStringLiteral("VisitDossierNotes"));
    notesLayout->addWidget(notes);
    column->addWidget(notesBox);
    if (!visit.managerFeedback.isEmpty()) {
        // The 12 pixel gap belongs to the guidance box, so without feedback both disappear and the
        // notes are followed directly by the section gap.
        column->addSpacing(12);
        auto* guidance = dossierBox(QStringLiteral("VisitDossierGuidance"),
                                         QStringLiteral("background: rgba(76,175,80,0.08); border-left: 4px solid #4CAF50;"
                                                        " border-radius: 6px;"),
                                         content);
        auto* guidanceLayout = new QVBoxLayout(guidance);
        guidanceLayout->setContentsMargins(16, 12, 16, 12);
        guidanceLayout->addWidget(dossierLabel(tr2("💬 Supervisor Guidance:", "💬 توجيه المشرف الإداري:"), 13, 700,
                                                    QStringLiteral("#4CAF50"), guidance));
        guidanceLayout->addWidget(dossierLabel(visit.managerFeedback, 14, 700, QStringLiteral("#1A1C1E"), guidance));
        column->addWidget(guidance);
    }
    column->addSpacing(24);

    // Proof row.
    auto* proof = new QWidget(content);
    proof->setObjectName(QStringLiteral("VisitDossierProof"));
    auto* proofRow = new QHBoxLayout(proof);
    proofRow->setContentsMargins(0, 0, 0, 0);
    proofRow->setSpacing(12);
    // A missing link and an empty one both count as no image. The same test makes it valid to
    // dereference the optional further down.
    const bool photo = visit.photoProofUrl && !visit.photoProofUrl->isEmpty();
    const bool signature = visit.doctorSignatureUrl && !visit.doctorSignatureUrl->isEmpty();
    if (photo) {
        auto* image = new NetworkImage(QSize(200, 140));
        image->setObjectName(QStringLiteral("VisitDossierPhoto"));
        image->setFixedHeight(140);
        image->setMinimumWidth(80);
        image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        image->setRadius(16);
        image->setBorder(QColor(0xE3, 0xE6, 0xEA));
        image->setPlaceholder(NetworkImage::Placeholder::progress);
        image->setSource(*visit.photoProofUrl);
        // Photo and signature each enter with a stretch of 1: together they share the row equally,
        // and one alone gets its full width.
        proofRow->addWidget(new HoverCard(image, {}, {}, proof), 1);
    }
    if (signature) {
        auto* box = dossierBox(QStringLiteral("VisitDossierSignature"),
                                    QStringLiteral("background: white; border: 1px solid #E3E6EA; border-radius: 16px;"),
                                    proof);
        // The same 140 as the photo, so the two line up. The margins take 8 above and 8 below,
        // which leaves at most 124 for the caption and the image, and the image's stretch gives it
        // what the caption does not need.
        box->setFixedHeight(140);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(8, 8, 8, 8);
        boxLayout->addWidget(dossierLabel(tr2("Doctor Signature", "توقيع الطبيب"), 11, 700,
                                               QStringLiteral("#616161"), box));
        auto* image = new NetworkImage(QSize(200, 96), box);
        image->setObjectName(QStringLiteral("VisitDossierSignatureImage"));
        image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The signature is the visit's proof: always whole, never cut at its edges.
        image->setFit(NetworkImage::Fit::contain);
        image->setSource(*visit.doctorSignatureUrl);
        boxLayout->addWidget(image, 1);
        proofRow->addWidget(box, 1);
    }
    column->addWidget(proof);
    column->addSpacing(24);

    // Samples.
    if (!visit.collateralsGiven.isEmpty()) {
        column->addWidget(dossierLabel(tr2("📦 Samples & Collaterals Distributed", "📦 العينات والمواد المسلمة للطبيب"),
                                            15, 700, QStringLiteral("#0088FE"), content));
        column->addSpacing(10);
        auto* chips = new QWidget(content);
        chips->setObjectName(QStringLiteral("VisitDossierSamples"));
        auto* flow = new FlowLayout(chips, 8);
        for (const auto& entry : visit.collateralsGiven) {
            // Entries are neither merged nor sorted: a sample listed twice gets two chips. The
            // chips share one object name, so finding them all takes findChildren().
            auto* chip = dossierBox(QStringLiteral("VisitDossierSampleChip"),
                                    QStringLiteral("background: rgba(0,150,136,0.10); border-radius: 10px;"),
                                    chips);
            auto* chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(8, 5, 10, 5);
            chipRow->setSpacing(6);
            auto* box = new QLabel(chip);
            box->setPixmap(supervisionIconPixmap(QStringLiteral("inventory_2"), 16, QColor(0x00, 0x96, 0x88)));
            auto* text = new QLabel(visitDossierSampleText(entry), chip);
            text->setObjectName(QStringLiteral("VisitDossierSample"));
            text->setFont(appFont(12, 700));
            text->setStyleSheet(QStringLiteral("color: #00695C; background: transparent;"));
            chipRow->addWidget(box);
            chipRow->addWidget(text);
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    column->addSpacing(24);

    // Prescriptions.
    if (visit.rxTelemetry.hasDoctorNode) {
        // The card depends on hasDoctorNode and not on the counts, so with the flag set and no
        // prescriptions it is still built, with 0 and 0.
        auto* rx = dossierBox(QStringLiteral("VisitDossierRx"),
                                   QStringLiteral("background: white; border: 1px solid #E3E6EA; border-radius: 16px;"),
                                   content);
        auto* rxColumn = new QVBoxLayout(rx);
        rxColumn->setContentsMargins(18, 16, 18, 16);
        rxColumn->addWidget(dossierLabel(
            tr2("🚀 Post-Visit Prescription Velocity", "🚀 أثر الزيارة على الوصفات الطبية (Rx Velocity)"), 15, 700,
            QStringLiteral("#4CAF50"), rx));
        auto* figures = new QHBoxLayout;
        figures->addWidget(
            visitDossierFigure(visit.rxTelemetry.totalPrescriptions, tr2("Total Rx", "إجمالي الوصفات"), material::blue, rx), 1);
        figures->addWidget(visitDossierFigure(visit.rxTelemetry.prescriptionsAfterVisit,
                                              tr2("Rx Post-Visit", "وصفات بعد الزيارة"), material::green, rx),
                           1);
        rxColumn->addLayout(figures);
        column->addWidget(rx);
    }
    column->addSpacing(32);

    // Every build makes a new button and points m_coaching at it. Fetch it through
    // coachingButton() when needed and do not keep it across a rebuild; it is null until the first
    // page is built.
    m_coaching = new QPushButton(tr2("Open Coaching Discussion", "فتح المحادثة والتوجيه الميداني"), content);
    m_coaching->setObjectName(QStringLiteral("VisitDossierCoaching"));
    m_coaching->setFixedHeight(54);
    m_coaching->setCursor(Qt::PointingHandCursor);
    m_coaching->setIcon(shellIcon(QStringLiteral("mark_unread_chat_alt"), 20, Qt::white));
    // Heights in a Qt style sheet measure the content without border and padding. This button has
    // no border and no vertical padding, so 54 here equals the fixed height above; adding either
    // means lowering these numbers.
    m_coaching->setStyleSheet(QStringLiteral("QPushButton { background: #0088FE; color: white; border: none;"
                                             " border-radius: 14px; font-weight: 700; font-size: 15px; padding: 0 16px;"
                                             " min-height: 54px; max-height: 54px; }"));
    // The click handler holds its own copies, because visit is a reference that may be replaced or
    // gone long before the button is pressed.
    const qint64 id = visit.id;
    const QString sheetTitle = visit.title();
    const QString repName = visit.repName;
    connect(m_coaching, &QPushButton::clicked, this,
            [this, id, sheetTitle, repName] { openActivityDiscussionSheet(this, id, sheetTitle, repName); });
    column->addWidget(m_coaching);
    column->addStretch(1);

    // Comes last, so the frame receives a complete page; until this call content has no parent.
    setPage(content);
}
