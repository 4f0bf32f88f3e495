#include "colour.h"

#include <QPalette>
#include <QWidget>

void setBackground(QWidget* w, quint32 bgr)
{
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
