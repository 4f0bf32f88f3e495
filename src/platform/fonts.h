#pragma once
// The fonts of the screens: the program's Japanese UI font in a size, or a
// control's own font set to a size.
#include <QFont>
#include <QString>

// "ＭＳ ゴシック", the UI font the screens are designed for (the program
// maps it to the Japanese font installed).
QString uiFontFamily();

// The UI font in `points`, bold or italic as asked.
QFont uiFont(double points, bool bold = false, bool italic = false);

// `base` (a control's own font) in `points`, bold or italic as asked; its
// family stays.
QFont resized(QFont base, double points, bool bold = false, bool italic = false);

// `font` made smaller, in half points, until `text` fits `width` pixels on
// one line; it never goes below `smallest` points, so a text that cannot fit
// still stays readable.  A text that fits keeps the font as it is.
QFont fittedToWidth(QFont font, const QString& text, int width, double smallest = 8);
