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
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace onscreen;
using Json = nlohmann::ordered_json;

const QString kSecret = QStringLiteral("on-screen-roads-secret");
const QString kPassword = QStringLiteral("on-screen-roads-password");

// Where the controls are in the host's 1280x720 window (English, wide layout), from the window's top left: the
// regions where each control can be, searched for its own look there.
// The menu button's three white lines on the page's blue bar (a pushed page shows its back arrow there).
const QRect kMenuButtonArea(14, 160, 30, 36);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
// Where the drawer's Quick Add row stands at rest: its green icon as far from the start edge as Sign Out's red.
const QRect kDrawerQuickAddRow(0, 215, 300, 50);
// Quick Add's Save along the sheet's foot, and its fields' fill. The fields are found above Save by their fill on a
// line through their left ends, clear of the failed campaign load's message bar that stands for 4 s above Save
// while offline, over the middle of the phone field (x 330 to 970 of the window).
const QRect kQuickAddFoot(0, 630, 1280, 90);  // below the phone field's blue icon
const QRgb kFieldFill = qRgb(0xE0, 0xF2, 0xFE);
constexpr int kQuickAddFieldLine = 156;  // from Save's start edge
// The navigation bar's band and its entries' grey (the shown page's own entry is blue on a light fill).
const QRect kNavBand(0, 100, 1280, 30);
const QRgb kNavGrey = qRgb(0x47, 0x55, 0x69);
// The pipeline's List/Kanban switch, its end half (Kanban) in the lighter blue of the half not chosen.
const QRect kViewSwitchEnd(640, 270, 640, 60);
const QRgb kSwitchUnchosen = qRgb(0x1E, 0x96, 0xFE);
// The board: the first card of "New / Untouched" by its blue start edge, and "Demo Scheduled", the third column,
// by its purple top edge; the drop points and the watched area are taken from that edge.
const QRect kFirstCardEdge(15, 395, 40, 165);
const QRgb kCardEdgeBlue = qRgb(0x21, 0x96, 0xF3);
const QRect kThirdColumnTop(700, 330, 420, 30);
const std::string kThirdStage = "demo";
const QRgb kBulkBarDark = qRgb(0x1E, 0x27, 0x33);
// The outreach centre's first user card by its green WhatsApp button, there once the cards are in, and the cards'
// tick boxes by their grey outline (blue once ticked).
const QRect kFirstCardWhatsAppRow(20, 515, 1240, 65);
const QRgb kWhatsAppGreen = qRgb(0x25, 0xD3, 0x66);
const QRgb kTickGrey = qRgb(0x9E, 0x9E, 0x9E);
// The distributor's console: where its hero card shows "Onboard B2B Partner" in green, where the category sheet
// stands its Pharmacy tile, the form's margin (a place beside the form, where no control takes the wheel), the
// wheel notches down to the territory section and where the Governorate box stands there.
const QRect kConsoleButtons(0, 380, 700, 120);
// The console's first figure card's blue amount, there once the console's figures are in.
const QRect kConsoleFirstFigure(29, 612, 130, 28);
const QRgb kFigureBlue = qRgb(0x21, 0x96, 0xF3);
const QRect kPharmacyTileArea(200, 560, 200, 160);
const QRgb kPharmacyTile = qRgb(0xE5, 0xF4, 0xF3);
const QPoint kFormMargin(1150, 500);
constexpr int kNotchesToTerritory = 18;
const QRect kGovernorateArea(190, 280, 310, 90);
// What shows each of those steps done: the form with Pharmacy chosen, the territory section's GPS button where the
// notches bring it, and the district box open once Taiz is chosen.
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
// The far end of the drawer's blue head, over the window's caption.
const QRect kDrawerHeadEnd(280, 15, 10, 20);
// The signed-in shell with nothing over it, as every home shows it: the navy caption across the top and the page's
// blue bar under the navigation, neither dimmed by a drawer or a sheet (middle strips, clear of any text in either
// language).
const QRect kShellCaption(440, 20, 400, 40);
const QRgb kCaptionNavy = qRgb(0x00, 0x15, 0x33);
const QRect kPageBar(440, 165, 400, 10);
// The board's third column's purple, and the pharmacy hub's green hero card.
const QRgb kDemoPurple = qRgb(0x9C, 0x27, 0xB0);
const QRect kPharmacyHero(888, 240, 4, 130);
const QRgb kPharmacyGreen = qRgb(0x3C, 0x89, 0x3F);
// What a step may take on a loaded machine before its failure is reported; the waits end as soon as the screen
// shows what they wait for.
constexpr int kScreenWait = 60000;
// Two reads of a control this far apart, frames apart on any machine, that show it the same have seen it stand.
constexpr int kSteadyGap = 100;
// The navy of a pushed page's back arrow on its white bar.
const QRgb kBackArrowNavy = qRgb(0x00, 0x2B, 0x6B);

