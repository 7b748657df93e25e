// Renders the access and shell screens as a user sees them, in English and Arabic, to PNG files on the offscreen
// platform. The screens are the real ones; the server is a local stand-in with a small data set.
//   screens [output folder]            (default: screens_png beside the program)
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "core/storage/session_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/root_app.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/auth/ui/register_screen.h"
#include "shell/auth/ui/splash_view.h"
#include "shell/home/home_shell.h"
#include "shell/home/language_switch.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/workspace_badge_controller.h"
#include "shell/notifications/notification_bell.h"
#include "shell/notifications/notifications_center_screen.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/notifications/poll_timer.h"
#include "shell/profile/profile_screen.h"
#include "shell/home/page_scaffold.h"
#include "shell/router/app_router.h"
#include "shell/router/unavailable_page.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/page.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "shell/home/primary_app_bar.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using Json = nlohmann::ordered_json;

namespace {

// Runs the event loop for at least ms milliseconds in slices of up to 10 ms. Timers, animations
// and replies on this thread advance only while it runs, so each step that changes a screen is
// followed by a pump before its picture. The do-while gives at least one pass even for pump(0),
// and one slow event can make the wait longer than asked.
void pump(int ms = 50) {
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < ms);
}

QString g_dir;
// Counts only pictures that could not be written, and main turns it into the exit code. Nothing
// compares what a picture shows, so a wrong layout still ends with 0.
int g_failures = 0;

// Draws the widget and its children into a pixmap and writes it under g_dir; name comes without
// the extension, and an existing file of that name is overwritten. The 80 ms here add to the
// caller's own wait: pump(60) followed by save gives a picture at least 140 ms after the change. A
// failed write is counted and printed, and the run goes on with the next picture.
void save(QWidget* widget, const QString& name) {
    pump(80);
    const QString path = g_dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = widget->grab().save(path, "PNG");
    if (!ok) ++g_failures;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
}

// Never ticks: the pictures need no polling.
class IdleTimer : public PollTimer {
public:
    // The interval and the callback are both dropped, so the callback can't fire. Only the flag is
    // kept, so that isActive() still answers according to start and stop.
    void start(std::chrono::milliseconds, std::function<void()>) override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

private:
    bool m_active = false;
};

// A page inside the shell as a feature page builds it: its own blue app bar with the drawer's menu button and
// the bell, some content and the floating quick actions button at the bottom end corner.
class SamplePage : public Page {
public:
    // Builds the widgets without any text; retranslate() at the end fills them in. That call has
    // to stay after the bar and the cards are made, because it writes to m_bar and to each pair in
    // m_cards.
    explicit SamplePage(QWidget* parent = nullptr) : Page(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
        connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
        m_bar->addAction(new NotificationBell(m_bar));
        layout->addWidget(m_bar);
        auto* body = new QWidget(this);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(12);
        // The number of cards is tied to the titles table in retranslate(), which has three rows
        // and is indexed by card. A fourth card needs a fourth row there, or the loop reads past
        // the table.
        for (int i = 0; i < 3; ++i) {
            auto* card = new Card(body);
            auto* title = new QLabel(card);
            title->setFont(appFont(16, 700));
            auto* line = new QLabel(card);
            line->setFont(appFont(13));
            line->setWordWrap(true);
            card->contentLayout()->addWidget(title);
            card->contentLayout()->addWidget(line);
            m_cards.push_back({title, line});
            column->addWidget(card);
        }
        // Takes up the spare height, so the cards stay together at the top instead of spreading
        // over a tall window.
        column->addStretch(1);
        layout->addWidget(body, 1);
        // Kept out of the layout because it floats over the content; resizeEvent gives it its size
        // and place. It must be set before the page receives its first resize, as that handler
        // uses it at once.
        m_quick = new QuickActionsButton(this);
        retranslate();
    }

