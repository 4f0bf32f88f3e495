#pragma once
// The step menu is laid out in twips, the unit of its design (15 twips a
// pixel).  Each control keeps its twips rectangle, so that positions with a
// fraction survive and tests can read them back exactly.
#include <QWidget>

namespace twips {
constexpr double kPerPixel = 15.0;

void setRect(QWidget* w, double left, double top, double width, double height);
void setLeft(QWidget* w, double left);
void setTop(QWidget* w, double top);
void setWidth(QWidget* w, double width);
void setHeight(QWidget* w, double height);
double left(const QWidget* w);
double top(const QWidget* w);
double width(const QWidget* w);
double height(const QWidget* w);
// Copies the twips rectangle of one control to another.
void copyRect(const QWidget* from, QWidget* to);

// Width and height of the screen the maximised form covers.
double screenWidth();
double screenHeight();
}
