// A user's roads through the real host program on a virtual X server: pointer and keys through XTEST, what is
// seen read back from the screen, what is sent read back from the development backend. Every step leaves a
// screenshot under screenshots/host_on_screen/ for a person to look at.
#include "tests/runner/on_screen/host_session.h"
#include "tests/support/tcp_relay.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>

namespace {

using namespace onscreen;
using Json = nlohmann::ordered_json;

const QString kSecret = QStringLiteral("on-screen-roads-secret");
const QString kPassword = QStringLiteral("on-screen-roads-password");

// Where the controls are in the host's 1280x720 window (English, wide layout), from the window's top left.
const QPoint kMenuButton(28, 178);
const QPoint kDrawerQuickAdd(95, 240);
const QPoint kQuickAddName(640, 406);
// The phone field's left end and Save's left end: while offline, the failed campaign load's message bar stands
// for 4 s above Save, over the middle of the phone field (x 330 to 970 of the window).
const QPoint kQuickAddPhone(180, 606);
const QPoint kQuickAddSave(140, 672);
const QPoint kNavPipeline(460, 115);
const QPoint kNavTeamFeed(340, 115);
const QPoint kKanbanSwitch(952, 290);
// The board: the first card of "New / Untouched", and two points in "Demo Scheduled", the third column.
const QPoint kFirstCard(180, 465);
const QPoint kThirdColumn(890, 590);
const QPoint kThirdColumnHigher(890, 470);
const QRect kThirdColumnArea(730, 344, 336, 300);  // above where the message bar comes
const std::string kThirdStage = "demo";
// The outreach centre from the navigation bar, and its first card's tick.
const QPoint kNavOutreach(352, 115);
const QPoint kFirstCardTick(46, 459);
const QRgb kBulkBarDark = qRgb(0x1E, 0x27, 0x33);
// The first user card's green WhatsApp button, there once the cards are in.
const QRect kFirstCardWhatsApp(300, 538, 600, 8);
const QRgb kWhatsAppGreen = qRgb(0x25, 0xD3, 0x66);
// The distributor's console: "Onboard B2B Partner", the sheet's Pharmacy, and on the form its margin, the wheel
// notches down to the territory section and the Governorate box there.
const QPoint kOnboardPartner(334, 438);
// The console's first figure card's blue amount, there once the console's figures are in.
const QRect kConsoleFirstFigure(29, 612, 130, 28);
const QRgb kFigureBlue = qRgb(0x21, 0x96, 0xF3);
const QPoint kPharmacyCategory(288, 645);
const QPoint kFormMargin(1150, 500);
constexpr int kNotchesToTerritory = 18;
const QPoint kGovernorateBox(343, 327);
// What shows each of those steps done: the sheet's Pharmacy tile risen to its place, the form with Pharmacy chosen,
// the territory section's GPS button where the notches bring it, and the district box open once Taiz is chosen.
const QRect kPharmacyTileTop(245, 604, 85, 4);
const QRgb kPharmacyTile = qRgb(0xE5, 0xF4, 0xF3);
const QRect kChosenCategory(240, 420, 140, 20);
const QRgb kChosenCategoryFill = qRgb(0xD9, 0xE9, 0xF4);
const QRect kGpsButton(1026, 497, 7, 40);  // the button's face before its icon
const QRgb kGpsBlue = qRgb(0x0A, 0x5C, 0x8E);
const QRect kDistrictBox(700, 330, 50, 20);
const QRgb kOpenBoxFill = qRgb(0xE0, 0xF2, 0xFE);
constexpr unsigned long kDown = 0xFF54;
constexpr unsigned long kSpace = 0x20;
// The drawer's lower strip, where its red Sign Out row is; at rest the row's red starts this far from the window's
// start edge. A drawer still sliding in shows it nearer the edge, or cut, or not at all.
const QRect kDrawerFoot(0, 550, 300, 170);
constexpr int kSignOutStart = 27;
// How long a screen must show the same to count as at rest (a slide's frame comes every 16 ms).
constexpr int kStaysFor = 150;
// The far end of the drawer's blue head, over the window's caption.
const QRect kDrawerHeadEnd(280, 15, 10, 20);
// The signed-in shell with nothing over it, as every home shows it: the navy caption across the top and the page's
// blue bar under the navigation, neither dimmed by a drawer or a sheet (middle strips, clear of any text in either
// language).
const QRect kShellCaption(440, 20, 400, 40);
const QRgb kCaptionNavy = qRgb(0x00, 0x15, 0x33);
const QRect kPageBar(440, 165, 400, 10);
// The top rows of Quick Add's Save, in its own blue once the sheet has risen and the campaigns are in (busy, it is
// lighter and disabled).
const QRect kQuickAddSaveTop(100, 641, 400, 4);
// The board's third column's purple top edge, and the pharmacy hub's green hero card.
const QRect kThirdColumnEdge(740, 342, 320, 4);
const QRgb kDemoPurple = qRgb(0x9C, 0x27, 0xB0);
const QRect kPharmacyHero(888, 240, 4, 130);
const QRgb kPharmacyGreen = qRgb(0x3C, 0x89, 0x3F);
// What a step may take on a loaded machine before its failure is reported; the waits end as soon as the screen
// shows what they wait for.
constexpr int kScreenWait = 60000;

class HostRoads : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no keyring for the session";
        if (!m_screen.start(screenSize())) {
            if (!m_screen.installed()) GTEST_SKIP() << "no Xvfb here";
            FAIL() << m_screen.failure().toStdString();
        }
        if (withWindowManager() && !m_screen.startWindowManager()) GTEST_SKIP() << "no window manager (openbox) here";
        m_x = XClient::open(m_screen.display());
        if (!m_x) GTEST_SKIP() << "no X client libraries with XTEST here";
        // The tests share the session's keyring: whatever the last one left there (a session, the remembered
        // account, Arabic after a failed Arabic road), this one starts as a first run.
        ASSERT_TRUE(clearHostKeyring()) << "the session's keyring did not clear";
        m_backend = std::make_unique<e2e::Backend>(e2e::Backend::Options{
            .signingSecret = kSecret,
            .accountPassword = kPassword,
            .shellRoutes = true,
            .makeServer = [this](DevBackend& dev) {
                auto made = std::make_unique<NotingBackendServer>(dev);
                m_server = made.get();
                return made;
            }});
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_shots = std::make_unique<StepShots>(*m_x, QString::fromLatin1(test->name()));
    }

    void TearDown() override {
        if (m_host) m_host->stop();
    }

    // Starts the host against `origin` (the backend's own when empty) and waits for its first frame.
    void startHost(const QString& origin = {}, const QProcessEnvironment& extra = {}) {
        m_host = std::make_unique<HostProgram>(HostProgram::Options{
            .display = m_screen.display(),
            .origin = origin.isEmpty() ? m_backend->server().origin() : origin,
            .signingSecret = kSecret,
            .extra = extra});
        ASSERT_TRUE(m_host->waitForFirstFrame()) << m_host->output().toStdString() << m_host->log().toStdString();
        // Away from every control, so that no hover changes what the screen shows.
        m_x->movePointer(park());
    }

    // Signs in through the login page as a user does: once the form takes input, the typed name and password replace
    // what the form holds (it remembers the last account), Enter sends. Waits until the home shows with its bar.
    void signIn(const QString& username) {
        ASSERT_TRUE(waitForLogin()) << "no login page taking input; " << shot("no-login");
        const QImage login = x().grab(m_window);
        // The field takes the keys: after a refusal or a sign-out the focus may be anywhere on the form.
        x().click(m_window.topLeft() + kLoginIdentifier);
        const int sent = server().countServed("POST", QStringLiteral("/api/token/"));
        x().pressControlKey('a');
        x().type(username.toLatin1());
        x().pressKey(kReturn);
        x().pressControlKey('a');
        x().type(kPassword.toLatin1());
        x().pressKey(kReturn);
        ASSERT_TRUE(waitUntil([&] { return server().countServed("POST", QStringLiteral("/api/token/")) > sent; }, 20000))
            << "no sign-in sent for " << username.toStdString() << "; " << shot("sign-in-not-sent");
        ASSERT_TRUE(waitForChange(x(), m_window, login, m_window.width() * m_window.height() / 3, kScreenWait))
            << username.toStdString() << " stays on the login page; " << shot("still-login");
        ASSERT_TRUE(waitForShell()) << "no home with its bar; " << shot("no-home");
    }

    // Waits until the login page takes input (see waitForLoginPage), wherever the window is.
    bool waitForLogin(int milliseconds = kScreenWait) {
        return waitUntil([&] {
            followWindow();
            const QRect button = kLoginSignInButton.translated(m_window.topLeft());
            return countPixels(x().grab(button), kPrimaryBlue, 2) >= button.width() * button.height() / 2;
        }, milliseconds);
    }

    // Waits until the shell shows its page with nothing over it (no drawer, no sheet).
    bool waitForShell(int milliseconds = kScreenWait) {
        return waitUntil([&] {
            followWindow();
            const QRect caption = mirrored(kShellCaption);
            const QRect bar = mirrored(kPageBar);
            return countPixels(x().grab(caption), kCaptionNavy, 2) >= caption.width() * caption.height() * 95 / 100 &&
                   countPixels(x().grab(bar), kPrimaryBlue, 2) >= bar.width() * bar.height() * 8 / 10;
        }, milliseconds);
    }

    // A distributor's team feed from the navigation, once it is built: it asks for the team's activities.
    void openTeamFeed() {
        const int loads = server().countServed("GET", QStringLiteral("/marketing/team/activities/"));
        followWindow();
        x().click(m_window.topLeft() + kNavTeamFeed);
        x().movePointer(park());
        ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/marketing/team/activities/")) > loads; },
                              kScreenWait))
            << "no team feed; " << shot("no-feed");
        ASSERT_TRUE(waitForShell()) << shot("no-feed-bar");
    }

    // Waits until at least `share` of a rect of the English layout (mirrored in Arabic) shows `colour`, wherever the
    // window is meanwhile.
    bool waitForColourAt(const QRect& english, QRgb colour, double share, int milliseconds = kScreenWait) {
        return waitUntil([&] {
            followWindow();
            const QRect rect = mirrored(english).intersected(m_window);
            return !rect.isEmpty() &&
                   countPixels(x().grab(rect), colour, 2) >= static_cast<int>(english.width() * english.height() * share);
        }, milliseconds);
    }

    // Takes where the window shows its content now, where a window manager may move it (see FramedHostRoads).
    virtual void followWindow() {}

    // A rect of the English layout (from the window's top left) on the screen, mirrored in Arabic.
    QRect mirrored(const QRect& english) const {
        const QRect inWindow = m_rightToLeft ? QRect(m_window.width() - english.right() - 1, english.top(),
                                                     english.width(), english.height())
                                             : english;
        return inWindow.translated(m_window.topLeft());
    }

    // Waits until the drawer is fully in: its red Sign Out row where the drawer at rest puts it, at the window's
    // start edge (the right in Arabic). The row's red on the screen.
    std::optional<QRect> waitForDrawerIn(int milliseconds = kScreenWait) {
        QRect row;
        QElapsedTimer restingSince;
        const bool in = waitUntil([&] {
            followWindow();
            const QRect foot = mirrored(kDrawerFoot).intersected(m_window);
            // The drawer's blue head reaches its far edge only once the drawer is in; without a drawer the
            // window's navy caption is there. (A red mark of the page beneath, such as a directive card's edge,
            // can sit where the Sign Out row comes.)
            const QRect headEnd = mirrored(kDrawerHeadEnd);
            const QRect head = boxOfColour(x().grab(headEnd), headEnd, kPrimaryBlue, headEnd.width() * headEnd.height() * 9 / 10);
            row = head.isEmpty() ? QRect() : boxOfColour(x().grab(foot), foot, kErrorRed, 30);
            if (row.isEmpty()) {
                restingSince.invalidate();
                return false;
            }
            const int fromEdge = m_rightToLeft ? m_window.right() - row.right() : row.left() - m_window.left();
            if (std::abs(fromEdge - kSignOutStart) > 1) {
                restingSince.invalidate();
                return false;
            }
            // At rest is what stays so: a drawer that is still on its way shows this for one frame at most.
            if (!restingSince.isValid()) restingSince.start();
            return restingSince.elapsed() >= kStaysFor;
        }, milliseconds);
        if (!in) return std::nullopt;
        return row;
    }

    // Opens the drawer from the page's menu button and waits until it has come in with its red Sign Out row;
    // the row's centre on the screen.
    std::optional<QPoint> openDrawer() {
        followWindow();
        x().click(mirrored(QRect(kMenuButton, QSize(1, 1))).topLeft());
        x().movePointer(park());
        const std::optional<QRect> row = waitForDrawerIn();
        if (!row) return std::nullopt;
        return row->center();
    }

    void signOut() {
        const std::optional<QPoint> signOutRow = openDrawer();
        ASSERT_TRUE(signOutRow.has_value()) << "no drawer with Sign Out; " << shot("no-drawer");
        m_shots->save(QStringLiteral("drawer"));
        const QImage before = x().grab(m_window);
        x().click(*signOutRow);
        x().movePointer(park());
        ASSERT_TRUE(waitForChange(x(), m_window, before, m_window.width() * m_window.height() / 3, kScreenWait))
            << "Sign Out left the page as it was; " << shot("not-signed-out");
    }

    // Opens Quick Add from the drawer, fills the doctor's name and phone and presses Save. The sheet loads the
    // campaigns first and its Save is busy meanwhile, so the form is filled once Save shows it can be pressed.
    void quickAddLead(const QString& name) {
        ASSERT_TRUE(openDrawer().has_value()) << "no drawer; " << shot("no-drawer");
        x().click(m_window.topLeft() + kDrawerQuickAdd);
        x().movePointer(park());
        ASSERT_TRUE(waitForColourAt(kQuickAddSaveTop, kPrimaryBlue, 0.9))
            << "no Quick Add sheet ready to save; " << shot("no-sheet");
        m_shots->save(QStringLiteral("quick-add"));
        x().click(m_window.topLeft() + kQuickAddName);
        x().type(name.toLatin1());
        x().click(m_window.topLeft() + kQuickAddPhone);
        x().type("733456789");
        m_shots->save(QStringLiteral("quick-add-filled"));
        x().click(m_window.topLeft() + kQuickAddSave);
        x().movePointer(park());
    }

    // Saves the screen as the next step's picture; returns a note naming the file, for failure messages.
    // The step's screenshot, what the backend served last and the end of the host's log: enough to tell a lost
    // key press from a page that went somewhere else.
    std::string shot(const QString& step) {
        std::string text = "the screen is in " + m_shots->save(step).toStdString();
        if (m_server) text += "\nlast served:" + m_server->servedList().right(600).toStdString();
        if (m_host) text += "\nhost log ends: " + m_host->log().right(1500).toStdString();
        return text;
    }

    DevBackend& backend() { return m_backend->backend(); }
    NotingBackendServer& server() { return *m_server; }
    XClient& x() { return *m_x; }

    // Where the pointer waits between steps: off the window, or on its title bar where a window manager frames it.
    QPoint park() const {
        return withWindowManager() ? QPoint(m_window.center().x(), std::max(0, m_window.top() - 8)) : QPoint(1279, 899);
    }

    // The screen the test runs on, and whether a window manager frames the host's window there.
    // Room for the whole window where it is asked for, (10, 10) and 1280 by 720: nothing needs to move it.
    virtual QString screenSize() const { return QStringLiteral("1300x900x24"); }
    virtual bool withWindowManager() const { return false; }

    VirtualScreen m_screen;
    // Where the host's window shows its content on the screen.
    QRect m_window = kHostWindow;
    std::unique_ptr<XClient> m_x;
    std::unique_ptr<e2e::Backend> m_backend;
    NotingBackendServer* m_server = nullptr;
    std::unique_ptr<HostProgram> m_host;
    std::unique_ptr<StepShots> m_shots;
    // The page is in Arabic, laid out from the right.
    bool m_rightToLeft = false;
};

