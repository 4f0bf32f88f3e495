#pragma once
// A control of a form, made with its name from the form's design as its
// object name, so that tests and the form find it by that name.
#include <QString>
#include <QWidget>

template <class W>
W* control(QWidget* parent, const char* name)
{
    W* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}
