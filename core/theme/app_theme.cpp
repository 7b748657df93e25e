/*
 * Turns a colour scheme and a brightness into a complete look and puts the light one on the
 * application. buildAppTheme gathers a palette, a base font and a style sheet, the last made by
 * filling the tokens of kSheet with colours taken or mixed from the scheme. appTheme and
 * darkAppTheme each build their theme on first use and keep it. applyAppTheme sets style, event
 * filters, palette, font and sheet in that order, and applyAppThemeOnce skips this while the
 * application remembered in themedApplication still carries the same sheet.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_style.h"
#include "core/theme/asset_paths.h"
#include "core/theme/field_fit.h"
#include "core/theme/focus_border.h"
#include "core/theme/text_styles.h"
#include "core/theme/wheel_guard.h"

#include <QApplication>
#include <QMap>
#include <QPointer>

namespace {

QString css(const QColor& c) {
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Blends an overlay colour over a base, as a pressed or hovered state layer does.
QColor layered(const QColor& base, const QColor& overlay, double opacity) {
    // Each channel moves from base towards overlay by the opacity, and the added 0.5 makes the
    // cast round to the nearest whole number. For the light primaryHover, white at 0.08 over
    // 0,136,254 gives 20,146,254. The overlay's own alpha is ignored, so an opaque base stays
    // opaque.
    const auto mix = [&](int b, int o) { return static_cast<int>(b + (o - b) * opacity + 0.5); };
    return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()), mix(base.blue(), overlay.blue()),
                  base.alpha());
}

// Active and Inactive get identical colours, so a window keeps its look when it loses the focus.
// Disabled gets just the roles set after the loop; its other roles keep what a default QPalette
// holds.
QPalette buildPalette(const ColorScheme& c) {
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, c.surfaceContainerLowest);
        p.setColor(group, QPalette::WindowText, c.onSurface);
        p.setColor(group, QPalette::Base, c.surface);
        p.setColor(group, QPalette::AlternateBase, c.surfaceContainerLow);
        p.setColor(group, QPalette::Text, c.onSurface);
        p.setColor(group, QPalette::PlaceholderText, withOpacity(c.onSurfaceVariant, 0.6));
        p.setColor(group, QPalette::Button, c.surfaceContainer);
        p.setColor(group, QPalette::ButtonText, c.onSurface);
        p.setColor(group, QPalette::BrightText, c.error);
        p.setColor(group, QPalette::Highlight, c.primary);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::Link, c.primary);
        p.setColor(group, QPalette::LinkVisited, c.primary);
        // The tooltip pair is the same for both schemes here, while the QToolTip rule of the sheet
        // takes a pair that buildStyleSheet picks by brightness. A change of tooltip colour has to
        // look at both places.
        p.setColor(group, QPalette::ToolTipBase, AppColors::snackBarNeutral);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Light, c.surface);
        p.setColor(group, QPalette::Midlight, c.surfaceContainerHigh);
        p.setColor(group, QPalette::Mid, c.outlineVariant);
        p.setColor(group, QPalette::Dark, c.outline);
        p.setColor(group, QPalette::Shadow, c.shadow);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, c.surfaceContainerLowest);
    p.setColor(QPalette::Disabled, QPalette::Base, c.surface);
    p.setColor(QPalette::Disabled, QPalette::Button, c.surfaceContainerHigh);
    // The same 0.38 as the disabledText role of the sheet, so disabled text drawn from the palette
    // matches disabled text styled by a rule.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, withOpacity(c.onSurface, 0.38));
    }
    // Matches the strength of disabledFill in buildStyleSheet.
    p.setColor(QPalette::Disabled, QPalette::Highlight, withOpacity(c.onSurface, 0.12));
    return p;
}

// The style sheet template; {role} tokens are replaced by the scheme's colours.
const char* kSheet = R"QSS(
QToolTip { background: {tooltip}; color: {tooltipText}; border: none; border-radius: 6px; padding: 6px 12px;
    font-size: 11px; font-weight: 500; }

QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    background: {fieldFill}; color: {onSurface}; border: 1px solid {outlineVariant}; border-radius: 12px;
    padding: 13px 15px; font-size: 14px; selection-background-color: {primary}; selection-color: {onPrimary}; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus { border: 1px solid {primary}; }
QLineEdit[error="true"], QPlainTextEdit[error="true"], QTextEdit[error="true"], QComboBox[error="true"] {
    border: 1px solid {error}; }
QLineEdit[error="true"]:focus, QPlainTextEdit[error="true"]:focus, QTextEdit[error="true"]:focus,
QComboBox[error="true"]:focus { border: 1px solid {error}; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled, QSpinBox:disabled,
QDoubleSpinBox:disabled, QDateEdit:disabled { border: 1px solid {outlineVariantHalf}; color: {disabledText};
    background: {fieldFillFaded}; }
QComboBox { padding-right: 36px; }
{fitPaddingRules}
QComboBox::drop-down { border: none; width: 32px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url("{chevronDown}"); width: 18px; height: 18px; }
QComboBox::down-arrow:disabled { image: none; }
QComboBox QAbstractItemView { background: {surface}; color: {onSurface}; border: 1px solid {outlineVariant};
    padding: 4px; outline: 0; selection-background-color: {primaryContainer}; selection-color: {primary}; }

/* An explicit alignment keeps a button's icon beside its text in the Arabic layout too; without one, a styled
   button with an icon leaves a right-to-left text at the far left. */