// A representative saves a lead through Quick Add and sees its green bar; on the board she lifts a card, which
// follows the pointer above the host's native content window, and drops it on another stage, which is sent.
TEST_F(HostRoads, ALeadSavedShowsItsGreenBarAndACardDraggedAcrossTheBoardChangesItsStage) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("med_rep")));
    m_shots->save(QStringLiteral("home"));

    const QString name = QStringLiteral("Dr. Hisham Al-Maqtari");
    EXPECT_LT(countPixels(x().grab(m_window), kSuccessGreen, 2), 200) << "green before any save";
    ASSERT_NO_FATAL_FAILURE(quickAddLead(name));
    int green = 0;
    EXPECT_TRUE(waitForColour(x(), m_window, kSuccessGreen, 3000, 15000, &green))
        << "no green bar (" << green << " px); " << shot("no-green-bar");
    m_shots->save(QStringLiteral("saved"));
    EXPECT_EQ(server().countServed("POST", QStringLiteral("/api/marketing/leads/")), 1) << server().servedList().toStdString();
    EXPECT_EQ(e2e::backendLeads(backend(), name).size(), 1u);

    // The board, as kanban, once the sheet has gone and the leads have been reloaded.
    ASSERT_TRUE(waitForShell()) << "the sheet stays; " << shot("sheet-stays");
    const int leadLoads = server().countServed("GET", QStringLiteral("/api/marketing/leads/"));
    x().click(m_window.topLeft() + kNavPipeline);
    ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/api/marketing/leads/")) > leadLoads; },
                          kScreenWait))
        << shot("no-pipeline");
    ASSERT_TRUE(waitForShell()) << shot("no-pipeline-bar");
    x().click(m_window.topLeft() + kKanbanSwitch);
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kThirdColumnEdge, kDemoPurple, 0.2))
        << "no board; " << shot("no-board");
    m_shots->save(QStringLiteral("board"));

    // The first card of the first column, dropped on the third.
    const QPoint card = m_window.topLeft() + kFirstCard;
    const QPoint target = m_window.topLeft() + kThirdColumn;
    const QPoint higher = m_window.topLeft() + kThirdColumnHigher;
    const QRect column = kThirdColumnArea.translated(m_window.topLeft());
    const QRect cardArea(card - QPoint(120, 40), QSize(240, 80));
    const QImage cardBefore = x().grab(cardArea);
    const QImage columnBefore = x().grab(column);
    const int stageChanges = server().countServed("POST", QStringLiteral("/update-stage/"));

    x().movePointer(card);
    x().press();
    // Held still, the card lifts: its place in the column fades.
    EXPECT_TRUE(waitForChange(x(), cardArea, cardBefore, 500, kScreenWait)) << "the card never lifted; " << shot("not-lifted");
    x().glide(card, target, 16);
    // Over the column the lifted card's picture and the drop tint show there.
    ASSERT_TRUE(waitForChange(x(), column, columnBefore, 5000, kScreenWait)) << "nothing over the column; " << shot("no-drag");
    const QImage atTarget = x().grab(column);
    m_shots->save(QStringLiteral("dragging"));
    // Moved within the column, only the lifted card's picture can change what the column shows (its drop tint
    // stays): beneath the native content window it would change nothing.
    x().glide(target, higher, 6);
    int moved = 0;
    const bool follows = waitUntil(
        [&] {
            moved = countChangedPixels(atTarget, x().grab(column));
            return moved > 5000;
        },
        5000);
    const std::string duringDrag = shot("dragging-higher");
    EXPECT_TRUE(follows) << "no card follows the pointer over the board (" << moved << " pixels changed); "
                         << duringDrag;
    x().release();
    x().movePointer(park());
    ASSERT_TRUE(waitUntil([&] { return server().countServed("POST", QStringLiteral("/update-stage/")) > stageChanges; },
                          15000))
        << "no stage change sent; " << shot("not-dropped") << server().servedList().toStdString();
    const Served& sent = [&]() -> const Served& {
        for (auto it = server().served.rbegin(); it != server().served.rend(); ++it)
            if (it->path.contains(QStringLiteral("/update-stage/"))) return *it;
        return server().served.back();
    }();
    const auto body = Json::parse(sent.body.toStdString(), nullptr, false);
    EXPECT_EQ(body.value("new_stage", std::string()), kThirdStage) << sent.body.toStdString();
    m_shots->save(QStringLiteral("dropped"));
}

