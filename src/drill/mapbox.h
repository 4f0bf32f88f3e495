#pragma once
// The working map of the drill form: a borderless box that sizes itself to
// its picture and shows what the fills drew on it.  Mouse presses and moves
// are handed to the form in the map's own pixels.
#include "mapwork.h"

#include <QWidget>
#include <functional>

class MapBox : public QWidget {
    Q_OBJECT
public:
    explicit MapBox(QWidget* parent = nullptr);

    DrillMap map;
    // Shows the working picture again after fills.
    void refresh();

    std::function<void(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// A flat coloured square that reports a press as a click: the map's scroll
// strips and corner squares.
class ClickBox : public QWidget {
    Q_OBJECT
public:
    explicit ClickBox(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (onClick)
            onClick();
    }
};