QPushButton { background: {primary}; color: {onPrimary}; border: none; border-radius: 12px; padding: 14px 24px;
    min-width: 16px; min-height: 20px; font-size: 14px; font-weight: 600; text-align: center; }
QPushButton:hover { background: {primaryHover}; }
QPushButton:focus { background: {primaryFocus}; }
QPushButton:pressed { background: {primaryPressed}; }
QPushButton:disabled { background: {disabledFill}; color: {disabledText}; }
QPushButton[variant="outlined"] { background: transparent; color: {primary}; border: 1px solid {outline};
    padding: 13px 23px; }
QPushButton[variant="outlined"]:hover, QPushButton[variant="outlined"]:focus { background: {primaryTint8}; }
QPushButton[variant="outlined"]:pressed { background: {primaryTint12}; }
QPushButton[variant="outlined"]:disabled { color: {disabledText}; border-color: {disabledFill};
    background: transparent; }
QPushButton[variant="text"] { background: transparent; color: {primary}; border-radius: 8px; padding: 10px 16px;
    min-width: 16px; min-height: 20px; }
QPushButton[variant="text"]:hover, QPushButton[variant="text"]:focus { background: {primaryTint8}; }
QPushButton[variant="text"]:pressed { background: {primaryTint12}; }
QPushButton[variant="text"]:disabled { color: {disabledText}; background: transparent; }
QPushButton[variant="tonal"] { background: {primaryContainerStrong}; color: {primary}; }
QPushButton[variant="tonal"]:hover { background: {primaryTint12}; }
QPushButton[variant="success"] { background: {secondary}; color: {onSecondary}; }
QPushButton[variant="success"]:hover { background: {secondaryHover}; }
QPushButton[variant="danger"] { background: {error}; color: {onError}; }
QPushButton[variant="danger"]:hover { background: {errorHover}; }
QPushButton[variant="tonal"]:disabled, QPushButton[variant="success"]:disabled,
QPushButton[variant="danger"]:disabled { background: {disabledFill}; color: {disabledText}; }
QPushButton[variant="fab"] { border-radius: 16px; padding: 16px; min-width: 24px; min-height: 24px; }
QPushButton[segment="true"] { background: {surfaceContainer}; color: {onSurface}; border: 1px solid {outline};
    border-radius: 8px; padding: 8px 14px; min-height: 16px; font-size: 12px; font-weight: 600; }
QPushButton[segment="true"]:checked { background: {primaryContainer}; color: {onPrimaryContainer}; }
QPushButton[segment="true"]:hover { background: {surfaceContainerHover}; }
QPushButton[segment="true"]:checked:hover { background: {primaryContainer}; }

