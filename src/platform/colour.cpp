#include "colour.h"

#include <QPalette>
#include <QWidget>

namespace {
// Whether the widget already has its own brush of this colour for the roles.
bool alreadySet(const QWidget* w, const QColor& c, std::initializer_list<QPalette::ColorRole> roles)
{
    if (!w->testAttribute(Qt::WA_SetPalette))
        return false;
    const QPalette& p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole r : roles)
            if (!p.isBrushSet(g, r) || p.color(g, r) != c)
                return false;
    return true;
}
}

void setBackground(QWidget* w, quint32 bgr)
{
    // Setting a palette is costly (it reaches every child), and a form may
    // colour the same controls again every time it is shown.
    if (w->autoFillBackground() && alreadySet(w, colorRef(bgr), {QPalette::Window, QPalette::Base, QPalette::Button}))
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorRef(bgr));
    p.setColor(QPalette::Base, colorRef(bgr));
    p.setColor(QPalette::Button, colorRef(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setForeground(QWidget* w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colorRef(bgr));
    p.setColor(QPalette::Text, colorRef(bgr));
    p.setColor(QPalette::ButtonText, colorRef(bgr));
    w->setPalette(p);
}
