#include "core/theme/text_styles.h"
#include "shell/ui/elided_label.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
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
    const int settled = label->layoutsMade();
    EXPECT_GE(settled, 1);
    for (int i = 0; i < 5; ++i) repaintAndMeasure();
    EXPECT_EQ(label->layoutsMade(), settled) << "repaints and size questions reuse the layout";
    EXPECT_TRUE(label->isElided());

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
        expected.setDevicePixelRatio(drawn.devicePixelRatio());
        expected.fill(label.palette().color(QPalette::Window));
        {
            QPainter p(&expected);
            p.setFont(label.font());
            p.setPen(Qt::black);
            const bool rtl = c.page == Qt::RightToLeft;
            Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
            if (c.alignment & Qt::AlignHCenter) align = Qt::AlignHCenter;
            else if (c.alignment & Qt::AlignTrailing) align = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
            QTextOption option(align | Qt::AlignVCenter);
            option.setWrapMode(QTextOption::NoWrap);
            option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            const int step = QFontMetrics(label.font()).lineSpacing();
            int y = 0;
            for (const QString& line : label.shownLines()) {
                p.drawText(QRectF(0, y, label.width(), step), line, option);
                y += step;
            }
        }
        EXPECT_EQ(largestDifference(drawn, expected), 0) << c.text << " page " << int(c.page) << " align " << int(c.alignment);
    }
}

}  // namespace
