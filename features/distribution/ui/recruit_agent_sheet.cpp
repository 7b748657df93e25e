/*
 * Builds the bottom sheet with the form for hiring an agent, checks the input and passes the hire
 * to the franchise controller as JSON. open() creates the sheet and hands it to BottomSheet; the
 * constructor lays out the fields and ties the submit button to the controller's isSubmitting. The
 * geography selector reports its choices through callbacks that store the ids for requestBody().
 * submit() makes its checks in order, then takes what the hire needs out of the sheet before
 * closing it, because the request goes on without it.
 */
#include "features/distribution/ui/recruit_agent_sheet.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/franchise_controller.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/state_messages.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kAmberRecruitAgentSheet(0xFF, 0xB3, 0x00);

// Spaces around the number are dropped first. Text that doesn't parse gives no value, which
// submit() answers with the invalid cut message.
std::optional<double> readReal(const QString& text) { return jsonio::parseReal(text.trimmed().toStdString()); }

// Used by the note under the field and by the refusal in submit(), so both show the ceiling in the
// same form.
QString capText(double cap) { return shortestRealText(cap); }

}  // namespace

RecruitAgentSheet* RecruitAgentSheet::open(QWidget* anchor, bool arabic, double cap,
                                           std::shared_ptr<FranchiseController> franchise) {
    // The sheet gets no Qt parent here: the anchor is only remembered, for the height in
    // sizeHint() and as the place where messages appear.
    auto* sheet = new RecruitAgentSheet(anchor, arabic, cap, std::move(franchise));
    BottomSheet::open(anchor, sheet, {.fullHeight = true, .transparent = true});
    return sheet;
}

// The condition keeps the suggestion from going below zero: a cap of 12 gives 7, while a cap of 3
// gives 3 and not -2.
QString RecruitAgentSheet::initialCutText(double cap) { return oneDecimalText(cap > 5 ? cap - 5 : cap); }

QString RecruitAgentSheet::pick(const char* english, const char* arabic) const {
    // Goes by the language given at opening, so an open sheet keeps its texts when the app's
    // language changes. The literals hold Arabic, hence UTF-8.
    return QString::fromUtf8(m_arabic ? arabic : english);
}

RecruitAgentSheet::RecruitAgentSheet(QWidget* anchor, bool arabic, double cap,
                                     std::shared_ptr<FranchiseController> franchise)
    : m_anchor(anchor), m_arabic(arabic), m_cap(cap), m_franchise(operationRef(franchise)) {
    setObjectName(QStringLiteral("RecruitAgentSheet"));
    // Leaves the corners see-through, so that only the rounded shape drawn in paintEvent() shows.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    outer->setSpacing(0);
    auto* handle = new QWidget;
    handle->setFixedSize(40, 5);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(appTheme().colors.outlineVariant.name()));
    outer->addWidget(handle, 0, Qt::AlignHCenter);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("RecruitContent"));
    // Limited to this widget by its object name; a plain QWidget rule would make the fields inside
    // transparent as well.
    content->setStyleSheet(QStringLiteral("QWidget#RecruitContent { background: transparent; }"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* title = new QLabel(pick("Recruit Downline Agent & Set Sub-Cut", "توظيف وكيل/مندوب جديد وتحديد العمولات"));
    title->setObjectName(QStringLiteral("RecruitTitle"));
    title->setWordWrap(true);
    title->setFont(appFont(19, 700));
    layout->addWidget(title);

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("RecruitName"));
    auto* nameField = new FormField(m_name);
    nameField->setLabel(pick("Agent Full Name *", "الاسم الكامل للوكيل *"));
    layout->addWidget(nameField);

    // The prefix is shown before the number but is not part of it.
    auto* phoneRow = new QWidget;
    auto* phoneLayout = new QHBoxLayout(phoneRow);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    phoneLayout->setSpacing(6);
    auto* prefix = new QLabel(QStringLiteral("+967 "));
    prefix->setObjectName(QStringLiteral("RecruitPhonePrefix"));
    prefix->setFont(appFont(14, 700));
    m_phone = new QLineEdit;
    m_phone->setObjectName(QStringLiteral("RecruitPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Set on the row itself, because the sheet turns right to left for Arabic further down. A
    // child with a direction of its own doesn't inherit that, so the prefix stays to the left of
    // the number.
    phoneRow->setLayoutDirection(Qt::LeftToRight);
    phoneLayout->addWidget(prefix);
    phoneLayout->addWidget(m_phone, 1);
    auto* phoneField = new FormField(phoneRow);
    phoneField->setLabel(pick("Mobile Number (Login ID) *", "رقم الموبايل (اسم المستخدم) *"));
    layout->addWidget(phoneField);

    m_cut = new QLineEdit(initialCutText(m_cap));
    m_cut->setObjectName(QStringLiteral("RecruitCut"));
    // The hint only steers an on-screen keyboard and rejects nothing that is typed; submit() does
    // the checking.
    m_cut->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* cutField = new FormField(m_cut);
    cutField->setLabel(pick("Sub-Commission Cut (%) *", "نسبة عمولة الوكيل (%) *"));
    layout->addWidget(cutField);
    m_capNote = new QLabel(pick("Maximum allowed cut cap: ", "الحد الأقصى المسموح لك بمنحه: ") + capText(m_cap) +
                           QStringLiteral("%"));
    m_capNote->setObjectName(QStringLiteral("RecruitCapNote"));
    m_capNote->setStyleSheet(QStringLiteral("color: %1;").arg(kAmberRecruitAgentSheet.name()));
    m_capNote->setFont(appFont(12, 600));
    layout->addWidget(m_capNote);

    auto* geoTitle = new QLabel(pick("Territory Geofence", "التحديد الجغرافي للوكيل"));
    geoTitle->setFont(appFont(15, 700));
    layout->addWidget(geoTitle);
    // Each callback stores the latest choice, and an empty value clears it. The form can be sent
    // with levels left open.
    m_geography = new GeographySelector({.onGovernorateChanged = [this](std::optional<int> id) { m_governorateId = id; },
                                         .onRegionChanged = [this](std::optional<int> id) { m_regionId = id; },
                                         .onSubRegionChanged = [this](std::optional<int> id) { m_subRegionId = id; }});
    layout->addWidget(m_geography);

    // A push button reads a single & in its text as the mark of a shortcut key, hence the pass
    // through literalMnemonic().
    m_submit = new QPushButton(literalMnemonic(pick("AUTHORIZE & RECRUIT", "توظيف واعتماد التخويل")));
    m_submit->setObjectName(QStringLiteral("RecruitSubmit"));
    m_submit->setIcon(distributionIcon(QStringLiteral("person_add"), 20, Qt::white));
    m_submit->setFixedHeight(54);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setFont(appFont(15, 700));
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 14px; }"
                                           " QPushButton:disabled { background: %2; }")
                                .arg(appTheme().colors.primary.name(), appTheme().colors.outlineVariant.name()));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    // The controller may be null; the button then simply stays enabled.
    if (m_franchise) {
        // Run once by hand as well as on each change: the signal tells only of later changes, and
        // a sheet opened during a running hire has to start with the button off.
        const auto syncSubmit = [this] { m_submit->setEnabled(!m_franchise->state().isSubmitting); };
        connect(m_franchise.get(), &FranchiseController::stateChanged, this, syncSubmit);
        syncSubmit();
    }
    layout->addWidget(m_submit);
    layout->addStretch(1);
    setLayoutDirection(m_arabic ? Qt::RightToLeft : Qt::LeftToRight);
}

