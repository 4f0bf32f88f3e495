/*
 * Keeps each widget's rectangle in twips as four dynamic properties and sets its pixel geometry
 * from them at 15 twips a pixel. Each setter stores one value and reapplies all four, so a
 * property never set reads as 0; the screen size is given in twips as well.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <cmath>

namespace twips {
namespace {
const char* const kLeft = "twipsLeft";
const char* const kTop = "twipsTop";
const char* const kWidth = "twipsWidth";
const char* const kHeight = "twipsHeight";

// lround takes halves away from zero: 337.5 twips is 22.5 pixels and becomes 23.
int px(double tw) { return int(std::lround(tw / kPerPixel)); }

double prop(const QWidget* w, const char* name)
{
    const QVariant v = w->property(name);
    return v.isValid() ? v.toDouble() : 0.0;
}

void apply(QWidget* w)
{
    const double l = left(w), t = top(w);
    // Edges are rounded, not sizes, so neighbouring controls meet exactly.
    w->setGeometry(px(l), px(t), px(l + width(w)) - px(l), px(t + height(w)) - px(t));
}
}

void setRect(QWidget* w, double l, double t, double wd, double h)
{
    w->setProperty(kLeft, l);
    w->setProperty(kTop, t);
    w->setProperty(kWidth, wd);
    w->setProperty(kHeight, h);
    apply(w);
}

void setLeft(QWidget* w, double v) { w->setProperty(kLeft, v); apply(w); }
void setTop(QWidget* w, double v) { w->setProperty(kTop, v); apply(w); }
void setWidth(QWidget* w, double v) { w->setProperty(kWidth, v); apply(w); }
void setHeight(QWidget* w, double v) { w->setProperty(kHeight, v); apply(w); }
double left(const QWidget* w) { return prop(w, kLeft); }
double top(const QWidget* w) { return prop(w, kTop); }
double width(const QWidget* w) { return prop(w, kWidth); }
double height(const QWidget* w) { return prop(w, kHeight); }

void copyRect(const QWidget* from, QWidget* to)
{
    setRect(to, left(from), top(from), width(from), height(from));
}

double screenWidth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen 1024 by 768 pixels is assumed, that is 15360 by 11520 twips.
    return (s ? s->geometry().width() : 1024) * kPerPixel;
}

double screenHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().height() : 768) * kPerPixel;
}
}
