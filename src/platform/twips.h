#pragma once
// Twips, the unit the screens and the page are designed in: 1440 an inch,
// and 15 a pixel on the screen.  Forms laid out in twips keep each control's
// twips rectangle, so that positions with a fraction survive and tests can
// read them back exactly.
#include <QWidget>

namespace twips {
constexpr double kPerInch = 1440.0;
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
