#include "fonts.h"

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