QToolButton { background: transparent; color: {onSurfaceVariant}; border: none; border-radius: 8px; padding: 8px;
    min-width: 24px; min-height: 24px; }
QToolButton:hover, QToolButton:focus { background: {variantTint8}; }
QToolButton:pressed { background: {variantTint12}; }
QToolButton:disabled { color: {disabledText}; }
/* A field's icons keep the small box the field centres for them: a tool button's padding and minimum size
   would grow that box downwards and the icon with it. */
QLineEdit QToolButton, QLineEdit QToolButton:hover, QLineEdit QToolButton:focus, QLineEdit QToolButton:pressed {
    background: transparent; padding: 0px; min-width: 0px; min-height: 0px; }

Chip { background: {surfaceContainer}; color: {onSurface}; border: 1px solid {outlineVariant}; border-radius: 16px;
    padding: 6px 12px; min-height: 18px; font-size: 12px; font-weight: 600; }
Chip:hover, Chip:focus, Chip:pressed { background: {surfaceContainerHover}; }
Chip:checked, Chip:checked:hover, Chip:checked:focus { background: {primaryContainerStrong};
    color: {onPrimaryContainer}; border-color: {primary}; }
Chip:disabled { background: {surfaceContainerHigh}; color: {disabledText}; }

QCheckBox, QRadioButton { color: {onSurface}; spacing: 8px; font-size: 14px; }
QCheckBox:disabled, QRadioButton:disabled { color: {disabledText}; }

QDialog { background: {surface}; }
QMessageBox QLabel { color: {onSurfaceVariant}; font-size: 14px; }

QMenu { background: {surface}; color: {onSurface}; border: 1px solid {outlineVariant}; border-radius: 12px;
    padding: 6px; font-size: 14px; }
QMenu::item { padding: 8px 20px; border-radius: 8px; }
QMenu::item:selected { background: {primaryContainerStrong}; color: {onPrimaryContainer}; }
QMenu::item:disabled { color: {disabledText}; }
QMenu::separator { height: 1px; background: {outlineVariant}; margin: 4px 8px; }

QListView, QTreeView { background: transparent; color: {onSurface}; border: none; outline: 0; font-size: 14px; }
QListView::item, QTreeView::item { border-radius: 8px; padding: 8px 16px; }
QListView::item:hover, QTreeView::item:hover { background: {primaryTint4}; }
QListView::item:selected, QTreeView::item:selected { background: {primaryContainerStrong}; color: {primary}; }

Divider { background: {outlineVariant}; border: none; }

QTabWidget::pane { border: none; border-top: 1px solid {outlineVariant}; }
QTabBar { qproperty-drawBase: 0; }
QTabBar::tab { background: transparent; color: {onSurfaceVariant}; border: none; border-bottom: 2px solid transparent;
    padding: 10px 16px; font-size: 14px; font-weight: 500; }
QTabBar::tab:hover { background: {primaryTint8}; }
QTabBar::tab:selected { color: {primary}; font-weight: 600; border-bottom: 2px solid {primary}; }

QProgressBar { background: {primaryContainerStrong}; border: none; border-radius: 2px; min-height: 4px;
    max-height: 4px; color: transparent; }
QProgressBar::chunk { background: {primary}; border-radius: 2px; }

QHeaderView { background: {surfaceContainer}; border: none; }
QHeaderView::section { background: {surfaceContainer}; color: {onSurface}; border: none;
    border-bottom: 1px solid {outlineVariant}; padding: 0px 12px; min-height: 48px; font-size: 12px;
    font-weight: 700; }
QTableView { background: transparent; color: {onSurface}; border: none; gridline-color: {outlineVariant};
    font-size: 12px; selection-background-color: {selectedRow}; selection-color: {onSurface}; outline: 0; }