bool looksLike(QRgb p, QRgb colour, int tolerance = 2) {
    return std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
}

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
        const std::optional<QPoint> identifier = waitUntilLoginIdentifier();
        ASSERT_TRUE(identifier.has_value()) << "no SIGN IN standing; " << shot("no-sign-in-button");
        const QImage login = x().grab(m_window);
        // The field takes the keys: after a refusal or a sign-out the focus may be anywhere on the form.
        x().click(*identifier);
        const int sent = server().countServed("POST", QStringLiteral("/api/token/"));
        x().pressControlKey('a');
        x().type(username.toLatin1());
        x().pressKey(kReturn);
        x().pressControlKey('a');
        x().type(kPassword.toLatin1());
        x().pressKey(kReturn);
        ASSERT_TRUE(waitUntil([&] { return server().countServed("POST", QStringLiteral("/api/token/")) > sent; }, kScreenWait))
            << "no sign-in sent for " << username.toStdString() << "; " << shot("sign-in-not-sent");
        // What was typed reached the form: the sign-in names the account and carries its password.
        QByteArray body;
        for (const Served& one : server().served)
            if (one.method == "POST" && one.path.contains(QStringLiteral("/api/token/"))) body = one.body;
        ASSERT_TRUE(body.contains(username.toLatin1()) && body.contains(kPassword.toLatin1()))
            << "the sign-in sent " << body.toStdString() << " for " << username.toStdString() << "; " << shot("sign-in-sent-other");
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

    // Waits until the shell shows its page with nothing over it (no drawer, no sheet), and keeps showing it.
    bool waitForShell(int milliseconds = kScreenWait) {
        return waitForHeld([&] {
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
        // The console's own entry is blue; the team feed is the first grey one.
        ASSERT_NO_FATAL_FAILURE(pressNavEntry(0));
        ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/marketing/team/activities/")) > loads; },
                              kScreenWait))
            << "no team feed; " << shot("no-feed");
        ASSERT_TRUE(waitForShell()) << shot("no-feed-bar");
    }

    // Waits until `shows` holds on every read over some frames: a look caught once may be a frame of a sheet passing
    // by or of a page about to be built again.
    bool waitForHeld(const std::function<bool()>& shows, int milliseconds) {
        QElapsedTimer held;
        return waitUntil([&] {
            if (!shows()) {
                held.invalidate();
                return false;
            }
            if (!held.isValid()) held.start();
            return held.elapsed() >= kSteadyGap;
        }, milliseconds);
    }

    // Waits until at least `share` of a rect of the English layout (mirrored in Arabic) shows `colour` and keeps it,
    // wherever the window is meanwhile.
    bool waitForColourAt(const QRect& english, QRgb colour, double share, int milliseconds = kScreenWait) {
        return waitForHeld([&] {
            followWindow();
            const QRect rect = mirrored(english).intersected(m_window);
            return !rect.isEmpty() &&
                   countPixels(x().grab(rect), colour, 2) >= static_cast<int>(english.width() * english.height() * share);
        }, milliseconds);
    }

    // Waits until `colour` shows in `english` (mirrored in Arabic) as a box of at least `pixels` pixels that `fits`
    // takes, the same box on two reads some frames apart: a control that slides or rises in, or a page built again,
    // shows another box or none from one read to the next until it stands where it will be pressed. The box on the
    // screen.
    std::optional<QRect> waitForSteadyBox(const QRect& english, QRgb colour, int pixels,
                                          const std::function<bool(const QRect&)>& fits = {},
                                          int milliseconds = kScreenWait) {
        return waitForSteadyBoxIn([&] { return mirrored(english).intersected(m_window); }, colour, pixels, fits,
                                  milliseconds);
    }

    // The same in a rect of the screen that `region` gives on each read.
    std::optional<QRect> waitForSteadyBoxIn(const std::function<QRect()>& region, QRgb colour, int pixels,
                                            const std::function<bool(const QRect&)>& fits = {},
                                            int milliseconds = kScreenWait) {
        return onscreen::waitForSteadyBox(
            x(), [&] {
                followWindow();
                return region();
            },
            colour, pixels, fits, milliseconds, kSteadyGap);
    }

    // The login page's identifier field once SIGN IN stands, wherever the window is.
    std::optional<QPoint> waitUntilLoginIdentifier() {
        followWindow();
        return waitForLoginIdentifier(x(), kScreenWait, m_window);
    }

    // A box of about `width` by `height` (a few pixels either way for anti-aliasing).
    static std::function<bool(const QRect&)> sized(int width, int height, int slack = 3) {
        return [=](const QRect& box) {
            return std::abs(box.width() - width) <= slack && std::abs(box.height() - height) <= slack;
        };
    }

    // Whether the page's menu button shows at the start edge of a page laid out from the right or from the left.
    bool menuAt(bool rightToLeft) {
        const bool kept = std::exchange(m_rightToLeft, rightToLeft);
        const QRect area = mirrored(kMenuButtonArea).intersected(m_window);
        m_rightToLeft = kept;
        const QImage shown = x().grab(area);
        const QRect box = boxOfColour(shown, area, kWhite, 60);
        return !box.isEmpty() && sized(16, 12)(box) && menuLines(shown, box.translated(-area.topLeft())) >= 3;
    }

    // The rows of `box` in `shown` that are white from end to end: the menu button's three lines give six, a round
    // icon such as the refresh arrow none or one.
    static int menuLines(const QImage& shown, const QRect& box) {
        int lines = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            bool whole = true;
            for (int px = box.left() + 1; px < box.right() && whole; ++px) whole = looksLike(shown.pixel(px, y), kWhite);
            lines += whole;
        }
        return lines;
    }

    // Waits until the page's bar shows its menu button (three white lines on the blue bar) or, with `back`, a pushed
    // page's navy back arrow, standing; its centre.
    std::optional<QPoint> waitForBarButton(bool back = false) {
        const std::optional<QRect> box = back ? waitForSteadyBox(kMenuButtonArea, kBackArrowNavy, 20, sized(16, 14, 5))
                                              : waitForSteadyBox(kMenuButtonArea, kWhite, 60, [this](const QRect& box) {
                                                    return sized(16, 12)(box) && menuAt(m_rightToLeft);
                                                });
        if (!box) return std::nullopt;
        return box->center();
    }

    // The entries of the navigation bar in their grey (the shown page's own entry, blue, is not among them) from
    // the start edge: runs of the band's columns that show the grey, parted where a gap wider than an icon's
    // distance from its label lies between them.
    std::vector<QRect> navEntries() {
        const QRect band = mirrored(kNavBand).intersected(m_window);
        const QImage shown = x().grab(band);
        std::vector<QRect> entries;
        int start = -1, end = -1, count = 0;
        const auto close = [&] {
            if (start >= 0 && count >= 20)
                entries.emplace_back(band.left() + start, band.top(), end - start + 1, band.height());
            start = -1, count = 0;
        };
        for (int px = 0; px < shown.width(); ++px) {
            int inColumn = 0;
            for (int y = 0; y < shown.height(); ++y) inColumn += looksLike(shown.pixel(px, y), kNavGrey, 16);  // thin text: its edges blend
            if (!inColumn) continue;
            if (start >= 0 && px - end > 16) close();
            if (start < 0) start = px;
            end = px, count += inColumn;
        }
        close();
        if (m_rightToLeft) std::reverse(entries.begin(), entries.end());
        return entries;
    }

    // Waits until the navigation bar shows the same grey entries on two reads some frames apart and presses the one
    // `fromStart` places from the start edge.
    void pressNavEntry(int fromStart) {
        std::vector<QRect> last;
        QElapsedTimer seen;
        std::optional<QPoint> entry;
        (void)waitUntil([&] {
            followWindow();
            const std::vector<QRect> entries = navEntries();
            if (static_cast<int>(entries.size()) <= fromStart || entries != last) {
                last = entries;
                seen.start();
                return false;
            }
            if (seen.elapsed() < kSteadyGap) return false;
            entry = entries[static_cast<std::size_t>(fromStart)].center();
            return true;
        }, kScreenWait);
        ASSERT_TRUE(entry.has_value()) << "no navigation entry " << fromStart << "; " << shot("no-nav-entry");
        x().click(*entry);
        x().movePointer(park());
    }

    // The fields' fill crossed by the screen's column `column` from `bottom` up to the window's top, nearest first:
    // one span per field, as tall as the field.
    std::vector<QRect> fieldsAbove(int column, int bottom) {
        const QRect line(column, m_window.top(), 1, bottom - m_window.top());
        const QImage shown = x().grab(line);
        std::vector<QRect> fields;
        int end = -1;
        for (int y = shown.height() - 1; y >= -1; --y) {
            const bool fill = y >= 0 && looksLike(shown.pixel(0, y), kFieldFill);
            if (fill && end < 0) end = y;
            if (!fill && end >= 0) {
                if (end - y >= 30) fields.emplace_back(column, line.top() + y + 1, 1, end - y);
                end = -1;
            }
        }
        return fields;
    }

    // Waits until a field's box past its icon shows typed text: its dark pixels.
    bool waitForTyped(const QRect& box, int pixels) {
        return waitUntil([&] { return countDarkPixels(x().grab(box)) >= pixels; }, kScreenWait);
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
    // The row standing on two reads some frames apart.
    std::optional<QRect> waitForDrawerIn(int milliseconds = kScreenWait) {
        return waitForSteadyBox(
            kDrawerFoot, kErrorRed, 30, [this](const QRect& row) { return atDrawerStart(row) && drawerHeadIn(); },
            milliseconds);
    }

    // Whether the drawer's blue head reaches its far edge, which it does only once the drawer is in; without a
    // drawer the window's navy caption is there. (A red mark of the page beneath, such as a directive card's
    // edge, can sit where the Sign Out row comes.)
    bool drawerHeadIn() {
        const QRect headEnd = mirrored(kDrawerHeadEnd);
        return !boxOfColour(x().grab(headEnd), headEnd, kPrimaryBlue, headEnd.width() * headEnd.height() * 9 / 10)
                    .isEmpty();
    }

    // Whether a box in the drawer starts where the drawer at rest starts its rows' icons.
    bool atDrawerStart(const QRect& box) const {
        const int fromEdge = m_rightToLeft ? m_window.right() - box.right() : box.left() - m_window.left();
        return std::abs(fromEdge - kSignOutStart) <= 1;
    }

    // Whether the drawer's Sign Out row shows where the drawer at rest puts it, on this read.
    bool drawerAtRest() {
        followWindow();
        const QRect foot = mirrored(kDrawerFoot).intersected(m_window);
        const QRect row = boxOfColour(x().grab(foot), foot, kErrorRed, 30);
        return !row.isEmpty() && atDrawerStart(row) && drawerHeadIn();
    }

    // Opens the drawer from the page's menu button and waits until it has come in with its red Sign Out row;
    // the row's centre on the screen.
    std::optional<QPoint> openDrawer() {
        const std::optional<QPoint> menu = waitForBarButton();
        if (!menu) return std::nullopt;
        x().click(*menu);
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
    // campaigns first and its Save is busy meanwhile (lighter), so the form is filled once Save stands in its own
    // blue. The fields show no focus without a window manager to make the window active, so each one's typed text
    // is awaited in it before the next press.
    void quickAddLead(const QString& name) {
        ASSERT_TRUE(openDrawer().has_value()) << "no drawer; " << shot("no-drawer");
        const std::optional<QRect> row = waitForSteadyBox(kDrawerQuickAddRow, kSuccessGreen, 15,
                                                          [this](const QRect& icon) { return atDrawerStart(icon); });
        ASSERT_TRUE(row.has_value()) << "no Quick Add row in the drawer; " << shot("no-quick-add-row");
        x().click(row->center());
        x().movePointer(park());
        const std::optional<QRect> save = waitForSteadyBox(kQuickAddFoot, kPrimaryBlue, 40000, [](const QRect& box) {
            return box.width() > 1000 && box.height() >= 48 && box.height() <= 64;
        });
        ASSERT_TRUE(save.has_value()) << "no Quick Add sheet ready to save; " << shot("no-sheet");
        m_shots->save(QStringLiteral("quick-add"));
        // Phone, facility and name, up from Save.
        const int line = save->left() + kQuickAddFieldLine;
        const std::vector<QRect> fields = fieldsAbove(line, save->top());
        ASSERT_GE(fields.size(), 3u) << "no name and phone fields above Save; " << shot("no-fields");
        const auto typed = [&](const QRect& field) {
            return QRect(save->left() + 40, field.top() + 6, 500, field.height() - 12);
        };
        x().click(QPoint(line, fields[2].center().y()));
        x().type(name.toLatin1());
        ASSERT_TRUE(waitForTyped(typed(fields[2]), 150)) << "the name field shows no name; " << shot("no-name");
        x().click(QPoint(line, fields[0].center().y()));
        x().type("733456789");
        ASSERT_TRUE(waitForTyped(typed(fields[0]), 80)) << "the phone field shows no number; " << shot("no-phone");
        m_shots->save(QStringLiteral("quick-add-filled"));
        // Save's start end, clear of the message bar.
        x().click(QPoint(save->left() + 116, save->center().y()));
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
    EXPECT_TRUE(waitForColour(x(), m_window, kSuccessGreen, 3000, kScreenWait, &green))
        << "no green bar (" << green << " px); " << shot("no-green-bar");
    m_shots->save(QStringLiteral("saved"));
    EXPECT_EQ(server().countServed("POST", QStringLiteral("/api/marketing/leads/")), 1) << server().servedList().toStdString();
    const auto leads = e2e::backendLeads(backend(), name);
    ASSERT_EQ(leads.size(), 1u);
    // The number typed reached its own field.
    EXPECT_EQ(leads.front().value("phone_number", std::string()), "733456789") << leads.front().dump();

    // The board, as kanban, once the sheet has gone and the leads have been reloaded.
    ASSERT_TRUE(waitForShell()) << "the sheet stays; " << shot("sheet-stays");
    const int leadLoads = server().countServed("GET", QStringLiteral("/api/marketing/leads/"));
    // The dashboard's own entry is blue; the pipeline is the second grey one, after the outreach centre.
    ASSERT_NO_FATAL_FAILURE(pressNavEntry(1));
    ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/api/marketing/leads/")) > leadLoads; },
                          kScreenWait))
        << shot("no-pipeline");
    ASSERT_TRUE(waitForShell()) << shot("no-pipeline-bar");
    const std::optional<QRect> kanban = waitForSteadyBox(kViewSwitchEnd, kSwitchUnchosen, 15000, [](const QRect& half) {
        return half.width() > 500 && half.height() >= 34 && half.height() <= 46;
    });
    ASSERT_TRUE(kanban.has_value()) << "no Kanban half of the view switch; " << shot("no-switch");
    m_shots->save(QStringLiteral("pipeline"));
    x().click(kanban->center());
    x().movePointer(park());
    const std::optional<QRect> third = waitForSteadyBox(kThirdColumnTop, kDemoPurple, 600, [](const QRect& edge) {
        return edge.width() >= 300 && edge.width() <= 350 && edge.height() <= 6;
    });
    ASSERT_TRUE(third.has_value()) << "no board; " << shot("no-board");
    const std::optional<QRect> first = waitForSteadyBox(kFirstCardEdge, kCardEdgeBlue, 200, [](const QRect& edge) {
        return edge.width() <= 6 && edge.height() >= 100;
    });
    ASSERT_TRUE(first.has_value()) << "no first card on the board; " << shot("no-first-card");
    m_shots->save(QStringLiteral("board"));

    // The first card of the first column, pressed on its name, dropped low in the third column and moved higher
    // there, all above where the message bar comes.
    const QPoint card(first->left() + 150, first->top() + 56);
    const QPoint target(third->left() + 154, third->top() + 246);
    const QPoint higher(third->left() + 154, third->top() + 126);
    const QRect column(third->left() - 6, third->top(), 336, 300);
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
        kScreenWait);
    const std::string duringDrag = shot("dragging-higher");
    EXPECT_TRUE(follows) << "no card follows the pointer over the board (" << moved << " pixels changed); "
                         << duringDrag;
    x().release();
    x().movePointer(park());
    ASSERT_TRUE(waitUntil([&] { return server().countServed("POST", QStringLiteral("/update-stage/")) > stageChanges; },
                          kScreenWait))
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
    EXPECT_TRUE(waitForColour(x(), m_window, kSuccessGreen, 3000, kScreenWait, &green))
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
        EXPECT_TRUE(waitUntil([&] { return m_host->log().contains("Sync complete: 1 items flushed"); }, kScreenWait))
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
            // The page's menu button shows which way the page is laid out: after a switch whose drawer ended with
            // its page, the page may already stand in the new language.
            const std::optional<bool> side = waitForMenuSide();
            ASSERT_TRUE(side.has_value()) << "no menu button at either edge; " << shot("no-menu");
            m_rightToLeft = *side;
            if (attempt > 1 && *side == toArabic) break;
            const std::optional<QPoint> menu = waitForBarButton();
            ASSERT_TRUE(menu.has_value()) << "no menu button; " << shot("no-menu");
            x().click(*menu);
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
            const std::optional<QRect> standing = waitForSteadyBoxIn(
                [&] { return band; }, kPrimaryBlue, 500, [&](const QRect& half) { return atRest(half, middle); },
                kScreenWait / 4);
            if (!standing) {
                (void)waitUntil([&] { return !drawerShown(); }, kScreenWait);
                continue;
            }
            const QPoint other(drawer.left() + drawer.right() - standing->center().x(), standing->center().y());
            x().click(other);
            x().movePointer(park());
            // The page mirrors, and the open drawer with it: it stands at the other edge. A drawer that ended with
            // its page is gone from both edges, and the next attempt reads from the menu button which way the page
            // now stands.
            const bool from = std::exchange(m_rightToLeft, toArabic);
            bool switched = false;
            (void)waitUntil([&] {
                if (drawerAtRest()) return switched = true;
                return !drawerShown() && (menuAt(false) || menuAt(true));
            }, kScreenWait);
            if (switched && waitForDrawerIn()) {
                x().pressKey(kEscape);
                ASSERT_TRUE(waitUntil([&] { return !drawerShown(); }, kScreenWait))
                    << "the drawer stays after Esc; " << shot("drawer-after-switch");
                break;
            }
            m_rightToLeft = from;
            (void)waitUntil([&] { return !drawerShown(); }, kScreenWait);
        }
        ASSERT_TRUE(waitForShell()) << "no page after the switch; " << shot("no-page-after-switch");
    }

    // Waits until the menu button stands at one edge only, the same on two reads some frames apart; whether the page
    // is laid out from the right.
    std::optional<bool> waitForMenuSide() {
        std::optional<bool> last, side;
        QElapsedTimer seen;
        (void)waitUntil([&] {
            followWindow();
            const bool left = menuAt(false), right = menuAt(true);
            const std::optional<bool> now = left != right ? std::optional<bool>(right) : std::nullopt;
            if (!now || now != last) {
                last = now;
                seen.start();
                return false;
            }
            if (seen.elapsed() < kSteadyGap) return false;
            side = now;
            return true;
        }, kScreenWait);
        return side;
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
    // The dashboard's own entry is blue; the outreach centre is the first grey one.
    ASSERT_NO_FATAL_FAILURE(pressNavEntry(0));
    ASSERT_TRUE(waitUntil([&] { return server().countServed("GET", QStringLiteral("/marketing/users/follow-up/")) > loads; },
                          kScreenWait))
        << shot("no-outreach");
    const std::optional<QRect> whatsApp = waitForSteadyBox(kFirstCardWhatsAppRow, kWhatsAppGreen, 20000,
                                                           [](const QRect& button) {
        return button.width() > 900 && button.height() >= 30 && button.height() <= 42;
    });
    ASSERT_TRUE(whatsApp.has_value()) << "no user cards; " << shot("no-cards");
    // The cards' tick boxes stand in a strip at the cards' start edge, the first card's above its WhatsApp button.
    const auto tickStrip = [&](int top, int bottom) {
        const int start = m_rightToLeft ? whatsApp->right() - 40 : whatsApp->left() - 10;
        return QRect(start, top, 50, bottom - top).intersected(m_window);
    };
    const std::optional<QRect> tick = waitForSteadyBoxIn([&] { return tickStrip(whatsApp->top() - 100, whatsApp->top() - 40); },
                                                         kTickGrey, 40, sized(20, 20));
    ASSERT_TRUE(tick.has_value()) << "no tick box on the first card; " << shot("no-tick");
    m_shots->save(QStringLiteral("outreach-") + language());
    const QRect foot(m_window.left(), m_window.bottom() - 220, m_window.width(), 220);
    EXPECT_LT(countPixels(x().grab(foot), kBulkBarDark, 2), 2000) << "a bulk bar before any selection";
    x().click(tick->center());
    x().movePointer(park());
    // One box ticked raises the bulk bar (and the list may scroll to make room for it): once the bar stands, the
    // press has been handled and the box has the focus it gave, so the keys go to it.
    const std::optional<QRect> pill = waitForSteadyBoxIn([&] { return foot; }, kBulkBarDark, 30000);
    ASSERT_TRUE(pill.has_value()) << "no bulk bar for one user; " << shot("no-bar-for-one");
    // The bar's count, at its start end: a second user ticked changes its figure in place.
    const QRect count = m_rightToLeft ? QRect(pill->right() - 240, pill->top() + 8, 200, pill->height() - 16)
                                      : QRect(pill->left() + 40, pill->top() + 8, 200, pill->height() - 16);
    const QImage one = x().grab(count);
    x().pressKey(kDown);
    x().pressKey(kSpace);
    ASSERT_TRUE(waitUntil([&] { return countChangedPixels(one, x().grab(count)) > 10; }, kScreenWait))
        << "the bar's count stays at one; " << shot("second-not-ticked");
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
    const std::optional<QRect> onboard = waitForSteadyBox(kConsoleButtons, kSuccessGreen, 3000, [](const QRect& button) {
        return button.height() >= 38 && button.height() <= 48 && button.width() >= 120 && button.width() <= 320;
    });
    ASSERT_TRUE(onboard.has_value()) << "no Onboard B2B Partner button; " << shot("no-onboard");
    x().click(onboard->center());
    x().movePointer(park());
    // The sheet rises from the foot: its Pharmacy tile stands once the same tile shows on two reads.
    const std::optional<QRect> pharmacy = waitForSteadyBox(kPharmacyTileArea, kPharmacyTile, 5000, sized(103, 90));
    ASSERT_TRUE(pharmacy.has_value()) << "no category sheet; " << shot("no-sheet");
    m_shots->save(QStringLiteral("categories-") + language());
    x().click(pharmacy->center());
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kChosenCategory, kChosenCategoryFill, 0.9))
        << "no form with Pharmacy chosen; " << shot("no-form");
    // Down the form by its margin, where no control takes the wheel, to the territory section.
    wheel(at(kFormMargin), true, kNotchesToTerritory);
    x().movePointer(park());
    ASSERT_TRUE(waitForColourAt(kGpsButton, kGpsBlue, 0.9))
        << "the form is not at its territory section; " << shot("no-territory");
    m_shots->save(QStringLiteral("territory-") + language());
    // The Governorate box in its fill, the district and neighbourhood boxes beside it pale while they wait for it.
    const std::optional<QRect> governorate = waitForSteadyBox(kGovernorateArea, kOpenBoxFill, 5000, sized(274, 53));
    ASSERT_TRUE(governorate.has_value()) << "no Governorate box; " << shot("no-governorate");
    const int regionLoads = server().countServed("GET", QStringLiteral("/marketing/regions/"));
    x().click(governorate->center());
    // The keys go to the list once it shows open, white over the box.
    ASSERT_TRUE(waitForSteadyBox(kGovernorateArea.adjusted(0, 10, 0, 200), kWhite, 30000, sized(232, 238, 6)).has_value())
        << "the governorate list does not open; " << shot("no-governorate-list");
    m_shots->save(QStringLiteral("governorate-open-") + language());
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

    wheel(governorate->center(), true, 2);
    x().movePointer(park());
    EXPECT_TRUE(waitForChange(x(), m_window, chosen, 10000, kScreenWait)) << "the form did not scroll; " << shot("not-scrolled");
    m_shots->save(QStringLiteral("wheel-over-box-") + language());
    // Back to the console, whose menu opens the drawer for the sign-out. The back press is handled after the
    // wheel's notches: once the console is shown, a governorate the wheel had changed would have sent its load.
    const std::optional<QPoint> back = waitForBarButton(true);
    ASSERT_TRUE(back.has_value()) << "no back arrow; " << shot("no-back-arrow");
    x().click(*back);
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
