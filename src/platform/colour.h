#pragma once
// Colours are written as Windows COLORREF values, 0x00BBGGRR.
#include <QColor>

inline QColor colorRef(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 toColorRef(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The background of a widget, by COLORREF.
class QWidget;
void setBackground(QWidget* w, quint32 bgr);
void setForeground(QWidget* w, quint32 bgr);