QTableView::item { padding: 0px 12px; border-bottom: 1px solid {outlineVariant}; }
QTableView::item:selected { background: {selectedRow}; color: {onSurface}; }
QTableCornerButton::section { background: {surfaceContainer}; border: none; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }
QScrollBar::handle { background: {scrollThumb}; border-radius: 4px; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::handle:hover { background: {scrollThumbHover}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

AppBar { background: {appBar}; border: none; border-bottom: 1px solid {outlineVariant}; }
)QSS";

// Fills kSheet in three steps: the chevron's path, the generated padding rules, then the colours
// in one pass. The first two must come before the colour pass, because their tokens have the same
// form as a colour's but no entry in roles; left for it, they would trip the assertion or become
// "transparent".
QString buildStyleSheet(const ColorScheme& c, Brightness brightness) {
    const bool light = brightness == Brightness::light;
    // QColor::fromRgb ignores the alpha byte, so a six-digit value gives an opaque colour. The
    // dark fill equals surfaceContainer of ColorScheme::dark but is written out on its own, so
    // changing one leaves the other as it was.
    const QColor fieldFill = light ? AppColors::fieldFill : QColor::fromRgb(0x0A254A);
    // The keys are the names written between braces in kSheet, so a role is renamed in both places
    // together. Solid buttons take their hover and pressed fills from layered, which keeps them
    // opaque; the tints use withOpacity, so what lies behind the widget shows through.
    const QMap<QString, QColor> roles = {
        {QStringLiteral("primary"), c.primary},
        {QStringLiteral("onPrimary"), c.onPrimary},
        {QStringLiteral("primaryContainer"), c.primaryContainer},
        // The light scheme's container is nearly white; selected chips and rows need a visible tint.
        {QStringLiteral("primaryContainerStrong"), light ? QColor::fromRgb(0xDCEEFF) : c.primaryContainer},
        {QStringLiteral("onPrimaryContainer"), c.onPrimaryContainer},
        {QStringLiteral("secondary"), c.secondary},
        {QStringLiteral("onSecondary"), c.onSecondary},
        {QStringLiteral("error"), c.error},
        {QStringLiteral("onError"), c.onError},
        {QStringLiteral("surface"), c.surface},
        {QStringLiteral("onSurface"), c.onSurface},
        {QStringLiteral("onSurfaceVariant"), c.onSurfaceVariant},
        {QStringLiteral("surfaceContainer"), c.surfaceContainer},
        {QStringLiteral("surfaceContainerHigh"), c.surfaceContainerHigh},
        {QStringLiteral("surfaceContainerHover"), layered(c.surfaceContainer, c.onSurface, 0.06)},
        {QStringLiteral("outline"), c.outline},
        {QStringLiteral("outlineVariant"), c.outlineVariant},
        {QStringLiteral("outlineVariantHalf"), withOpacity(c.outlineVariant, 0.5)},
        {QStringLiteral("fieldFill"), fieldFill},
        {QStringLiteral("fieldFillFaded"), withOpacity(fieldFill, 0.5)},
        {QStringLiteral("disabledText"), withOpacity(c.onSurface, 0.38)},
        {QStringLiteral("disabledFill"), withOpacity(c.onSurface, 0.12)},
        {QStringLiteral("primaryHover"), layered(c.primary, c.onPrimary, 0.08)},
        {QStringLiteral("primaryFocus"), layered(c.primary, c.onPrimary, 0.10)},
        {QStringLiteral("primaryPressed"), layered(c.primary, c.onPrimary, 0.10)},
        {QStringLiteral("secondaryHover"), layered(c.secondary, c.onSecondary, 0.08)},
        {QStringLiteral("errorHover"), layered(c.error, c.onError, 0.08)},
        {QStringLiteral("primaryTint4"), withOpacity(c.primary, 0.04)},
        {QStringLiteral("primaryTint8"), withOpacity(c.primary, 0.08)},
        {QStringLiteral("primaryTint12"), withOpacity(c.primary, 0.12)},
        {QStringLiteral("variantTint8"), withOpacity(c.onSurfaceVariant, 0.08)},
        {QStringLiteral("variantTint12"), withOpacity(c.onSurfaceVariant, 0.12)},
        {QStringLiteral("selectedRow"), withOpacity(c.primaryContainer, 0.5)},
        {QStringLiteral("scrollThumb"), withOpacity(c.primary, 0.4)},
        {QStringLiteral("scrollThumbHover"), withOpacity(c.primary, 0.55)},
        {QStringLiteral("tooltip"), light ? withOpacity(AppColors::snackBarNeutral, 0.9) : QColor::fromRgb(0x0F3261)},
        {QStringLiteral("tooltipText"), light ? QColor(Qt::white) : QColor::fromRgb(0xF9FAFB)},
        {QStringLiteral("appBar"), light ? c.surface : c.surfaceContainer},
    };
    // A styled drop-down draws no arrow of its own.
    QString sheet = QString::fromUtf8(kSheet).replace(QStringLiteral("{chevronDown}"),
                                                      assetPath(QStringLiteral("icons/chevron_down.svg")));
    // The paddings FieldFit gives a field held lower than its text needs with the full padding.
    QString fitRules;
    // Rules exist just for even paddings from 0 up to, but not including, FieldFit::kPadding. A
    // field whose fitPadding property were 3 would match none of them and keep its normal padding,
    // so this step has to agree with the values the property is given.
    for (int padding = 0; padding < FieldFit::kPadding; padding += 2) {
        const QString selector = QStringLiteral("[fitPadding=\"%1\"]").arg(padding);
        // The first arg fills all three %1 with the selector, the second both %2 with the number;
        // for 4 the rule covers QLineEdit[fitPadding="4"] and its two companions with 4px above
        // and below. The side paddings are not named, so a combo box keeps the 36px that leaves
        // room for its arrow.
        fitRules += QStringLiteral(
                        "QLineEdit%1, QComboBox%1, QAbstractSpinBox%1 { padding-top: %2px; "
                        "padding-bottom: %2px; }\n")
                        .arg(selector)
                        .arg(padding);
    }
    // The opening braces of these rules are followed by a space, so the colour scan below passes
    // over them.
    sheet.replace(QStringLiteral("{fitPaddingRules}"), fitRules);
    // Every "{name}" (letters and digits only) takes its colour; a brace that opens anything else, a rule's body
    // above all, stays as it is. A plain scan: this runs on the way to the first frame, where a regular
    // expression's first match on the thread would wait on the dynamic loader for a library loading beside it.
    const auto isNameChar = [](QChar ch) {
        return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
    };
    QString out;
    // An estimate to save regrowing: a token and its colour differ in length, as "{primary}" and
    // "#0088fe" do, and the string still grows if needed.
    out.reserve(sheet.size());
    // The first character of sheet not yet copied to out. The scan works with positions and views
    // into sheet, so sheet must not be changed until the loop and the final copy are done.
    qsizetype last = 0;
    // In "color: {primary};" open is 7 and end stops at 15. The seven characters before the brace
    // are copied, the name is looked up, its colour is appended, and last moves to 16, the
    // semicolon.
    for (qsizetype open = sheet.indexOf(u'{'); open >= 0; open = sheet.indexOf(u'{', open + 1)) {
        qsizetype end = open + 1;
        while (end < sheet.size() && isNameChar(sheet.at(end))) ++end;
        // Skips a brace with no name after it, a name that runs to the end of the sheet, and a
        // name not closed at once. The end test must come before sheet.at(end), which may not be
        // asked for a position past the text. Since last stays put, the skipped text is copied
        // with the next piece.
        if (end == open + 1 || end == sheet.size() || sheet.at(end) != u'}') continue;
        out += QStringView(sheet).mid(last, open - last);
        // The key is the name without its braces.
        const auto found = roles.constFind(sheet.mid(open + 1, end - open - 1));
        Q_ASSERT_X(found != roles.constEnd(), "buildStyleSheet", "unknown colour token");
        // A debug build stops at the assertion for an unknown name. Where assertions are compiled
        // out, this test keeps the end iterator from being read and leaves a valid value in the
        // rule.
        out += found != roles.constEnd() ? css(*found) : QStringLiteral("transparent");
        last = end + 1;
        // The loop's own step adds one, so the search goes on just behind the closing brace.
        open = end;
    }
    // Copies the tail behind the last token; had there been no token, last would still be 0 and
    // this would copy the whole sheet.
    out += QStringView(sheet).mid(last);
    return out;
}

}  // namespace

