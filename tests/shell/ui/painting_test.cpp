/*
 * Checks what widgets paint by comparing grabbed pixels with a reference that Qt draws, and how
 * they keep up with changes by asking them for their state. ElidedLabel is tested for how often it
 * lays its text out and for where its lines land. SoftShadow is compared with
 * QGraphicsDropShadowEffect, then followed while its widget moves, rises, hides, changes parent
 * and is deleted. largestDifference reduces two images to one number, so a tolerance is a single
 * limit. Each test sets the app look before it creates a widget.
 */
#include "core/theme/text_styles.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/soft_shadow.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // One 32-bit format for both, so that the scan lines can be read as QRgb whatever format
    // grab() returned.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // A channel differs by 255 at most, so 256 fails every tolerance and the loops below never
    // read past the smaller image.
    if (x.size() != y.size()) return 256;
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            most = std::max({most, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                             std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return most;
}

TEST(Painting, ALabelLaysItsTextOutOnceAcrossRepaintsAndAgainOnlyWhenTextFontOrWidthChange) {
    useAppLookForTests();
    QWidget window;
    window.resize(400, 200);
    auto* label = new ElidedLabel(2, &window);
    label->setFont(appFont(14, 600));
    label->setText(QStringLiteral("Al-Noor Family Clinic, second floor, beside the pharmacy on King Fahd Road"));
    label->setGeometry(10, 10, 220, 60);
    window.show();
    QApplication::processEvents();
    const auto repaintAndMeasure = [&] {
        (void)label->grab();
        (void)label->sizeHint();
        (void)label->heightForWidth(220);
    };
    // The shown width and the width of the size hint.
    repaintAndMeasure();
    // The count is a baseline, not a fixed number. The five rounds after it switch between the
    // shown width and the hint's, so a label that kept only its latest layout would count up here.
    const int settled = label->layoutsMade();
    EXPECT_GE(settled, 1);
    for (int i = 0; i < 5; ++i) repaintAndMeasure();
    EXPECT_EQ(label->layoutsMade(), settled) << "repaints and size questions reuse the layout";
    EXPECT_TRUE(label->isElided());

    // Only grab() follows each change from here on, so the count rises by the one layout for the
    // shown width. Asking for the size hint as well could add a layout of its own.
    label->resize(180, 60);
    (void)label->grab();
    EXPECT_EQ(label->layoutsMade(), settled + 1) << "a new width";
    label->setFont(appFont(12, 400));
    (void)label->grab();
    EXPECT_EQ(label->layoutsMade(), settled + 2) << "a new font";
    label->setText(QStringLiteral("Dr. Salma"));
    (void)label->grab();
    EXPECT_EQ(label->layoutsMade(), settled + 3) << "a new text";
    EXPECT_EQ(label->shownLines(), QStringList{QStringLiteral("Dr. Salma")});
    EXPECT_FALSE(label->isElided());
}

TEST(Painting, ALabelDrawsItsLinesWhereThePaintersTextWouldStand) {
    useAppLookForTests();
    // The page's direction and the text's vary independently: Latin text on a right-to-left page,
    // Arabic on a left-to-right one. The page decides which side a line starts from, the text
    // decides the order within the line.
    struct Case {
        const char* text;
        Qt::LayoutDirection page;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {"Pending review", Qt::LeftToRight, Qt::AlignLeading},
        {"Pending review", Qt::RightToLeft, Qt::AlignLeading},
        {"Pending review", Qt::LeftToRight, Qt::AlignHCenter},
        {"Pending review", Qt::LeftToRight, Qt::AlignTrailing},
        {"صيدلية الأمل في شارع الملك فهد بجانب المستشفى", Qt::RightToLeft, Qt::AlignLeading},
        {"صيدلية الأمل", Qt::LeftToRight, Qt::AlignLeading},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        ElidedLabel label(2);
        label.setFont(appFont(14, 600));
        label.setColor(Qt::black);
        label.setLayoutDirection(c.page);
        label.setAlignment(c.alignment);
        label.setText(text);
        label.resize(160, 48);
        const QImage drawn = label.grab().toImage();

        // The same lines drawn by the painter into boxes of one line each.
        QImage expected(drawn.size(), drawn.format());
        // Set before the painter opens, so that it draws in the same logical pixels as the label
        // on a scaled screen.
        expected.setDevicePixelRatio(drawn.devicePixelRatio());
        expected.fill(label.palette().color(QPalette::Window));
        {
            // The inner block ends the painter before the image is compared.
            QPainter p(&expected);
            p.setFont(label.font());
            p.setPen(Qt::black);
            const bool rtl = c.page == Qt::RightToLeft;
            // AlignAbsolute keeps Qt from swapping left and right for right-to-left text, so the
            // side is worked out here from the page. Leading on a right-to-left page becomes
            // right; the Arabic text on the left-to-right page stays left.
            Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
            if (c.alignment & Qt::AlignHCenter) align = Qt::AlignHCenter;
            else if (c.alignment & Qt::AlignTrailing) align = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
            QTextOption option(align | Qt::AlignVCenter);
            option.setWrapMode(QTextOption::NoWrap);
            option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            const int step = QFontMetrics(label.font()).lineSpacing();
            int y = 0;
            // The line breaks come from the label itself, so this compares where and how the lines
            // are drawn, not where the text was broken.
            for (const QString& line : label.shownLines()) {
                p.drawText(QRectF(0, y, label.width(), step), line, option);
                y += step;
            }
        }
        EXPECT_EQ(largestDifference(drawn, expected), 0) << c.text << " page " << int(c.page) << " align " << int(c.alignment);
    }
}

TEST(Painting, ASoftShadowLooksAsTheDropShadowEffectAndFollowsItsWidget) {
    useAppLookForTests();
    struct Case {
        SoftShadowLook look;
        QSize size;
    };
    const Case cases[] = {
        {{16, 14, {0, 4}, QColor(0, 0, 0, 70)}, {180, 56}},
        {{12, 12, {0, 3}, QColor(0, 0, 0, 25)}, {120, 40}},
        {{24, 24, {0, 8}, QColor(0x2E, 0x7D, 0x32, 90)}, {300, 140}},
        {{24, 24, {0, 8}, QColor(0x2E, 0x7D, 0x32, 90)}, {640, 220}},
        {{16, 14, {0, 4}, QColor(0, 0, 0, 70)}, {420, 56}},
    };
    for (const Case& c : cases) {
        // Builds the same scene twice, with only the source of the shadow different. The parent is
        // 120 px larger than the body each way and the body sits at 60, 60, which leaves 60 px on
        // every side. The widest look, blur 24 moved down by 8, needs about 32 of them, so no
        // shadow is cut off at the edge.
        const auto scene = [&](bool effect) {
            QWidget parent;
            parent.setAutoFillBackground(true);
            parent.setPalette(QPalette(Qt::white));
            parent.resize(c.size + QSize(120, 120));
            auto* body = new QWidget(&parent);
            body->setGeometry(QRect(QPoint(60, 60), c.size));
            body->setStyleSheet(QStringLiteral("background: #0088FE; border-radius: %1px;").arg(c.look.radius));
            body->setAttribute(Qt::WA_StyledBackground);
            if (effect) {
                auto* shadow = new QGraphicsDropShadowEffect(body);
                shadow->setBlurRadius(c.look.blur);
                shadow->setOffset(c.look.offset);
                shadow->setColor(c.look.color);
                body->setGraphicsEffect(shadow);
            } else {
                SoftShadow::under(body, c.look);
            }
            parent.show();
            QApplication::processEvents();
            return parent.grab().toImage();
        };
        // The two shadows need not match exactly: each channel may be off by 2 of 255.
        EXPECT_LE(largestDifference(scene(false), scene(true)), 2) << "blur " << c.look.blur;
    }

    QWidget parent;
    parent.resize(300, 200);
    auto* body = new QWidget(&parent);
    body->setGeometry(40, 40, 100, 50);
    SoftShadow* shadow = SoftShadow::under(body, {12, 12, {0, 3}, QColor(0, 0, 0, 25)});
    parent.show();
    QApplication::processEvents();
    const QMargins reach = softShadowReach(shadow->look());
    EXPECT_EQ(shadow->geometry(), body->geometry().marginsAdded(reach));
    // No events are processed between the move and the check, so the shadow has to follow within
    // the call itself.
    body->move(80, 60);
    EXPECT_EQ(shadow->geometry(), body->geometry().marginsAdded(reach));
    // Children are kept in stacking order and raise() puts the body last. The shadow must move up
    // with it, or siblings in between would cover the shadow.
    body->raise();
    const QObjectList& order = parent.children();
    EXPECT_EQ(order.indexOf(shadow) + 1, order.indexOf(body)) << "just under its widget";
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    body->hide();
    EXPECT_TRUE(shadow->isHidden());
    body->show();
    EXPECT_FALSE(shadow->isHidden());
    // The shadow is a sibling of the body, not its child, so neither a new parent nor deletion
    // carries it along by itself.
    QWidget other;
    body->setParent(&other);
    EXPECT_EQ(shadow->parentWidget(), &other);
    delete body;
    QApplication::processEvents();
    // processEvents() may leave deleteLater() requests pending when no event loop runs, so they
    // are delivered here before the search for leftovers.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.findChildren<SoftShadow*>().isEmpty()) << "gone with its widget";
}

}  // namespace
