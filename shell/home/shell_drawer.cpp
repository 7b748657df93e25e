/*
 * Lays out a header, a scrolling menu and a footer once in the constructor, then fills them with
 * user data and translated text in refresh(). A change of the sign-in state or the language runs
 * refresh() again, which discards the menu rows and builds new ones for the current role. A press
 * on a row or the avatar goes through closeThen(), which closes the drawer before the action runs,
 * so these actions hold guarded pointers to the router or host window and not the drawer. open()
 * creates a drawer, gives it the page's router and hands it to DrawerHost.
 */
#include "shell/home/shell_drawer.h"

#include "shell/home/drawer_reach.h"
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/drawer_items.h"
#include "shell/home/home_shell.h"
#include "shell/home/language_switch.h"
#include "shell/home/media_url.h"
#include "shell/home/shell_icon.h"
#include "shell/home/shell_sheets.h"
#include "shell/router/app_router.h"
#include "shell/ui/chip.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/icons.h"
#include "shell/ui/window_overlay.h"
#include "shell/ui/network_image.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/pressable_access.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kGreen(0x16, 0xC6, 0x0C);
const QColor kWhatsApp(0x25, 0xD3, 0x66);
// The sign-out button's style sheet repeats this colour as #D63B3B and as rgba(214,59,59), since
// 0xD6 is 214 and 0x3B is 59; change the three together.
const QColor kSignOutRed(0xD6, 0x3B, 0x3B);

// The avatar: a translucent white disc with the picture or a person icon, and the green pencil mark.
class DrawerAvatar : public QWidget {
public:
    explicit DrawerAvatar(QWidget* parent) : QWidget(parent) {
        // The disc painted below is 56 px wide. The 4 px left over at the right and bottom let the
        // pencil mark stick out of the disc: placed at 40 with a size of 18 it ends at 58, still
        // inside the widget and so not clipped.
        setFixedSize(60, 60);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Alpha 61 of 255 lays about 24 % white over the header's blue.
        p.setBrush(QColor(255, 255, 255, 61));
        p.drawEllipse(QRectF(0, 0, 56, 56));
    }
};

// The drawer's outline: square on the window's edge, its corners on the page side rounded by 20. The header
// takes only the top corner of it.
QPainterPath drawerShape(const QRectF& box, bool rtl, bool roundBottom) {
    // The box is first grown by one radius past the sides that must stay square, so that their
    // rounded corners fall outside it and the clip cuts them off. For a 300 by 200 header in a
    // left-to-right layout the grown box runs from x -20 to 300 and from y 0 to 220: the left
    // corners lie left of x 0 and the bottom ones start at y 200, which leaves just the top right
    // corner round.
    constexpr qreal radius = 20;
    const QRectF grown = box.adjusted(rtl ? 0 : -radius, 0, rtl ? radius : 0, roundBottom ? 0 : radius);
    QPainterPath rounded;
    rounded.addRoundedRect(grown, radius, radius);
    QPainterPath clip;
    clip.addRect(box);
    return rounded.intersected(clip);
}

class DrawerHeader : public QWidget {
public:
    explicit DrawerHeader(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A child paints over its parent, so a plain blue rectangle here would cover the drawer's
        // rounded top corner; the header has to follow the same outline.
        p.fillPath(drawerShape(rect(), layoutDirection() == Qt::RightToLeft, false), kBrandBlue);
    }
};

class PencilMark : public QWidget {
public:
    explicit PencilMark(QWidget* parent) : QWidget(parent) {
        setFixedSize(18, 18);
        // Clicks on the mark pass through to the avatar under it, where the drawer's event filter
        // sees them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.5 px pen straddles the circle's edge: with the circle from 1 to 17 the stroke
        // reaches from 0.25 to 17.75, just inside the 18 px widget.
        p.setPen(QPen(QColor(0x00, 0x88, 0xFE), 1.5));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 16, 16));
        paintShellIcon(p, QRectF(4, 4, 10, 10), QStringLiteral("edit"), Qt::white);
    }
};

}  // namespace