QSize RecruitAgentSheet::sizeHint() const {
    const QWidget* window = m_anchor ? m_anchor->window() : nullptr;
    // Takes 88% of the height of the anchor's window. Without a window it counts with 720, which
    // gives 633 after truncation.
    const int height = window ? window->height() : 720;
    return QSize(QWidget::sizeHint().width(), static_cast<int>(height * 0.88));
}

void RecruitAgentSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The rectangle reaches 24 pixels below the widget, so the lower rounded corners fall outside
    // it and only the upper two are seen.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
    p.fillPath(shape, appTheme().colors.surface);
}

nlohmann::ordered_json RecruitAgentSheet::requestBody(double cut) const {
    // A level without a choice becomes JSON null, so its key is still present in the body.
    const auto id = [](std::optional<int> value) { return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(); };
    // The phone goes out as typed, trimmed; the prefix shown beside the field travels separately
    // as phone_code. The cut is a parameter because submit() has already parsed and checked it.
    return {{"name", m_name->text().trimmed().toStdString()},
            {"phone", m_phone->text().trimmed().toStdString()},
            {"phone_code", "+967"},
            {"commission_cut", cut},
            {"country_id", nullptr},
            {"governorate_id", id(m_governorateId)},
            {"region_id", id(m_regionId)},
            {"sub_region_id", id(m_subRegionId)}};
}

RecruitAgentSheet::Outcome RecruitAgentSheet::submit() {
    // Checked here too, although the button is off by then, because submit() is public and can be
    // called without it. Each early return leaves the sheet open with its input.
    if (m_franchise && m_franchise->state().isSubmitting) return Outcome::busy;
    if (m_name->text().trimmed().isEmpty() || m_phone->text().trimmed().isEmpty()) return Outcome::incomplete;
    const std::optional<double> cut = readReal(m_cut->text());
    // Zero is accepted as a cut; only negative or unreadable input is refused.
    if (!cut || *cut < 0) {
        SnackBar::showError(m_anchor, pick("Invalid cut percentage.", "نسبة عمولة غير صالحة."));
        return Outcome::invalidCut;
    }
    // The cut must stay below the ceiling, not reach it: with a cap of 12, 11.9 passes and 12 is
    // refused.
    if (*cut >= m_cap) {
        SnackBar::showError(m_anchor, m_arabic ? QStringLiteral("النسبة المحددة تتجاوز أو تسدد حدك الأقصى (") + capText(m_cap) +
                                                     QStringLiteral("%)")
                                               : QStringLiteral("Cut exceeds your ceiling of ") + capText(m_cap) +
                                                     QStringLiteral("%"));
        return Outcome::aboveCap;
    }
    // Body, controller reference and anchor are copied into locals before the sheet closes, and
    // the hire uses only these. The QPointer turns null if the anchor is destroyed in the
    // meantime. Don't read fields or members after close().
    const nlohmann::ordered_json body = requestBody(*cut);
    auto franchise = operationRef(m_franchise);
    const QPointer<QWidget> board = m_anchor;
    if (auto* sheet = BottomSheet::of(this)) sheet->close();
    // The sheet is gone: a refusal is told where the user is; a hire's login opens its dialog on the board, which
    // stays until it has been shown.
    if (franchise)
        tellOutcomeWhenDone(board, franchise.get(), [franchise, body] { return franchise->hireAgent(body); });
    return Outcome::sent;
}
