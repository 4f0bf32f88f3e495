/*
 * Shows the working map at its own pixel size and hands mouse presses and moves, in widget pixels,
 * to the form's callbacks; after fills, refresh() resizes and repaints it.
 */
#include "mapbox.h"

#include <QMouseEvent>
#include <QPainter>

MapBox::MapBox(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Opaque painting holds because paintEvent covers the whole rect, white first and then the
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapBox::refresh()
{
    if (size() != map.work().size())
        resize(map.work().size());
    update();
}

void MapBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, map.work());
}

void MapBox::mousePressEvent(QMouseEvent* e)
{
    // Any button judges, as the map's MouseDown did.
    if (onMouseDown)
        onMouseDown(int(e->position().x()), int(e->position().y()));
}

void MapBox::mouseMoveEvent(QMouseEvent* e)
{
    if (onMouseMove)
        onMouseMove(int(e->position().x()), int(e->position().y()));
}
