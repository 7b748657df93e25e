// The type scale, the focused field's border as the widgets end up with them, and the style sheet's colours.
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ScaleRow {
    TextStyle style;
    const char* name;
    int size;
    int weight;
    double spacing;
    double height;
};

// The theme's table, written out: size in logical pixels, CSS weight, letter spacing in pixels, line height as a
// multiple of the size.
const ScaleRow kScale[] = {
    {TextStyle::displayLarge, "displayLarge", 57, 700, -0.5, 1.12},
    {TextStyle::displayMedium, "displayMedium", 45, 700, -0.25, 1.16},
    {TextStyle::displaySmall, "displaySmall", 36, 600, 0, 1.22},
    {TextStyle::headlineLarge, "headlineLarge", 32, 700, -0.25, 1.25},
    {TextStyle::headlineMedium, "headlineMedium", 26, 700, 0, 1.29},
    {TextStyle::headlineSmall, "headlineSmall", 22, 600, 0, 1.32},
    {TextStyle::titleLarge, "titleLarge", 18, 700, 0, 1.38},
    {TextStyle::titleMedium, "titleMedium", 16, 600, 0.1, 1.44},
    {TextStyle::titleSmall, "titleSmall", 14, 600, 0.1, 1.43},
    {TextStyle::bodyLarge, "bodyLarge", 16, 400, 0.15, 1.5},
    {TextStyle::bodyMedium, "bodyMedium", 14, 400, 0.25, 1.43},
    {TextStyle::bodySmall, "bodySmall", 12, 400, 0.4, 1.33},
    {TextStyle::labelLarge, "labelLarge", 14, 600, 0.1, 1.43},
    {TextStyle::labelMedium, "labelMedium", 12, 600, 0.5, 1.33},
    {TextStyle::labelSmall, "labelSmall", 11, 500, 0.5, 1.45},
};

class TypeScale : public ::testing::Test {
  protected:
    void SetUp() override { useAppLookForTests(); }
};

// Each style reaches a label with its family, size, weight and letter spacing.
TEST_F(TypeScale, EveryStyleCarriesItsSizeWeightAndSpacing) {
    for (const ScaleRow& row : kScale) {
        QLabel label;
        setTextStyle(&label, row.style);
        const QFont font = label.font();
        EXPECT_EQ(font.family(), QStringLiteral("Cairo")) << row.name;
        EXPECT_EQ(font.pixelSize(), row.size) << row.name;
        EXPECT_EQ(font.weight(), row.weight) << row.name;
        EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing) << row.name;
        // Qt keeps the spacing in 1/64 px.
        EXPECT_NEAR(font.letterSpacing(), row.spacing, 1.0 / 64) << row.name;

    }
}

// The rows of ink in an image: for each row, whether any pixel is dark.
std::vector<bool> inkedRows(const QImage& image) {
    std::vector<bool> rows(image.height(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() && !rows[y]; ++x) rows[y] = qGray(image.pixel(x, y)) < 128;
    return rows;
}

// The first row of each run of inked rows.
std::vector<int> inkStarts(const std::vector<bool>& rows) {
    std::vector<int> starts;
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (rows[y] && (y == 0 || !rows[y - 1])) starts.push_back(static_cast<int>(y));
    return starts;
}

// What a wrapped label shows: lines of capitals "H" (no descenders, no accents) lie the style's line height apart,
// within a pixel, in both the plain label of any screen and the kit's styled text.
TEST_F(TypeScale, WrappedLinesLieTheirStylesLineHeightApart) {
    for (const ScaleRow& row : kScale) {
        for (const bool kit : {false, true}) {
            QWidget window;
            window.setAttribute(Qt::WA_DontShowOnScreen);
            auto* label = new QLabel(&window);
            const QString text = QStringLiteral("HH HH HH");
            if (kit) {
                setStyledText(label, text, row.style);
            } else {
                label->setWordWrap(true);
                setTextStyle(label, row.style);
                label->setText(text);
            }
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, Qt::black);
            pal.setColor(QPalette::Window, Qt::white);
            label->setPalette(pal);
            label->setAutoFillBackground(true);
            label->setStyleSheet(QStringLiteral("color: black; background: white;"));
            // Room for one word a line.
            const int wordWidth = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("HH")) + 4;
            label->setFixedWidth(wordWidth + QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("H")) / 2);
            label->setFixedHeight(label->heightForWidth(label->width()));
            window.show();
            const QImage image = label->grab().toImage();
            const std::vector<int> starts = inkStarts(inkedRows(image));
            ASSERT_EQ(starts.size(), 3u) << row.name << (kit ? " (kit)" : "");
            const double expected = row.size * row.height;
            const double ratio = image.devicePixelRatio();
            EXPECT_NEAR((starts[1] - starts[0]) / ratio, expected, 1.0) << row.name << (kit ? " (kit)" : "");
            EXPECT_NEAR((starts[2] - starts[1]) / ratio, expected, 1.0) << row.name << (kit ? " (kit)" : "");
        }
    }
}