// The offline road through the host program, with no network manager on the bus: the server goes, Quick Add
// queues the lead; the server comes back on the same port and nothing but the app's own probes can tell it, yet
// the queue empties within the retry interval and the lead reaches the backend once.
TEST_F(HostRoads, QuickAddQueuesWhileTheServerIsGoneAndTheLeadArrivesOnceWhenItIsBack) {
    TcpRelay relay(static_cast<quint16>(QUrl(m_backend->server().origin()).port()));
    ASSERT_TRUE(relay.start());
    QProcessEnvironment noNetworkManager;
    noNetworkManager.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                            QStringLiteral("unix:path=/nonexistent/system_bus_socket"));
    ASSERT_NO_FATAL_FAILURE(startHost(QStringLiteral("http://127.0.0.1:%1").arg(relay.port()), noNetworkManager));
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("med_rep")));

    relay.stop();
    const QString name = QStringLiteral("Dr. Nabil Al-Sharabi");
    ASSERT_NO_FATAL_FAILURE(quickAddLead(name));
    const QByteArray queuedLine = "Offline JSON queued";
    int green = 0;
    EXPECT_TRUE(waitForColour(x(), m_window, kSuccessGreen, 3000, 15000, &green))
        << "no bar for the lead saved offline; " << shot("not-queued") << m_host->log().toStdString();
    m_shots->save(QStringLiteral("queued"));
    // The application's log reaches the console in a debug build only.
    if (m_host->log().contains("│")) {
        EXPECT_TRUE(m_host->log().contains(queuedLine)) << m_host->log().toStdString();
    }
    EXPECT_TRUE(e2e::backendLeads(backend(), name).empty());

    QElapsedTimer back;
    ASSERT_TRUE(relay.start(relay.port())) << "the port was taken meanwhile";
    back.start();
    const auto arrived = [&] { return !e2e::backendLeads(backend(), name).empty(); };
    // The sync service's retry interval: the app's own probes (every 5 s while the server is gone) see it sooner.
    const bool inTime = waitUntil(arrived, 30000);
    const qint64 took = back.elapsed();
    std::cout << "The queued lead reached the backend " << took << " ms after the server was back" << std::endl;
    // A batch that did arrive names what was typed: a key press that went elsewhere shows there.
    QByteArray batch;
    for (const Served& served : server().served)
        if (served.method == "POST" && served.path.contains(QStringLiteral("/mobile/sync/"))) batch = served.body;
    ASSERT_TRUE(inTime) << "the queue still waits after " << took << " ms; " << shot("still-queued")
                        << "\nlast batch: " << batch.toStdString();
    if (m_host->log().contains("│")) {
        EXPECT_TRUE(waitUntil([&] { return m_host->log().contains("Sync complete: 1 items flushed"); }, 10000))
            << m_host->log().toStdString();
    }
    m_shots->save(QStringLiteral("flushed"));
    EXPECT_EQ(e2e::backendLeads(backend(), name).size(), 1u);
}