    QuickActionsButton* quickActions() const { return m_quick; }

protected:
    // The one place that sets the page's texts, so the same code serves the first build and a
    // later language change. It only replaces texts in existing widgets and builds nothing, so it
    // can run any number of times.
    void retranslate() override {
        m_bar->setTitle(tr2("CRM Command Center", "مركز قيادة المبيعات"));
        const char* titles[][2] = {{"Today's visits", "زيارات اليوم"},
                                   {"Hot leads", "العملاء الساخنون"},
                                   {"Campaigns", "الحملات"}};
        for (size_t i = 0; i < m_cards.size(); ++i) {
            m_cards[i].first->setText(tr2(titles[i][0], titles[i][1]));
            m_cards[i].second->setText(tr2("Sample content of the page under the shell's frame.",
                                           "محتوى تجريبي للصفحة داخل إطار الواجهة."));
        }
    }
    // Places the button 24 px from the bottom and from the end edge, which is the left one in a
    // right-to-left layout. For a page 1280 wide and a button 56 wide, x is 1280 - 56 - 24 = 1200,
    // or 24 in Arabic. No layout sizes the button, so adjustSize() must come before its width and
    // height are read; raise() keeps it above the body.
    void resizeEvent(QResizeEvent* event) override {
        Page::resizeEvent(event);
        m_quick->adjustSize();
        const int x = layoutDirection() == Qt::RightToLeft ? 24 : width() - m_quick->width() - 24;
        m_quick->move(x, height() - m_quick->height() - 24);
        m_quick->raise();
    }

private:
    PrimaryAppBar* m_bar;
    QuickActionsButton* m_quick;
    // Title and text label of each card, in the order they were made; the index picks the row of
    // titles in retranslate(). The labels belong to their cards through Qt's parent link, so these
    // pointers own nothing.
    std::vector<std::pair<QLabel*, QLabel*>> m_cards;
};

// Gives a route a page that shows only its own location. It serves the paths that need to exist in
// the table but that no step here navigates to.
QWidget* namedPage(const RouteArgs& args) { return new QLabel(args.location); }

// Builds one entry in the shape the notifications reply uses. The creation time is fixed, the same
// for each entry, so it does not vary from run to run.
Json notification(int id, const char* title, const char* message, const char* category, const char* display,
                  bool read, const char* type = "INFO", const char* link = "") {
    return {{"id", id},          {"title", title},   {"message", message},  {"category", category},
            {"category_display", display}, {"notification_type", type}, {"is_read", read},
            {"link", link},      {"created_at", "2026-12-15T09:05:00"}};
}

// Sets the fixed replies for the list and for the unread count. Both carry the count as a literal
// 3, which matches the entries sent with is_read false: 1, 2 and 5. Changing an entry's read flag
// means changing both numbers too.
void routeServer(FakeRestService& service) {
    Json list = Json::array();
    list.push_back(notification(1, "New lead assigned", "Dr. Ali Saleh (Cardiology) was assigned to you in Hadda.",
                                "MARKETING", "Marketing", false, "INFO", "/marketing/pipeline"));
    // Arabic text stays Arabic in the English pictures, and the English entries stay English in
    // the Arabic ones, so both runs show text that runs against the layout's direction.
    list.push_back(notification(2, "طلب توريد جديد", "تم استلام أمر شراء جديد من صيدلية الأمل بقيمة 125,000 YER.",
                                "PROCUREMENT", "أوامر التوريد", false, "SUCCESS"));
    // The empty title shows how an entry looks when it has only a message.
    list.push_back(notification(3, "", "Lab results for the Al Noor campaign are ready for review.", "CLINICAL",
                                "Clinical", true));
    list.push_back(notification(4, "Sync warning", "Two visits are still waiting to be uploaded.", "SYSTEM", "System",
                                true, "WARNING"));
    list.push_back(notification(5, "🚀 Campaign launched", "The winter vaccination campaign is live ✅", "MARKETING",
                                "Marketing", false));
    service.route("GET", QStringLiteral("marketing/notifications/"),
                  FakeResponse::json(200, {{"status", "success"},
                                           {"data", {{"notifications", list}, {"unread_count", 3}, {"has_more", false}}}}));
    service.route("GET", QStringLiteral("marketing/notifications/unread-count/"),
                  FakeResponse::json(200, {{"status", "success"}, {"data", {{"unread_count", 3}}}}));
}

// The same person for each role, with only the role field changing, so differences between two
// roles' pictures come from the role and not from the data.
Json userProfile(const char* role) {
    return {{"id", 7},
            {"username", "amal"},
            {"role", role},
            {"first_name", "Amal"},
            {"last_name", "Saeed"},
            {"full_name", "Amal Saeed"},
            {"email", "amal@example.org"},
            {"phone_number", "777123456"},
            {"city", "Sanaa"},
            {"clinic_name", "Al Amal Medical Center"},
            {"clinic_address", "Hadda Street, Sanaa"},
            {"clinic_primary_color", "#10B981"}};
}

