#pragma once
// A surface flood fill on a picture: the 4-connected area that has the seed
// pixel's colour takes the fill colour, as the system's surface fill does.
// Every map in the program is drawn so that black lines one pixel wide close
// each area, and a 4-connected fill cannot leak through such a line.
#include <QImage>
#include <QRgb>

// Colour of the pixel at (x, y) as 0xRRGGBB without alpha, or -1 when the
// point lies outside the picture.  Fractional coordinates are rounded to the
// nearest pixel, halves to even.
qint64 pixelColour(const QImage& img, double x, double y);

// Fills the area around (x, y) with the colour `fill` (0xRRGGBB).  Returns
// the number of pixels changed; 0 when the point lies outside the picture or
// the area already has the fill colour.  The picture must be of format
// QImage::Format_RGB32 (see toFillFormat).
qsizetype floodFillSurface(QImage& img, double x, double y, QRgb fill);

// The picture in the format the fill works on.
QImage toFillFormat(const QImage& img);