ShellDrawer::ShellDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShellDrawer"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);

    auto* header = new DrawerHeader(this);
    header->setObjectName(QStringLiteral("DrawerHeader"));
    auto* headerLayout = new QVBoxLayout(header);
    // Kept short, with the rows' padding and the footer's gaps, so that the longest menu (eleven rows) fits
    // whole above the footer in a 720 px window instead of lying under it until scrolled.
    headerLayout->setContentsMargins(20, 20, 20, 14);
    headerLayout->setSpacing(0);

    m_avatar = new DrawerAvatar(header);
    m_avatar->setObjectName(QStringLiteral("DrawerAvatar"));
    // The avatar is a plain widget without a clicked signal, so mouse clicks are picked up in
    // eventFilter(). The callback given to namePressable() leads to the same openProfile().
    m_avatar->installEventFilter(this);
    namePressable(m_avatar, QStringLiteral("Profile"), QStringLiteral("الملف الشخصي"), [this] { openProfile(); });
    m_personIcon = new QLabel(m_avatar);
    m_personIcon->setPixmap(shellIconPixmap(QStringLiteral("person"), 30, Qt::white));
    // Offset 13 plus half of 30 puts the icon's centre at 28, the centre of the 56 px disc. Icon,
    // picture and pencil are siblings stacked in order of creation, so a visible picture covers
    // the icon and the pencil lies on top of both.
    m_personIcon->setGeometry(13, 13, 30, 30);
    m_personIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture = new NetworkImage(QSize(56, 56), m_avatar);
    m_picture->setCircle(true);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->hide();
    // The picture appears once a load succeeds; after a failed load it is hidden and the person
    // icon under it shows.
    connect(m_picture, &NetworkImage::loaded, this, [this](bool ok) { m_picture->setVisible(ok); });
    auto* pencil = new PencilMark(m_avatar);
    pencil->move(40, 40);
    headerLayout->addWidget(m_avatar, 0, Qt::AlignLeading);
    headerLayout->addSpacing(8);

    m_name = new QLabel(header);
    m_name->setObjectName(QStringLiteral("DrawerName"));
    m_name->setFont(appFont(16, 700));
    m_name->setStyleSheet(QStringLiteral("color: white;"));
    m_name->setWordWrap(true);
    // Room for two lines and 2 px to spare: at a line spacing of 20 px the label gets at most 42
    // px, so a long name cannot take more height from the menu.
    m_name->setMaximumHeight(QFontMetrics(m_name->font()).lineSpacing() * 2 + 2);
    headerLayout->addWidget(m_name);
    headerLayout->addSpacing(4);

    m_roleChip = new QLabel(header);
    m_roleChip->setObjectName(QStringLiteral("DrawerRoleChip"));
    m_roleChip->setFont(appFont(10, 700));
    // Cyan on the header's blue reads at 2:1; the deep blue under it gives the chip 6:1.
    m_roleChip->setStyleSheet(QStringLiteral(
        "#DrawerRoleChip { color: #00E5FF; background: #00408F; border-radius: 8px; padding: 3px 8px; }"));
    headerLayout->addWidget(m_roleChip, 0, Qt::AlignLeading);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent: setWidget() below hands it to the scroll area, which owns it from
    // then on.
    m_menu = new QWidget;
    m_menuLayout = new QVBoxLayout(m_menu);
    m_menuLayout->setContentsMargins(12, 8, 12, 8);
    m_menuLayout->setSpacing(2);
    scroll->setWidget(m_menu);
    // The stretch of 1 gives the menu the height that header and footer leave over, so in a low
    // window the rows scroll while the footer stays in place.
    layout->addWidget(scroll, 1);

    layout->addWidget(new Divider(Qt::Horizontal, this));
    layout->addSpacing(8);
    m_language = new LanguageSwitch(this);
    layout->addWidget(m_language, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    m_signOut = new QPushButton(this);
    m_signOut->setObjectName(QStringLiteral("DrawerSignOut"));
    m_signOut->setCursor(Qt::PointingHandCursor);
    m_signOut->setFlat(true);
    m_signOut->setIcon(shellIcon(QStringLiteral("logout"), 20, kSignOutRed));
    m_signOut->setFont(appFont(13, 700));
    m_signOut->setStyleSheet(QStringLiteral("QPushButton { color: #D63B3B; text-align: left; padding: 10px 24px;"
                                            " border: none; background: transparent; }"
                                            "QPushButton:hover { background: rgba(214,59,59,0.08); }"));
    connect(m_signOut, &QPushButton::clicked, this, [this] {
        if (auto* host = DrawerHost::of(this)) host->close();
        HomeShell::signOut(router());
    });
    layout->addWidget(m_signOut);

    // The drawer is the context object, so the connection ends with it and refresh() is not called
    // on a deleted drawer.
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] { refresh(); });
    bindRetranslate(this, [this] { refresh(); });
}

