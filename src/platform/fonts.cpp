/*
 * Builds the screens' fonts at a size and style, and shrinks a font in half-point steps until a
 * text fits.
 */
#include "fonts.h"

#include <QFontMetrics>

QString uiFontFamily()
{
    return QStringLiteral("ＭＳ ゴシック");
}

QFont uiFont(double points, bool bold, bool italic)
{
    QFont f(uiFontFamily());
    return resized(f, points, bold, italic);
}

QFont resized(QFont base, double points, bool bold, bool italic)
{
    base.setPointSizeF(points);
    base.setBold(bold);
    base.setItalic(italic);
    return base;
}

QFont fittedToWidth(QFont font, const QString& text, int width, double smallest)
{
    double points = font.pointSizeF();
    // From 12 points with smallest 8, it tries 11.5, then 11, and so on, never going below 8.
    while (points - 0.5 >= smallest && QFontMetrics(font).horizontalAdvance(text) > width) {
        points -= 0.5;
        font.setPointSizeF(points);
    }
    return font;
}