// On a 1300x900 screen, a signed-in partner's hub (a page that needs about 810 px of its own, more than the window
// leaves it below the bars) scrolls inside the host's 1280x720 window: nothing is drawn below the window, before
// or after the sign-in.
TEST_F(HostRoads, ASignedInPageThatNeedsMoreRoomLeavesTheWindowItsSize) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    const QRect below(0, m_window.bottom() + 2, 1300, 900 - m_window.bottom() - 2);
    ASSERT_TRUE(waitForLoginPage(x(), kScreenWait, m_window)) << shot("no-login");
    const QImage before = x().grab(below);
    ASSERT_FALSE(before.isNull());
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("pharmacy")));
    ASSERT_TRUE(waitUntil([&] { return server().wasServed("GET", QStringLiteral("dashboard")); }, kScreenWait))
        << "the partner's hub never loaded; requests:" << server().servedList().toStdString();
    ASSERT_TRUE(waitForColourAt(kPharmacyHero, kPharmacyGreen, 0.8))
        << "the hub never showed its figures; " << shot("no-hub");
    const std::string picture = shot(QStringLiteral("hub"));
    EXPECT_TRUE(x().grab(below) == before) << "the window grew below its 720 px; " << picture;
}

// Signed in one after another at the host's 1280x720 window on a 1300x900 screen: no home moves the window,
// resizes it or asks for a minimum the screen cannot give.
TEST_F(HostRoads, EachRoleSignsOutAndTheNextSignsInInAWindowThatKeepsItsSizeAndPlace) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    const QSize screenSize = x().screenSize();
    ASSERT_EQ(screenSize, QSize(1300, 900));
    std::string seen;
    const auto checkWindow = [&](const QString& when) {
        const std::optional<XClient::Window> window = x().findWindow(QStringLiteral("vantora_field_app"));
        ASSERT_TRUE(window.has_value()) << "no host window " << when.toStdString();
        const QSize minimum = window->minimum.value_or(QSize(0, 0));
        seen += QStringLiteral("\n  %1: %2x%3 at %4,%5, minimum %6x%7")
                    .arg(when)
                    .arg(window->geometry.width())
                    .arg(window->geometry.height())
                    .arg(window->geometry.x())
                    .arg(window->geometry.y())
                    .arg(minimum.width())
                    .arg(minimum.height())
                    .toStdString();
        EXPECT_EQ(window->geometry, m_window) << when.toStdString() << "; " << shot(when + "-window");
        EXPECT_LE(minimum.width(), screenSize.width()) << when.toStdString();
        EXPECT_LE(minimum.height(), screenSize.height()) << when.toStdString();
    };
    checkWindow(QStringLiteral("login"));

    // Every account of the backend whose role has a home of its own, the partner hubs that need more room
    // than the window gives among them.
    const QStringList accounts = {
        QStringLiteral("med_rep"),    QStringLiteral("pharmacy"),   QStringLiteral("distributor"),
        QStringLiteral("sales_rep"),  QStringLiteral("supervisor_distributor"), QStringLiteral("supplier"),
        QStringLiteral("wholesaler"), QStringLiteral("laboratory"), QStringLiteral("lab_tech"),
        QStringLiteral("radiology"),  QStringLiteral("rad_tech"),   QStringLiteral("hospital_admin"),
        QStringLiteral("surgeon"),    QStringLiteral("doctor"),     QStringLiteral("aggregator")};
    for (const QString& account : accounts) {
        SCOPED_TRACE(account.toStdString());
        ASSERT_NO_FATAL_FAILURE(signIn(account));
        m_shots->save(account + QStringLiteral("-home"));
        ASSERT_NO_FATAL_FAILURE(checkWindow(account));
        // The distributors' consoles have no menu button; their team feed has.
        if (account.contains(QLatin1String("distributor"))) {
            ASSERT_NO_FATAL_FAILURE(openTeamFeed());
        }
        ASSERT_NO_FATAL_FAILURE(signOut());
        ASSERT_NO_FATAL_FAILURE(checkWindow(account + QStringLiteral("-signed-out")));
    }
    std::cout << "Host window seen:" << seen << std::endl;
}

