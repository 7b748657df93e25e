/*
 * Shows the dossier of one user, with profile, usage figures and the thread of outreach notes, and
 * posts new notes to it. The methods handed to DossierScreenFrame tell whether there is a user,
 * whether the state holds the dossier, how to load it and how to present it. presentDossier keeps
 * a copy in m_shown, from which buildPage makes the whole page, retranslate makes it again and
 * saveNote takes the lead id. The note sheet and saveNote work on the same m_draft.
 */
#include "features/supervision/ui/user_outreach_dossier_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/data/external_links.h"
#include "features/supervision/ui/adoption_grade_color.h"
#include "features/supervision/ui/dossier_screen_frame.h"
#include "features/supervision/ui/role_accent_color.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/ui/state_messages.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_routes.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/external_links.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixes the arguments that the four figures of the adoption card share, so they look alike.
QWidget* userDossierFigure(qint64 value, const QString& label, const QColor& color, QWidget* parent) {
    return dossierFigure(value, label, color, 22, 2, parent);
}

// Callers choose only the corner radius: 20 for the adoption card, 14 for the box of an empty
// thread.
QWidget* userDossierBorderedBox(const QString& name, int radius, QWidget* parent) {
    return dossierBox(
        name, QStringLiteral("background: white; border: 1px solid #E3E6EA; border-radius: %1px;").arg(radius), parent);
}

}  // namespace

// The id is handed on as an optional. A screen made without one still opens, but hasSubject
// answers false.
TRELLON_ROUTE("/marketing/outreach/:userId",
              [](const RouteArgs& a) { return new UserOutreachDossierScreen(a.intParam(QStringLiteral("userId"))); });

UserOutreachDossierScreen::UserOutreachDossierScreen(std::optional<qint64> userId, QWidget* parent)
    : DossierScreenFrame(QStringLiteral("UserDossier"), parent), m_userId(userId) {
    setObjectName(QStringLiteral("UserOutreachDossierScreen"));
    // Called from this constructor because m_userId is set by now and virtual calls reach this
    // class's overrides; from the base constructor they would not.
    renderCurrent();
}

UserOutreachDossierScreen::~UserOutreachDossierScreen() = default;

void UserOutreachDossierScreen::retranslate() {
    retranslateFrame(tr2("360° User Outreach Dossier", "ملف متابعة العميل السحابي 360°"),
                     tr2("User data unavailable.", "لا توجد بيانات متاحة للمستخدم."));
    // The texts are fixed in the labels when the page is built, so a new language needs a new
    // page. It calls buildPage directly, since presentDossier would skip a dossier equal to the
    // one shown.
    if (m_shown) buildPage(*m_shown);
}

bool UserOutreachDossierScreen::hasSubject() const { return m_userId.has_value(); }

// The id is tested first, so it is never dereferenced when the screen has no user.
bool UserOutreachDossierScreen::holdsDossier(const DossierState& state) const {
    return m_userId && state.userDossierFor(*m_userId);
}

// Reads the id without a test, so it may be called only when hasSubject() is true.
QCoro::Task<void> UserOutreachDossierScreen::loadDossier() { return controller()->loadUserDossier(*m_userId); }

// Needs a state for which holdsDossier() is true, as neither the id nor the dossier is tested
// here.
void UserOutreachDossierScreen::presentDossier(const DossierState& state) {
    const UserOutreachDossier& dossier = *state.userDossierFor(*m_userId);
    // A state change that leaves the dossier equal, such as one that only brings a message, keeps
    // the present page and its widgets.
    if (m_shown && *m_shown == dossier) return;
    m_shown = dossier;
    buildPage(dossier);
}

void UserOutreachDossierScreen::showMessages(const DossierState& previous, const DossierState& current) {
    // Each pair holds a message before and after the state change, with the success texts first
    // and the error texts second.
    messages().show({previous.successMessage, current.successMessage}, {previous.errorMessage, current.errorMessage});
}