// Completes a login without going through the login form, and blocks until the coroutine has
// finished. The role goes in twice, as an argument and inside the profile, both from the one
// parameter so that they can't disagree. Call it before building the router and window that should
// show this role.
void signIn(const char* role) {
    QCoro::waitFor(authEntry()->completeLogin(QStringLiteral("access-1"), QString::fromLatin1(role), userProfile(role),
                                              QStringLiteral("refresh-1")));
    pump(100);
}

// Puts the router's view into a shown window, since layouts and resize events need a visible
// widget. The layout makes the window the view's parent. Callers declare the router before the
// window, so at the end of their block the window is destroyed first, while the router still
// exists.
std::unique_ptr<QWidget> windowFor(AppRouter& router, QSize size) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(router.view());
    window->resize(size);
    window->show();
    pump(100);
    return window;
}

// Sets fade, scales and progress to fixed values itself instead of waiting for an animation to
// reach them. The texts and the direction follow the current language, so the language must be set
// before the call. The error picture reuses the same view.
void renderSplash(const QString& p) {
    SplashView view;
    view.resize(1280, 720);
    view.setArabic(isArabic());
    view.setFade(1.0);
    view.setPictureScale(1.0);
    view.setGlowScale(1.0);
    view.setStatusText(tr2("Authenticating secure cloud session...", "التحقق من جلسة العمل والأمان السحابي..."));
    view.setProgress(0.7);
    view.show();
    pump(600);
    save(&view, p + QStringLiteral("splash"));
    view.setError(true, tr2("Connection refused by the server.", "رفض الخادم الاتصال."));
    pump(300);
    save(&view, p + QStringLiteral("splash_error"));
}