// The host on a laptop's screen, its window framed by a window manager: the window, asked for at (10, 10) and
// 1280 by 720, stays whole on the screen, frame and Close button included.
class FramedHostRoads : public HostRoads {
protected:
    bool withWindowManager() const override { return true; }

    // The window manager frames the login page and the signed-in pages differently.
    void followWindow() override {
        const std::optional<XClient::Window> window = x().findWindow(QStringLiteral("vantora_field_app"));
        if (!window || window->geometry.isEmpty()) return;
        m_window = window->geometry;
        m_frame = window->frame;
    }

    QRect m_frame;

    // Waits until the host has fitted its window into the screen, frame and all, and takes its place.
    void waitForFittedWindow() {
        const QRect screen(QPoint(0, 0), x().screenSize());
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<XClient::Window> window = x().findWindow(QStringLiteral("vantora_field_app"));
            return window && screen.contains(window->frame) && screen.contains(window->geometry);
        }, kScreenWait)) << "the window is not fitted into the screen; " << shot("unfitted");
        followWindow();
    }

    // Starts the host and takes where the window manager shows its window.
    void startFramedHost() {
        ASSERT_NO_FATAL_FAILURE(startHost());
        std::optional<XClient::Window> window;
        ASSERT_TRUE(waitUntil([&] {
            window = x().findWindow(QStringLiteral("vantora_field_app"));
            return window && window->frame != window->geometry;
        }, kScreenWait)) << "the window manager never framed the window; " << shot("unframed");
        // The host fits its window again once the frame is known: its place is the one the login page shows in.
        ASSERT_TRUE(waitForLogin()) << "no login page in the framed window; " << shot("no-login");
        x().movePointer(park());
    }
};