// Builds a complete new page and passes it to setPage at the end. The members m_grade, m_whatsApp,
// m_call, m_addNote and m_thread are pointed at the new widgets on the way, so pointers read from
// them earlier must not be kept across a rebuild.
void UserOutreachDossierScreen::buildPage(const UserOutreachDossier& dossier) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("UserDossierPage"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 40);
    column->setSpacing(0);

    // Profile card.
    auto* profile = new QWidget(content);
    profile->setObjectName(QStringLiteral("UserDossierProfile"));
    profile->setAttribute(Qt::WA_StyledBackground, true);
    // The selector limits the gradient and the large radius to the card; its labels and buttons do
    // not take them over.
    profile->setStyleSheet(QStringLiteral("#UserDossierProfile { border-radius: 24px; background: qlineargradient("
                                          "x1:0, y1:0, x2:1, y2:1, stop:0 #071B36, stop:1 #0088FE); }"));
    auto* profileColumn = new QVBoxLayout(profile);
    profileColumn->setContentsMargins(22, 20, 22, 20);
    profileColumn->setSpacing(10);
    auto* chips = new QHBoxLayout;
    auto* role = dossierLabel(dossier.roleDisplay, 12, 700, QStringLiteral("#18FFFF"), profile);
    // A chip holds one line and is as wide as its text; the stretch added between the two chips
    // pushes them to opposite ends.
    role->setWordWrap(false);
    role->setStyleSheet(QStringLiteral("color: #18FFFF; background: rgba(24,255,255,0.12); border-radius: 10px;"
                                       " padding: 3px 10px;"));
    const QColor gradeColor = adoptionGradeColor(dossier.adoption.adoptionGrade);
    // Joins grade and score into one text: a grade "B" with a score of 72 reads "B (72%)".
    m_grade = new QLabel(dossier.adoption.adoptionGrade + QStringLiteral(" (") +
                             QString::number(dossier.adoption.adoptionScore) + QStringLiteral("%)"),
                         profile);
    m_grade->setObjectName(QStringLiteral("UserDossierGrade"));
    m_grade->setFont(appFont(12, 800));
    // The tint is a copy, so the text and border keep the full colour. It goes through
    // styleSheetRgba because name() without a format leaves the alpha out; %1 serves both text and
    // border.
    QColor gradeTint = gradeColor;
    gradeTint.setAlphaF(0.15);
    m_grade->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %1; border-radius: 10px;"
                                          " padding: 3px 10px;")
                               .arg(gradeColor.name(), styleSheetRgba(gradeTint)));
    chips->addWidget(role);
    chips->addStretch(1);
    chips->addWidget(m_grade);
    profileColumn->addLayout(chips);
    profileColumn->addWidget(dossierLabel(dossier.fullName, 24, 900, QStringLiteral("white"), profile));
    profileColumn->addWidget(dossierLabel(dossier.facilityDisplay + QStringLiteral(" • ") + ltr(dossier.phone), 13,
                                              500, QStringLiteral("rgba(255,255,255,0.7)"), profile));
    auto* contact = new QHBoxLayout;
    contact->setSpacing(12);
    m_whatsApp = new QPushButton(tr2("WhatsApp Client", "محادثة واتساب"), profile);
    m_whatsApp->setObjectName(QStringLiteral("UserDossierWhatsApp"));
    m_whatsApp->setIcon(shellIcon(QStringLiteral("mark_unread_chat_alt"), 18, Qt::white));
    m_whatsApp->setStyleSheet(QStringLiteral("QPushButton { background: #25D366; color: white; border: none;"
                                             " border-radius: 10px; padding: 10px 14px; font-weight: 700; }"));
    m_call = new QPushButton(tr2("Call", "اتصال"), profile);
    m_call->setObjectName(QStringLiteral("UserDossierCall"));
    m_call->setIcon(shellIcon(QStringLiteral("phone"), 18, Qt::white));
    m_call->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; border: 1.5px solid white;"
                                         " border-radius: 10px; padding: 10px 14px; font-weight: 700; }"));
    for (QPushButton* button : {m_whatsApp, m_call}) button->setCursor(Qt::PointingHandCursor);
    // The click handlers hold their own copy of the number. The dossier is only a reference here
    // and may be gone or replaced by the time a button is pressed.
    const QString phone = dossier.phone;
    connect(m_whatsApp, &QPushButton::clicked, this, [phone] { openWhatsApp(phone); });
    connect(m_call, &QPushButton::clicked, this, [phone] { launchPhoneCall(phone); });
    contact->addWidget(m_whatsApp, 1);
    contact->addWidget(m_call, 1);
    profileColumn->addLayout(contact);
    column->addWidget(profile);
    column->addSpacing(24);

    // Adoption card.
    auto* adoption = userDossierBorderedBox(QStringLiteral("UserDossierAdoption"), 20, content);
    auto* adoptionColumn = new QVBoxLayout(adoption);
    adoptionColumn->setContentsMargins(18, 16, 18, 16);
    adoptionColumn->setSpacing(14);
    adoptionColumn->addWidget(dossierLabel(
        tr2("📊 Real-Time Clinical Ingress & Velocity", "📊 مؤشرات النشاط والاستخدام الفعلي للمنظومة"), 15, 800,
        QStringLiteral("#1A1C1E"), adoption));
    // All four figures are added with stretch 1, so they share the width of the card evenly.
    auto* figures = new QHBoxLayout;
    const AdoptionMetrics& metrics = dossier.adoption;
    figures->addWidget(userDossierFigure(metrics.totalPatients, tr2("Patients", "إجمالي المرضى"), material::blue, adoption), 1);
    figures->addWidget(
        userDossierFigure(metrics.totalAppointments, tr2("Appointments", "المواعيد الكلية"), material::purple, adoption), 1);
    figures->addWidget(
        userDossierFigure(metrics.totalRxWritten, tr2("Rx Written", "الوصفات الطبية"), material::teal, adoption), 1);
    figures->addWidget(userDossierFigure(metrics.totalLabsRad, tr2("Labs & Imaging", "الفحوصات والأشعة"),
                                         QColor(0xFF, 0x57, 0x22), adoption),
                       1);
    adoptionColumn->addLayout(figures);
    column->addWidget(adoption);
    column->addSpacing(28);

    // Thread header.
    auto* header = new QHBoxLayout;
    header->addWidget(dossierLabel(tr2("Team Outreach Strategy Thread", "سجل متابعات واستراتيجيات الفريق"), 16, 800,
                                       QStringLiteral("#0088FE"), content),
                      1);
    // Cleared first because the old button belongs to the page being replaced. Without this, a
    // dossier with no lead would leave the member pointing at a button of the former page.
    m_addNote = nullptr;
    // Notes are posted under the lead's id, so a user without one, or with an empty one, gets no
    // button and no way to open the sheet from here.
    if (dossier.leadId && !dossier.leadId->isEmpty()) {
        m_addNote = new QPushButton(tr2("Add Note", "إضافة ملاحظة"), content);
        m_addNote->setObjectName(QStringLiteral("UserDossierAddNote"));
        m_addNote->setIcon(supervisionIcon(QStringLiteral("comment"), 18, kBrandBlue));
        m_addNote->setCursor(Qt::PointingHandCursor);
        m_addNote->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #0088FE; border: none;"
                                                " font-weight: 700; padding: 6px 8px; }"));
        connect(m_addNote, &QPushButton::clicked, this, [this] { openNoteSheet(); });
        header->addWidget(m_addNote);
    }
    column->addLayout(header);
    column->addSpacing(12);

    // Thread.
    auto* thread = new QWidget(content);
    thread->setObjectName(QStringLiteral("UserDossierThread"));
    m_thread = new QVBoxLayout(thread);
    m_thread->setContentsMargins(0, 0, 0, 0);
    m_thread->setSpacing(10);
    // With no notes the box stands in for the thread, and the loop below then has nothing to add.
    if (dossier.threads.isEmpty()) {
        auto* none = userDossierBorderedBox(QStringLiteral("UserDossierNoNotes"), 14, thread);
        auto* noneLayout = new QVBoxLayout(none);
        noneLayout->setContentsMargins(16, 22, 16, 22);
        auto* text = dossierLabel(tr2("No outreach notes logged yet.", "لم يتم تسجيل أي ملاحظات متابعة مسبقة."), 13,
                                      500, QStringLiteral("#8A8D91"), none);
        // The same object name as the note bodies, so noteTexts() returns this sentence for an
        // empty thread and not an empty list.
        text->setObjectName(QStringLiteral("UserDossierNoteText"));
        text->setAlignment(Qt::AlignCenter);
        noneLayout->addWidget(text);
        m_thread->addWidget(none);
    }
    for (const OutreachNote& note : dossier.threads) {
        auto* card = new QWidget;
        auto* noteColumn = new QVBoxLayout(card);
        noteColumn->setContentsMargins(16, 14, 16, 14);
        noteColumn->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->addWidget(dossierLabel(note.author + QStringLiteral(" (") + note.interactionType + QLatin1Char(')'), 13,
                                        700, QStringLiteral("#0088FE"), card),
                       1);
        auto* when = dossierLabel(note.createdAt, 11, 400, QStringLiteral("#8A8D91"), card);
        when->setWordWrap(false);
        // Aligned to the top, so the time stays beside the first line when the author and
        // interaction type wrap.
        top->addWidget(when, 0, Qt::AlignTop);
        noteColumn->addLayout(top);
        auto* body = new QLabel(card);
        body->setObjectName(QStringLiteral("UserDossierNoteText"));
        body->setWordWrap(true);
        // Lets the user mark a note's text with the mouse to copy it.
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->setFont(appFont(14, 400));
        body->setText(note.content);
        noteColumn->addWidget(body);
        // A note without a next action gets no chip at all, not an empty one.
        if (!note.nextAction.isEmpty()) {
            auto* next = dossierLabel(tr2("Next Step:", "الالتزام القادم:") + QLatin1Char(' ') + note.nextAction, 12,
                                          700, QStringLiteral("#8D6E00"), card);
            next->setWordWrap(false);
            next->setStyleSheet(QStringLiteral("color: #8D6E00; background: rgba(255,193,7,0.16); border-radius: 8px;"
                                               " padding: 4px 10px;"));
            // The alignment keeps the chip at the width of its text instead of the whole column,
            // and AlignLeading puts it on the side where the language in force begins.
            noteColumn->addWidget(next, 0, Qt::AlignLeading);
        }
        m_thread->addWidget(new HoverCard(card, {}, HoverCard::Options{.color = QColor(Qt::white)}, thread));
    }
    column->addWidget(thread);
    // Takes the spare height, so a short thread leaves the cards at the top and does not spread
    // them.
    column->addStretch(1);

    setPage(content);
}