// A focused text field is outlined 1.5 px wide in the primary colour; unfocused it is not. A text edit's stroke
// shows whole too where an opaque viewport reaches into the stroke (a text edit without padding that fills its
// own viewport): the viewport paints over the frame there, and the inner half of the stroke is drawn again over it.
TEST_F(TypeScale, AFocusedFieldIsOutlinedOneAndAHalfPixelsInThePrimaryColour) {
    const struct {
        const char* kind;
        QWidget* (*make)(QWidget*);
    } kinds[] = {{"line edit", [](QWidget* parent) -> QWidget* { return new QLineEdit(parent); }},
                 {"text edit", [](QWidget* parent) -> QWidget* { return new QPlainTextEdit(parent); }},
                 {"text edit whose viewport meets its border", [](QWidget* parent) -> QWidget* {
                      auto* edit = new QPlainTextEdit(parent);
                      edit->setStyleSheet(QStringLiteral("QPlainTextEdit { padding: 0px; }"));
                      edit->ensurePolished();
                      edit->viewport()->setAutoFillBackground(true);
                      return edit;
                  }}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        QWidget window;
        window.resize(320, 120);
        QWidget* field = kind.make(&window);
        field->setGeometry(20, 20, 240, 48);
        auto* other = new QLineEdit(&window);
        other->setGeometry(20, 80, 240, 30);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QColor primary = appTheme().colors.primary;
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
                   std::abs(a.blue() - b.blue()) < 40;
        };
        // The middle of the start edge: pixel 0 is fully under the stroke, pixel 1 half, pixel 2 outside it.
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
        const QImage unfocused = field->grab().toImage();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        const QImage focused = field->grab().toImage();
        const qreal ratio = focused.devicePixelRatio();
        if (QLatin1String(kind.kind).endsWith(QLatin1String("border"))) {
            // The case holds what it names: an opaque viewport that starts inside the stroke's 1.5 px.
            const QWidget* viewport = qobject_cast<QAbstractScrollArea*>(field)->viewport();
            ASSERT_TRUE(viewport->autoFillBackground());
            ASSERT_LT(viewport->x(), 1.5);
            ASSERT_LT(viewport->geometry().top(), qRound(focused.height() / ratio / 2.0));
        }
        const int y = qRound(focused.height() / 2.0);
        EXPECT_TRUE(near(focused.pixelColor(0, y), primary)) << focused.pixelColor(0, y).name().toStdString();
        EXPECT_FALSE(near(unfocused.pixelColor(0, y), primary)) << unfocused.pixelColor(0, y).name().toStdString();
        // The pixel from 1 to 2 px is half under the 1.5 px stroke: drawn towards the primary colour, where a 1 px
        // border would leave it the field's own.
        const auto distance = [&](QColor a) {
            return std::abs(a.red() - primary.red()) + std::abs(a.green() - primary.green()) +
                   std::abs(a.blue() - primary.blue());
        };
        const int half = qFloor(1 * ratio);
        EXPECT_LT(distance(focused.pixelColor(half, y)) + 30, distance(unfocused.pixelColor(half, y)))
            << focused.pixelColor(half, y).name().toStdString() << " vs " << unfocused.pixelColor(half, y).name().toStdString();
        // Past 1.5 px the stroke has ended.
        EXPECT_FALSE(near(focused.pixelColor(qCeil(2 * ratio), y), primary))
            << focused.pixelColor(qCeil(2 * ratio), y).name().toStdString();
    }
}

}  // namespace

// Every "{name}" of the sheet takes its colour, next to one another or inside a rule's braces, and nothing else of
// the sheet changes: its rules open and close as written.
TEST(AppStyleSheet, EveryColourNameIsReplacedAndTheRulesStayWhole) {
    for (const AppTheme* theme : {&appTheme(), &darkAppTheme()}) {
        const QString& sheet = theme->styleSheet;
        SCOPED_TRACE(theme->brightness == Brightness::light ? "light" : "dark");
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("\\{[A-Za-z0-9]+\\}"))));
        EXPECT_EQ(sheet.count(u'{'), sheet.count(u'}'));
        const QString primary = theme->colors.primary.name(QColor::HexRgb);
        EXPECT_TRUE(sheet.contains(QStringLiteral("{ border: 1px solid %1; }").arg(primary)));
        EXPECT_TRUE(sheet.contains(QStringLiteral("selection-color: %1; }").arg(primary)));
    }
}
