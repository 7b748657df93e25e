/*
 * Draws on a SignaturePad with simulated mouse events and reads the exported PNG back to see where
 * the ink went. The same steps run under both layout directions, since the export must not depend
 * on them. An empty pad exports no bytes, both before the first stroke and after clear().
 */
#include "shell/ui/signature_pad.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Blue ink in the exported picture, counted column by column from the left.
int signaturePadInkLeftOf(const QImage& image, int column) {
    // White paper has full blue too, so the low red is what tells ink from background. The given
    // column itself is not counted.
    int ink = 0;
    for (int x = 0; x < column; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100) ++ink;
    return ink;
}

TEST(SignaturePad, MouseStrokesExportOnWhiteAndClear) {
    useAppLookForTests();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget host;
        host.setLayoutDirection(direction);
        auto* pad = new SignaturePad(&host);
        pad->setGeometry(0, 0, 300, 200);
        host.show();
        QApplication::processEvents();
        EXPECT_FALSE(pad->hasStrokes());
        EXPECT_TRUE(pad->toPng().isEmpty());

        // A stroke in the left quarter only.
        QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(pad, QPoint(40, 100));
        QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(60, 150));
        EXPECT_TRUE(pad->hasStrokes());
        const QImage image = QImage::fromData(pad->toPng(), "PNG");
        // Data that does not decode gives a null image, so this stops the test before any pixel is
        // read.
        ASSERT_EQ(image.size(), QSize(300, 200));
        EXPECT_EQ(image.pixelColor(290, 190), QColor(Qt::white));
        // Never mirrored: the ink stays where it was drawn.
        EXPECT_GT(signaturePadInkLeftOf(image, 75), 0);
        // Column 75 is a quarter of 300 and the stroke ends at x 60. Equal counts mean that no ink
        // lies further right, where a mirrored stroke would be.
        EXPECT_EQ(signaturePadInkLeftOf(image, 300), signaturePadInkLeftOf(image, 75));

        pad->clear();
        EXPECT_FALSE(pad->hasStrokes());
        EXPECT_TRUE(pad->toPng().isEmpty());
    }
}

}  // namespace