class HostOnDesktop : public FramedHostRoads, public ::testing::WithParamInterface<const char*> {
protected:
    QString screenSize() const override { return QString::fromLatin1(GetParam()) + QStringLiteral("x24"); }
};

TEST_P(HostOnDesktop, TheFramedWindowStaysWholeAndAClickAfterTheDrawerClosedWithEscReachesThePage) {
    ASSERT_NO_FATAL_FAILURE(startFramedHost());
    // The window's content, with the app's own caption strip and Close button, is all on the screen; so is the
    // frame around it, where the window leaves room for one.
    const QRect screen(QPoint(0, 0), x().screenSize());
    EXPECT_TRUE(screen.contains(m_window)) << "the window leaves the screen; " << shot("window-off-screen");
    if (m_window.width() < screen.width() && m_window.height() < screen.height()) {
        EXPECT_TRUE(screen.contains(m_frame)) << "the frame leaves the screen; " << shot("frame-off-screen");
    }
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("med_rep")));
    ASSERT_NO_FATAL_FAILURE(waitForFittedWindow());
    EXPECT_TRUE(screen.contains(m_window)) << "the signed-in window leaves the screen; " << shot("home-off-screen");
    shot(QStringLiteral("home"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(openDrawer().has_value()) << "no drawer; " << shot("no-drawer");
        x().pressKey(kEscape);
        const QRect foot = kDrawerFoot.translated(m_window.topLeft());
        ASSERT_TRUE(waitUntil([&] { return countPixels(x().grab(foot), kErrorRed) < 30; }, kScreenWait))
            << "the drawer stays after Esc; " << shot("drawer-after-escape");
        // One click on the menu button again: it must open the drawer, not be swallowed.
        EXPECT_TRUE(openDrawer().has_value()) << "the first click after Esc was lost; " << shot("click-after-escape");
        x().pressKey(kEscape);
        ASSERT_TRUE(waitUntil([&] { return countPixels(x().grab(foot), kErrorRed) < 30; }, kScreenWait));
    }
    shot(QStringLiteral("after-escapes"));
}

// The floating Quick Actions stand in the bottom end corner of the window on every partner hub and on the team
// feed, pages that need a little more height than the window leaves them: a user reaches the partner tiles.
TEST_P(HostOnDesktop, QuickActionsStandInTheWindowOnThePartnerHubsAndTheTeamFeed) {
    ASSERT_NO_FATAL_FAILURE(startFramedHost());
    // The button's blue face fills much of this corner (the end edge: the right in English).
    const auto quickActionsInView = [&](const QString& where) {
        const QRect corner(m_window.right() - 300, m_window.bottom() - 100, 300, 100);
        int seen = 0;
        EXPECT_TRUE(waitForColour(x(), corner, kPrimaryBlue, 4000, kScreenWait, &seen))
            << where.toStdString() << ": no Quick Actions in the window's corner (" << seen << " blue pixels); "
            << shot(where + QStringLiteral("-no-quick-actions"));
    };
    const QStringList hubs = {QStringLiteral("pharmacy"), QStringLiteral("laboratory"), QStringLiteral("lab_tech"),
                              QStringLiteral("radiology"), QStringLiteral("rad_tech"),
                              QStringLiteral("hospital_admin"), QStringLiteral("doctor"), QStringLiteral("aggregator")};
    for (const QString& account : hubs) {
        SCOPED_TRACE(account.toStdString());
        ASSERT_NO_FATAL_FAILURE(signIn(account));
        ASSERT_NO_FATAL_FAILURE(waitForFittedWindow());
        quickActionsInView(account);
        m_shots->save(account + QStringLiteral("-hub"));
        ASSERT_NO_FATAL_FAILURE(signOut());
    }
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("distributor")));
    ASSERT_NO_FATAL_FAILURE(waitForFittedWindow());
    ASSERT_NO_FATAL_FAILURE(openTeamFeed());
    quickActionsInView(QStringLiteral("team-feed"));
    m_shots->save(QStringLiteral("team-feed"));
}