// Only builds values and sets nothing on the application. The two arguments are not checked
// against each other: brightness picks the field fill, tooltip, app bar and strong container
// colours, so light colours passed with Brightness::dark would give a mixed look.
AppTheme buildAppTheme(const ColorScheme& colors, Brightness brightness) {
    AppTheme theme;
    theme.brightness = brightness;
    theme.colors = colors;
    theme.palette = buildPalette(colors);
    theme.styleSheet = buildStyleSheet(colors, brightness);
    theme.font = textStyleFont(TextStyle::bodyMedium);
    return theme;
}

// The local static is built once, on the first call, even if threads race for it, and the
// reference stays good until the program exits.
const AppTheme& appTheme() {
    static const AppTheme theme = buildAppTheme(ColorScheme::light(), Brightness::light);
    return theme;
}

// A static of its own, so the dark palette and sheet cost nothing until something asks for them.
const AppTheme& darkAppTheme() {
    static const AppTheme theme = buildAppTheme(ColorScheme::dark(), Brightness::dark);
    return theme;
}

namespace {
// The QPointer empties itself when the application is destroyed. A later QApplication is therefore
// not taken for the themed one, even if it lands at the same address.
QPointer<QApplication>& themedApplication() {
    static QPointer<QApplication> app;
    return app;
}
}  // namespace

