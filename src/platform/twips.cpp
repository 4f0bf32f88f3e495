#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <cmath>

namespace twips {
namespace {
// The twips rectangle of each control, kept beside it rather than as
// dynamic properties: the menu places its columns often, and a property
// looked up by name costs a search of the widget's whole property table.
struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
};

QHash<const QWidget*, Rect>& table()
{
    static QHash<const QWidget*, Rect> t;
    return t;
}

Rect& entry(QWidget* w)
{
    auto& t = table();
    auto it = t.find(w);
    if (it == t.end()) {
        it = t.insert(w, Rect());
        QObject::connect(w, &QObject::destroyed, [w] { table().remove(w); });
    }
    return *it;
}

Rect get(const QWidget* w)
{
    const auto& t = table();
    const auto it = t.constFind(w);
    return it == t.constEnd() ? Rect() : *it;
}

int px(double tw) { return int(std::lround(tw / kPerPixel)); }

void apply(QWidget* w, const Rect& r)
{
    // Edges are rounded, not sizes, so neighbouring controls meet exactly.
    w->setGeometry(px(r.left), px(r.top), px(r.left + r.width) - px(r.left), px(r.top + r.height) - px(r.top));
}
}

void setRect(QWidget* w, double l, double t, double wd, double h)
{
    Rect& r = entry(w);
    r = {l, t, wd, h};
    apply(w, r);
}

namespace {
void setEdge(QWidget* w, double Rect::*edge, double v)
{
    Rect& r = entry(w);
    r.*edge = v;
    apply(w, r);
}
}

void setLeft(QWidget* w, double v) { setEdge(w, &Rect::left, v); }
void setTop(QWidget* w, double v) { setEdge(w, &Rect::top, v); }
void setWidth(QWidget* w, double v) { setEdge(w, &Rect::width, v); }
void setHeight(QWidget* w, double v) { setEdge(w, &Rect::height, v); }
double left(const QWidget* w) { return get(w).left; }
double top(const QWidget* w) { return get(w).top; }
double width(const QWidget* w) { return get(w).width; }
double height(const QWidget* w) { return get(w).height; }

void copyRect(const QWidget* from, QWidget* to)
{
    const Rect r = get(from);
    setRect(to, r.left, r.top, r.width, r.height);
}

double screenWidth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().width() : 1024) * kPerPixel;
}

double screenHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().height() : 768) * kPerPixel;
}
}
