/*
 * Lays a text out with Qt's own engine, font fallback included, and reports which glyphs of its
 * start would be visible.
 */
#include "tests/support/ui/emoji_glyphs.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

StartGlyphs startGlyphs(const QString& text, int length, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep a test's short text on one line, as only one line is created.
    line.setLineWidth(10000);
    layout.endLayout();
    StartGlyphs result;
    for (const QGlyphRun& run : layout.glyphRuns(0, length)) {
        const QRawFont raw = run.rawFont();
        bool inked = false;
        for (const quint32 glyph : run.glyphIndexes()) {
            // Spaces and joiners have an empty outline and are not counted: "a b" gives 2 inked
            // glyphs.
            if (raw.boundingRect(glyph).isEmpty()) continue;
            ++result.inked;
            inked = true;
        }
        if (inked) result.families << raw.familyName();
    }
    return result;
}

bool hasColourEmojiFont() { return QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")); }