// Reads the texts back from the built page by object name, at whatever depth the labels lie.
// Before the first page is set the list is empty.
QStringList UserOutreachDossierScreen::noteTexts() const {
    QStringList texts;
    if (!page()) return texts;
    for (const QLabel* label : page()->findChildren<QLabel*>(QStringLiteral("UserDossierNoteText")))
        texts.push_back(label->text());
    return texts;
}

BottomSheet* UserOutreachDossierScreen::openNoteSheet() {
    // The sheet may outlive this page for a moment (it closes with it): its save goes nowhere then.
    QPointer<UserOutreachDossierScreen> self(this);
    // The sheet gets the same m_draft that saveNote reads, so what is typed there reaches the post
    // without being passed along, and text kept after a failed post is still in the draft when the
    // sheet opens again.
    auto* sheet = new LogOutreachNoteSheet(m_draft, controller(), [self] {
        if (self) self->saveNote();
    });
    return BottomSheet::open(this, sheet, BottomSheet::Options{.fullHeight = true, .handle = {40, 4}});
}

// Everything needed after the wait is copied into locals first, since the screen may be destroyed
// while the post runs. Behind the co_await no member may be touched.
QCoro::Task<void> UserOutreachDossierScreen::saveNote() {
    QPointer<UserOutreachDossierScreen> self(this);
    // A note needs a lead to belong to; without a dossier or a lead id nothing is sent and the
    // draft stays as it is.
    if (!m_shown || !m_shown->leadId) co_return;
    // This reference is held in the coroutine's frame, so the controller can still be used for the
    // post after the screen has gone.
    const auto controller = operationRef(this->controller());
    const auto draft = m_draft;
    // A copy of the draft as it was when saving began. It is what gets sent, and it is compared
    // with the live draft afterwards to see whether the user typed on.
    const OutreachNoteDraft sent = *draft;
    const QString leadId = *m_shown->leadId;
    // Told where the user is when it ends, also once the dossier has closed.
    const Outcome saved = co_await messages().telling([&] {
        // The texts are trimmed only for sending, while the comparison below uses them as typed. A
        // discussion of "Call back " goes out as "Call back" and still counts as unchanged. The
        // lambda's references point at locals of this coroutine, which live across the wait.
        return controller->addOutreachNote(leadId, sent.discussion.trimmed(), sent.channel, sent.nextAction.trimmed());
    });
    // The typed texts go only once the note is in; a failed post keeps them for another try, and a text typed
    // while the post ran is a newer note that stays.
    if (saved && draft->discussion == sent.discussion && draft->nextAction == sent.nextAction) {
        draft->discussion.clear();
        draft->nextAction.clear();
    }
    (void)self;
}