// Runs repeatedly on the same widgets, so it also has to undo what an earlier user left behind,
// such as a picture. AlignAbsolute below keeps Qt from swapping left and right in a right-to-left
// layout, which would reverse the side chosen by language.
void ShellDrawer::refresh() {
    const AuthState& auth = authEntry()->state();
    m_name->setText(auth.user ? auth.user->fullName : QStringLiteral("Partner"));
    // A Latin name would otherwise sit at the left in Arabic too.
    m_name->setAlignment(Qt::AlignAbsolute | (isArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // A role such as area_manager is shown as AREA MANAGER. The local copy is needed because
    // replace() changes the string in place.
    QString role = auth.role.toUpper();
    m_roleChip->setText(role.replace(QLatin1Char('_'), QLatin1Char(' ')));
    const auto url = resolveMediaUrl(auth.user ? auth.user->profilePicture : std::nullopt);
    if (url) {
        m_picture->setSource(*url);
    } else {
        // hide() brings the person icon back at once, for instance when a user without a picture
        // follows one who had one.
        m_picture->setSource(QString());
        m_picture->hide();
    }
    m_signOut->setText(tr2("Sign Out", "تسجيل الخروج"));
    rebuildMenu();
}

QToolButton* ShellDrawer::menuButton(QWidget* page, const QColor& color) {
    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("DrawerButton"));
    markDrawerOpener(button);
    button->setAutoRaise(true);
    button->setIcon(kitIcon(KitIcon::menu, color));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    // The page is the context object as well as the captured pointer, so the connection is gone
    // before the pointer could dangle.
    QObject::connect(button, &QToolButton::clicked, page, [page] { open(page); });
    bindRetranslate(button, [button] {
        button->setToolTip(tr2("Menu", "القائمة"));
        button->setAccessibleName(tr2("Menu", "القائمة"));
    });
    return button;
}

ShellDrawer* ShellDrawer::open(QWidget* page) {
    auto* drawer = new ShellDrawer;
    // The router is taken from the page before the hand-over, since a lookup from the drawer would
    // start at the drawer's own place in the widget tree and not at the page.
    drawer->setRouter(AppRouter::of(page));
    DrawerHost::open(page, drawer);
    return drawer;
}

void ShellDrawer::setRouter(AppRouter* router) { m_router = router; }

// The guarded pointer turns null when the router is destroyed; the lookup from the drawer's own
// place then takes over, as it does when no router was set.
AppRouter* ShellDrawer::router() const { return m_router ? m_router.data() : AppRouter::of(this); }

QString ShellDrawer::displayName() const { return m_name->text(); }
QString ShellDrawer::roleChipText() const { return m_roleChip->text(); }

QList<QPushButton*> ShellDrawer::rows() const {
    QList<QPushButton*> found;
    // Rows replaced by rebuildMenu() remain children of the menu until the event loop deletes
    // them. Right after a refresh a search by name alone would return old and new rows together,
    // so the marked ones are left out.
    for (auto* button : m_menu->findChildren<QPushButton*>(QStringLiteral("DrawerRow"), Qt::FindDirectChildrenOnly))
        if (!button->property("discarded").toBool()) found << button;
    return found;
}

void ShellDrawer::rebuildMenu() {
    // takeAt() gives up the layout item but not its widget, so the two are freed separately;
    // spacings and the final stretch have no widget. deleteLater() lets a row survive if its click
    // handler is still running, and hide() keeps the old rows from being drawn along with the new
    // ones until then.
    while (QLayoutItem* item = m_menuLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->setProperty("discarded", true);
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool arabic = isArabic();
    const auto items = drawerItemsForRole(authEntry()->state().role, arabic);
    // Style sheets mirror "left" in a right-to-left layout: it is the start edge in both languages.
    const QString align = QStringLiteral("left");
    for (const DrawerItem& item : items) {
        auto* row = new QPushButton(literalMnemonic(item.title), m_menu);
        row->setObjectName(QStringLiteral("DrawerRow"));
        row->setProperty("route", item.route);
        row->setCursor(Qt::PointingHandCursor);
        row->setFont(appFont(13, 700));
        row->setIconSize(QSize(20, 20));
        // Outreach rows bring their own style and leave with continue, because the style sheet
        // after the switch would replace it. The other two kinds leave with break and share that
        // later part.
        switch (item.kind) {
            case DrawerItem::Kind::Outreach:
                row->setIcon(shellIcon(item.icon, 20, kWhatsApp));
                row->setStyleSheet(QStringLiteral("QPushButton { color: #0284C7; text-align: %1; padding: 7px 12px;"
                                                  " background: %2; border: 1px solid %3; border-radius: 10px; }")
                                       .arg(align, styleSheetRgba(withOpacity(kWhatsApp, 0.10)), styleSheetRgba(withOpacity(kWhatsApp, 0.30))));
                // The route is copied because the list of items is gone by the time of a click.
                // The router is looked up while the argument is built, before closeThen() closes
                // the drawer, and the inner lambda does not capture the drawer, which may no
                // longer exist when it runs.
                connect(row, &QPushButton::clicked, this, [this, route = item.route] {
                    closeThen([route, router = QPointer<AppRouter>(router())] {
                        if (router) router->push(route);
                    });
                });
                m_menuLayout->addWidget(row);
                m_menuLayout->addSpacing(6);
                continue;
            case DrawerItem::Kind::QuickAddLead:
                row->setIcon(shellIcon(item.icon, 20, kGreen));
                connect(row, &QPushButton::clicked, this, [this] {
                    // Looked up before closing, while the drawer still has its place in the
                    // window.
                    QWidget* host = WindowOverlay::hostOf(this);
                    closeThen([host = QPointer<QWidget>(host)] {
                        if (host) openQuickAddLeadSheet(host);
                    });
                });
                break;
            case DrawerItem::Kind::RoleRow:
                row->setIcon(shellIcon(item.icon, 20, kBrandBlue));
                // Captures as in the outreach row, but navigates with go() and not push().
                connect(row, &QPushButton::clicked, this, [this, route = item.route] {
                    closeThen([route, router = QPointer<AppRouter>(router())] {
                        if (router) router->go(route);
                    });
                });
                break;
        }
        row->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: %2; padding: 7px 12px; border: none;"
                                          " background: transparent; border-radius: 10px; }"
                                          "QPushButton:hover { background: rgba(0,136,254,0.08); }")
                               .arg(appTheme().colors.onSurface.name(), align));
        m_menuLayout->addWidget(row);
        if (item.kind == DrawerItem::Kind::QuickAddLead) {
            m_menuLayout->addSpacing(5);
            m_menuLayout->addWidget(new Divider(Qt::Horizontal, m_menu));
            m_menuLayout->addSpacing(6);
        }
    }
    // Takes up the spare height so that a short menu keeps its rows at the top; the loop above
    // removes it on the next rebuild.
    m_menuLayout->addStretch(1);
}

// The action is taken by value, and after close() no member is touched, so it can still run if
// closing destroys the drawer. Without a host the action simply runs.
void ShellDrawer::closeThen(std::function<void()> action) {
    if (auto* host = DrawerHost::of(this)) host->close();
    action();
}

void ShellDrawer::openProfile() {
    closeThen([router = QPointer<AppRouter>(router())] {
        if (router) router->push(QStringLiteral("/profile/edit"));
    });
}

bool ShellDrawer::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release and needs the pointer still inside: the position is in the avatar's
    // coordinates, so a press dragged to (70, 10), outside the 60 px square, does nothing.
    // Returning true keeps the event from the avatar's own handlers.
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_avatar->rect().contains(mouse->position().toPoint())) {
            openProfile();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShellDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = appTheme();
    // Unlike in the header, the bottom corner on the page side is rounded too.
    p.fillPath(drawerShape(rect(), layoutDirection() == Qt::RightToLeft, true),
               theme.brightness == Brightness::light ? theme.colors.surface : theme.colors.surfaceContainerHigh);
}