void renderLanguage(const QString& language) {
    // Must finish before the first widget is made, so that the pages are built in this language
    // from the start.
    QCoro::waitFor(LocaleController::instance().setLanguage(language));
    pump();
    // Starts each file name, as in en_login_wide.png, and keeps the second language from
    // overwriting the first one's pictures.
    const QString p = language + QLatin1Char('_');

    renderSplash(p);

    RouteTable table;
    table.add(QStringLiteral("/login"), RouteFrame::window, [](const RouteArgs&) { return new LoginScreen; });
    table.add(QStringLiteral("/register"), RouteFrame::window, [](const RouteArgs&) { return new RegisterScreen; });
    table.add(QStringLiteral("/notifications"), RouteFrame::window,
              [](const RouteArgs&) { return new NotificationsCenterScreen; });
    table.add(QStringLiteral("/profile/edit"), RouteFrame::window, [](const RouteArgs&) { return new ProfileScreen; });
    table.add(QStringLiteral("/marketing/dashboard"), RouteFrame::shell, [](const RouteArgs&) { return new SamplePage; });
    for (const char* path : {"/marketing/pipeline", "/marketing/routing", "/marketing/inventory",
                             "/marketing/users/follow-up", "/marketing/performance", "/partner/hospital",
                             "/b2b/network", "/supplier/team", "/distributor/dashboard"})
        table.add(QString::fromLatin1(path), RouteFrame::shell, namedPage);
    table.add(QStringLiteral("/partner/pharmacy"), RouteFrame::shell, [](const RouteArgs&) { return new UnavailablePage; });

    // Session pages.
    {
        // Each block has its own router and window, both gone at its closing brace. The next
        // signIn therefore runs with no page of the previous role still open.
        AppRouter router(table, QStringLiteral("/login"));
        auto window = windowFor(router, QSize(1280, 760));
        pump(900);
        save(window.get(), p + QStringLiteral("login_wide"));
        window->resize(800, 760);
        pump(900);
        save(window.get(), p + QStringLiteral("login_narrow"));
        if (auto* login = qobject_cast<LoginScreen*>(router.currentPage())) {
            // Nothing has been typed into the form, so this picture shows its answer to an empty
            // submit.
            QMetaObject::invokeMethod(login, [login] { login->submitLogin(); });
            pump(200);
            save(window.get(), p + QStringLiteral("login_checks"));
            login->openAccountRecovery();
            pump(500);
            save(window.get(), p + QStringLiteral("login_recovery"));
            // The sheet is looked up among the window's children and is null if none is open. It
            // is closed, and the pump after it lets that finish, before the router moves on to the
            // next page.
            if (auto* sheet = window->findChild<BottomSheet*>()) sheet->close();
            pump(400);
        }
        router.go(QStringLiteral("/register"));
        pump(200);
        if (auto* registration = qobject_cast<RegisterScreen*>(router.currentPage()))
            registration->setRole(QStringLiteral("SURGEON"));
        // A picture holds only what fits in the window, so the height decides how much of the form
        // is seen. The narrow version gets 1300 px against 960 because the form needs more height
        // when it has less width.
        window->resize(1280, 960);
        pump(400);
        save(window.get(), p + QStringLiteral("register_wide"));
        window->resize(720, 1300);
        pump(400);
        save(window.get(), p + QStringLiteral("register_narrow"));
    }

    // The home shell with a signed-in representative.
    signIn("MED_REP");
    {
        AppRouter router(table, QStringLiteral("/marketing/dashboard"));
        auto window = windowFor(router, QSize(1280, 800));
        pump(500);
        save(window.get(), p + QStringLiteral("shell_wide"));

        // SamplePage has no Q_OBJECT macro, so qobject_cast can't be used for it as it is for the
        // login and register pages.
        auto* page = dynamic_cast<SamplePage*>(router.currentPage());
        ShellDrawer::open(page);
        pump(500);
        save(window.get(), p + QStringLiteral("shell_drawer"));
        // Closed before the resize, so that shell_narrow shows the page without the drawer.
        if (auto* host = window->findChild<DrawerHost*>()) host->close();
        pump(400);

        window->resize(420, 820);
        pump(400);
        save(window.get(), p + QStringLiteral("shell_narrow"));
        ShellDrawer::open(router.currentPage());
        pump(500);
        save(window.get(), p + QStringLiteral("shell_narrow_drawer"));
        if (auto* host = window->findChild<DrawerHost*>()) host->close();
        pump(400);

        // Sends press and release straight to the button, so it needs no real pointer and works on
        // the offscreen platform.
        QTest::mouseClick(page->quickActions(), Qt::LeftButton);
        pump(600);
        save(window.get(), p + QStringLiteral("quick_actions_narrow"));
    }
    // Same route and page as before, now with another role; the quick actions are taken narrow for
    // MED_REP and wide for DISTRIBUTOR.
    signIn("DISTRIBUTOR");
    {
        AppRouter router(table, QStringLiteral("/marketing/dashboard"));
        auto window = windowFor(router, QSize(1280, 800));
        pump(300);
        auto* page = dynamic_cast<SamplePage*>(router.currentPage());
        QTest::mouseClick(page->quickActions(), Qt::LeftButton);
        pump(600);
        save(window.get(), p + QStringLiteral("quick_actions_wide"));
    }

    // A role whose home is not built yet: the notice page in the shell with the signed-in pages' scaffold.
    signIn("PHARMACY");
    {
        AppRouter router(table, QStringLiteral("/partner/pharmacy"));
        auto window = windowFor(router, QSize(1280, 800));
        pump(500);
        save(window.get(), p + QStringLiteral("notice_wide"));
        // Opens the drawer through the page's own scaffold, whereas SamplePage calls
        // ShellDrawer::open directly.
        if (auto* notice = qobject_cast<UnavailablePage*>(router.currentPage())) notice->scaffold()->openDrawer();
        pump(500);
        save(window.get(), p + QStringLiteral("notice_drawer"));
        if (auto* host = window->findChild<DrawerHost*>()) host->close();
        pump(400);
        window->resize(700, 800);
        pump(400);
        save(window.get(), p + QStringLiteral("notice_narrow"));
    }

    // Notifications centre and profile, outside the shell.
    signIn("HOSPITAL_ADMIN");
    {
        AppRouter router(table, QStringLiteral("/notifications"));
        auto window = windowFor(router, QSize(900, 760));
        pump(800);
        save(window.get(), p + QStringLiteral("notifications"));

        router.go(QStringLiteral("/profile/edit"));
        window->resize(900, 1560);
        pump(500);
        save(window.get(), p + QStringLiteral("profile"));
    }
    // The profile page again, built anew after the role has changed, to compare with the
    // HOSPITAL_ADMIN picture.
    signIn("SURGEON");
    {
        AppRouter router(table, QStringLiteral("/profile/edit"));
        auto window = windowFor(router, QSize(900, 1500));
        pump(500);
        save(window.get(), p + QStringLiteral("profile_doctor"));
    }
}