INSTANTIATE_TEST_SUITE_P(LaptopScreens, HostOnDesktop, ::testing::Values("1280x720", "1366x768"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("screen_") + info.param;
                         });

// One road of a desktop user per screen and language: the host framed by the window manager on a laptop's
// screen, in English or in Arabic (switched in the drawer after the sign-in; the page mirrors, so every point
// of the English layout is taken from the other edge).
struct DesktopRoad {
    const char* screen;
    bool arabic;
};

class HostOnDesktopRoads : public FramedHostRoads, public ::testing::WithParamInterface<DesktopRoad> {
protected:
    QString screenSize() const override { return QString::fromLatin1(GetParam().screen) + QStringLiteral("x24"); }
    static const DesktopRoad& road() { return GetParam(); }

    // The window's point for a point of the English layout, where the window is now.
    QPoint at(QPoint english) {
        followWindow();
        return mirrored(QRect(english, QSize(1, 1))).topLeft();
    }

    void wheel(QPoint where, bool down, int notches) {
        for (int i = 0; i < notches; ++i) x().click(where, static_cast<XClient::Button>(down ? 5 : 4));
    }

    // Signs in and, on an Arabic road, switches the language from the drawer.
    void signInOnRoad(const QString& account) {
        ASSERT_NO_FATAL_FAILURE(startFramedHost());
        ASSERT_NO_FATAL_FAILURE(signIn(account));
        ASSERT_NO_FATAL_FAILURE(waitForFittedWindow());
        if (road().arabic) {
            ASSERT_NO_FATAL_FAILURE(switchLanguage(true));
        }
    }

    // Whether the drawer's red Sign Out row shows at either edge of the window.
    bool drawerShown() {
        followWindow();
        for (const bool rightToLeft : {false, true}) {
            const bool kept = std::exchange(m_rightToLeft, rightToLeft);
            const QRect foot = mirrored(kDrawerFoot).intersected(m_window);
            m_rightToLeft = kept;
            if (!boxOfColour(x().grab(foot), foot, kErrorRed, 30).isEmpty()) return true;
        }
        return false;
    }

    // Whether `chosen` is the blue half of the language switch of a drawer at rest around `middle`: a half's
    // width, a half's way from the middle (a drawer still sliding shows its switch nearer the edge).
    static bool atRest(const QRect& chosen, int middle) {
        return !chosen.isEmpty() && chosen.width() < kSwitchHalfWidth &&
               std::abs(std::abs(chosen.center().x() - middle) - kSwitchHalfCentre) <= 3;
    }

    // Switches the language in the drawer. Right after a sign-in the home may still be replaced by its finished
    // form, and a drawer opened over the page that goes ends with it (at once, or before the press on the switch
    // lands): then the drawer is opened again.
    void switchLanguage(bool toArabic) {
        for (int attempt = 1;; ++attempt) {
            ASSERT_LE(attempt, 3) << "the language stays; " << shot("no-switch");
            x().click(at(kMenuButton));
            x().movePointer(park());
            const std::optional<QRect> signOutRow = waitForDrawerIn(attempt == 3 ? kScreenWait : kScreenWait / 4);
            if (!signOutRow) continue;
            m_shots->save(QStringLiteral("drawer-for-language"));
            // The switch stands just above Sign Out, centred in the drawer, its two halves side by side: the
            // chosen one is blue (fading in as the drawer is made), the other is its mirror image across the
            // drawer's middle (in either order).
            const QRect drawer = mirrored(QRect(0, 0, kDrawerWidth, 1));
            const int middle = (drawer.left() + drawer.right()) / 2;
            const QRect band(middle - kSwitchHalfWidth, signOutRow->top() - 95, 2 * kSwitchHalfWidth, 85);
            QRect chosen;
            (void)waitUntil([&] {
                chosen = boxOfColour(x().grab(band), band, kPrimaryBlue, 500);
                return atRest(chosen, middle);
            }, kScreenWait / 4);
            if (!atRest(chosen, middle)) {
                (void)waitUntil([&] { return !drawerShown(); }, kScreenWait);
                continue;
            }
            const QPoint other(drawer.left() + drawer.right() - chosen.center().x(), chosen.center().y());
            x().click(other);
            x().movePointer(park());
            // The page mirrors, and the open drawer with it: it stands at the other edge. A drawer gone from
            // both edges for a second has ended with its page.
            const bool from = std::exchange(m_rightToLeft, toArabic);
            QElapsedTimer gone;
            bool switched = false;
            (void)waitUntil([&] {
                if (waitForDrawerIn(0)) return switched = true;
                if (drawerShown()) {
                    gone.invalidate();
                } else if (!gone.isValid()) {
                    gone.start();
                }
                return gone.isValid() && gone.elapsed() > 1000;
            }, kScreenWait);
            if (switched) break;
            m_rightToLeft = from;
            (void)waitUntil([&] { return !drawerShown(); }, kScreenWait);
        }
        x().pressKey(kEscape);
        ASSERT_TRUE(waitUntil([&] { return !drawerShown(); }, kScreenWait))
            << "the drawer stays after Esc; " << shot("drawer-after-switch");
        ASSERT_TRUE(waitForShell()) << "no page after the switch; " << shot("no-page-after-switch");
    }

    QString language() const { return QString::fromLatin1(road().arabic ? "ar" : "en"); }

    // The drawer's width, from the window's start edge, and half the width of its language switch.
    static constexpr int kDrawerWidth = 300;
    static constexpr int kSwitchHalfWidth = 72;
    // From the drawer's middle to the centre of either half of the switch.
    static constexpr int kSwitchHalfCentre = 34;
};