// May be called again on the same application: style, palette, font and sheet are set anew, while
// the event filters are created once and kept.
void applyAppTheme(QApplication& app) {
    themedApplication() = &app;
    // Comes before this function's first use of appTheme(), whose build asks textStyleFont for the
    // base font.
    loadAppFontsUnlessFirstFrameHeld();
    const AppTheme& theme = appTheme();
    // The application takes ownership of the style and deletes the one it replaces.
    app.setStyle(new AppStyle(theme.colors));
    // The focused field's border is 1.5 px, finer than a style sheet can draw (see FocusBorder).
    static QPointer<FocusBorder> focusBorder;
    // Without this test a second call would install a second filter beside the first. The pointer
    // clears when the filter is destroyed, so the next call then makes a new one.
    if (!focusBorder) {
        focusBorder = new FocusBorder(theme.colors, &app);
        app.installEventFilter(focusBorder);
    }
    static QPointer<FieldFit> fieldFit;
    if (!fieldFit) {
        fieldFit = new FieldFit(&app);
        app.installEventFilter(fieldFit);
    }
    // Qt asks the filter installed last first, so on a fresh application WheelGuard sees an event
    // before FieldFit, and FieldFit before FocusBorder.
    static QPointer<WheelGuard> wheelGuard;
    if (!wheelGuard) {
        wheelGuard = new WheelGuard(&app);
        app.installEventFilter(wheelGuard);
    }
    // Follows setStyle because changing the application style can reset the palette.
    app.setPalette(theme.palette);
    app.setFont(theme.font);
    // Set last, so that widgets polished for the sheet find the style, palette and font already in
    // place.
    app.setStyleSheet(theme.styleSheet);
}

void applyAppThemeOnce(QApplication& app) {
    // Both tests are needed: the pointer shows that this application was themed, the text that
    // nobody has replaced or cleared its sheet since. On a first call the pointer test fails and
    // the sheets are not compared.
    if (themedApplication() == &app && app.styleSheet() == appTheme().styleSheet) {
        // applyAppTheme makes this call itself; the short path skips that function, so it is
        // repeated here.
        loadAppFontsUnlessFirstFrameHeld();
        return;
    }
    applyAppTheme(app);
}