// Language switches while a page is open: the page keeps its state and only its texts and direction change.
void renderLiveSwitches() {
    const auto setLanguage = [](const char* language) {
        QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
    };
    // The loop in main ends with Arabic, so English has to be set again for the first switch to
    // change anything.
    setLanguage("en");
    pump();
    RouteTable table;
    table.add(QStringLiteral("/profile/edit"), RouteFrame::window, [](const RouteArgs&) { return new ProfileScreen; });
    table.add(QStringLiteral("/marketing/dashboard"), RouteFrame::shell, [](const RouteArgs&) { return new SamplePage; });
    signIn("HOSPITAL_ADMIN");
    {
        // One page lives through both switches, so the pictures show texts changed in open widgets
        // and not a page built in the new language.
        AppRouter router(table, QStringLiteral("/profile/edit"));
        auto window = windowFor(router, QSize(900, 1560));
        pump(400);
        setLanguage("ar");
        pump(300);
        save(window.get(), QStringLiteral("switch_profile_en_to_ar"));
        setLanguage("en");
        pump(300);
        save(window.get(), QStringLiteral("switch_profile_ar_to_en"));
    }
    signIn("MED_REP");
    {
        AppRouter router(table, QStringLiteral("/marketing/dashboard"));
        auto window = windowFor(router, QSize(1280, 800));
        pump(300);
        ShellDrawer::open(router.currentPage());
        pump(500);
        // The drawer stays open during the switch. One picture follows soon after it and one after
        // a longer wait, so that anything that settles late shows as a difference between the two.
        setLanguage("ar");
        pump(60);
        save(window.get(), QStringLiteral("switch_drawer_en_to_ar_60ms"));
        pump(500);
        save(window.get(), QStringLiteral("switch_drawer_en_to_ar"));
        setLanguage("en");
        pump(60);
        save(window.get(), QStringLiteral("switch_drawer_ar_to_en_60ms"));
        // As a user does it: a click on the drawer's own chip.
        pump(400);
        // The language is English at this point, so a click on the Arabic chip makes a real
        // change.
        if (auto* drawer = window->findChild<ShellDrawer*>()) {
            // Unlike setLanguage above, nothing here waits for the switch to finish; the click
            // only starts it, and the pumps that follow carry it on.
            QTest::mouseClick(drawer->languageSwitch()->arabicChip(), Qt::LeftButton);
            pump(40);
            save(window.get(), QStringLiteral("switch_drawer_chip_40ms"));
            pump(120);
            save(window.get(), QStringLiteral("switch_drawer_chip_160ms"));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, because that is when Qt picks its platform
    // plugin. A value already in the environment is kept, so the run can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // screens --zoom in.png x y w h factor out.png: a magnified cut of a picture, to check small details.
    if (args.size() == 8 && args[0] == QLatin1String("--zoom")) {
        // The eight arguments are the switch, the input, four numbers for the cut, the factor and
        // the output. A cut of 100 x 40 with factor 4 gives 400 x 160, and the default fast
        // scaling keeps the pixels' edges sharp. An unreadable input or a factor that is not a
        // number leads to an empty image, which can't be saved, so the result is 1.
        const QImage cut = QImage(args[1]).copy(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
        return cut.scaled(cut.size() * args[6].toInt()).save(args[7]) ? 0 : 1;
    }
    applyAppTheme(app);
    followLanguageDirection();
    g_dir = args.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/screens_png") : args[0];
    // Creates missing parent folders too and accepts a folder that already exists. If it fails,
    // the pictures can't be written and save counts them.
    QDir().mkpath(g_dir);

    SecureStorage::install(std::make_shared<InMemorySecureStorage>());
    SessionStore::instance().resetMemoryForTesting();
    FakeConnectivity::install(true);
    // Lives until main returns, as the client below sends its requests to this object's origin.
    // The routes are set before any page can ask for them.
    FakeRestService service;
    routeServer(service);
    ApiClientOptions options;
    options.serverOrigin = service.origin();
    options.signingSecret = QStringLiteral("screens");
    auto client = std::make_shared<ApiClient>(options);
    // The factory returns the client made above each time instead of building one, so whoever asks
    // for an ApiClient gets the one that points at the local server.
    ServiceLocator::instance().registerLazy<ApiClient>([client] { return client; });
    registerAuthServices(ServiceLocator::instance());
    // Must be in place before the first page that polls is built. Each call of the factory makes a
    // new timer.
    setNotificationsPollTimerFactory([] { return std::make_unique<IdleTimer>(); });
    installHomeShellFrame();

    for (const char* language : {"en", "ar"}) {
        renderLanguage(QString::fromLatin1(language));
        // Sign out between languages so that each starts from the same place.
        resetNotificationsEntry();
        resetWorkspaceBadgeEntry();
    }
    renderLiveSwitches();
    return g_failures == 0 ? 0 : 1;
}