// The outreach centre with two users selected: the bulk bar, dark with its blue "Bulk Make Leads", stands whole
// at the foot of the window. The second user is ticked from the keyboard, on the card below the first.
TEST_P(HostOnDesktopRoads, TwoUsersSelectedShowTheBulkBarInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(signInOnRoad(QStringLiteral("med_rep")));
    const int loads = server().countServed("GET", QStringLiteral("/marketing/users/follow-up/"));
    x().click(at(kNavOutreach));
    x().movePointer(park());
    ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/marketing/users/follow-up/")) > loads; },
                          kScreenWait))
        << shot("no-outreach");
    ASSERT_TRUE(waitForColourAt(kFirstCardWhatsApp, kWhatsAppGreen, 0.9))
        << "no user cards; " << shot("no-cards");
    m_shots->save(QStringLiteral("outreach-") + language());
    const QRect foot(m_window.left(), m_window.bottom() - 220, m_window.width(), 220);
    EXPECT_LT(countPixels(x().grab(foot), kBulkBarDark, 2), 2000) << "a bulk bar before any selection";
    x().click(at(kFirstCardTick));
    x().pressKey(kDown);
    x().pressKey(kSpace);
    x().movePointer(park());
    // The bar rises into place: whole, its dark pill holds the blue button.
    int dark = 0, blue = 0;
    const bool shown = waitUntil([&] {
        const std::optional<QPoint> pill = centreOfColour(x(), foot, kBulkBarDark, 30000);
        dark = countPixels(x().grab(foot), kBulkBarDark, 2);
        if (!pill) return false;
        const QRect button(pill->x() - m_window.width() / 2, pill->y() - 28, m_window.width(), 56);
        blue = countPixels(x().grab(button.intersected(m_window)), kPrimaryBlue, 2);
        return blue > 2000;
    }, kScreenWait);
    EXPECT_TRUE(shown) << "no bulk bar with Bulk Make Leads at the window's foot (" << dark << " dark px, " << blue
                       << " blue); " << shot("no-bulk-bar");
    m_shots->save(QStringLiteral("two-selected-") + language());
}

// The onboarding form: Taiz chosen in Governorate, then the wheel turned over the box scrolls the form and
// leaves the choice (another governorate would load its districts).
TEST_P(HostOnDesktopRoads, TheWheelOverAChosenGovernorateScrollsTheFormAndKeepsTheChoice) {
    ASSERT_NO_FATAL_FAILURE(signInOnRoad(QStringLiteral("distributor")));
    // The console is built again once its figures are in: the press waits for them.
    ASSERT_TRUE(waitForColourAt(kConsoleFirstFigure, kFigureBlue, 0.08)) << "no console figures; " << shot("no-figures");
    x().click(at(kOnboardPartner));
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kPharmacyTileTop, kPharmacyTile, 0.9))
        << "no category sheet; " << shot("no-sheet");
    x().click(at(kPharmacyCategory));
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kChosenCategory, kChosenCategoryFill, 0.9))
        << "no form with Pharmacy chosen; " << shot("no-form");
    // Down the form by its margin, where no control takes the wheel, to the territory section.
    wheel(at(kFormMargin), true, kNotchesToTerritory);
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kGpsButton, kGpsBlue, 0.9))
        << "the form is not at its territory section; " << shot("no-territory");
    m_shots->save(QStringLiteral("territory-") + language());
    const int regionLoads = server().countServed("GET", QStringLiteral("/marketing/regions/"));
    x().click(at(kGovernorateBox));
    // The list opens as the press is handled; the keys that follow reach it.
    for (int i = 0; i < 2; ++i) x().pressKey(kDown);  // the open list starts on Sanaa: Aden, Taiz
    x().pressKey(kReturn);
    ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/marketing/regions/")) > regionLoads; },
                          kScreenWait))
        << "choosing Taiz loaded no districts; " << shot("no-districts");
    ASSERT_TRUE(waitForColourAt(kDistrictBox, kOpenBoxFill, 0.9))
        << "the district box stays closed; " << shot("no-district-box");
    m_shots->save(QStringLiteral("taiz-chosen-") + language());
    const int afterChoice = server().countServed("GET", QStringLiteral("/marketing/regions/"));
    const QImage chosen = x().grab(m_window);

    wheel(at(kGovernorateBox), true, 2);
    x().movePointer(park());
    EXPECT_TRUE(waitForChange(x(), m_window, chosen, 10000, kScreenWait)) << "the form did not scroll; " << shot("not-scrolled");
    m_shots->save(QStringLiteral("wheel-over-box-") + language());
    // Back to the console, whose menu opens the drawer for the sign-out. The back press is handled after the
    // wheel's notches: once the console is shown, a governorate the wheel had changed would have sent its load.
    x().click(at(kMenuButton));
    x().movePointer(park());
    ASSERT_TRUE(waitForShell()) << "the back arrow stays; " << shot("no-back");
    EXPECT_EQ(server().countServed("GET", QStringLiteral("/marketing/regions/")), afterChoice)
        << "the wheel changed the governorate; " << shot("choice-changed");
}

INSTANTIATE_TEST_SUITE_P(LaptopScreens, HostOnDesktopRoads,
                         ::testing::Values(DesktopRoad{"1280x720", false}, DesktopRoad{"1280x720", true},
                                           DesktopRoad{"1366x768", false}, DesktopRoad{"1366x768", true}),
                         [](const ::testing::TestParamInfo<DesktopRoad>& info) {
                             return std::string("screen_") + info.param.screen + (info.param.arabic ? "_ar" : "_en");
                         });

}  // namespace
