#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// How the first `length` UTF-16 units of a text are laid out in a font: the glyphs that leave ink and the fonts
// they come from, in order of their runs.
struct StartGlyphs {
    int inked = 0;
    QStringList families;
};
StartGlyphs startGlyphs(const QString& text, int length, const QFont& font);

// Whether the machine has the colour emoji font that the emoji tests lay out with.
bool hasColourEmojiFont();
