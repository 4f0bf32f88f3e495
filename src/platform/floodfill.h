#pragma once
// A surface flood fill on a picture: the 4-connected area that has the seed
// pixel's colour takes the fill colour.  The fill stops at every other
// colour, not at one border colour, so it needs to know nothing of how the
// picture is drawn.  A picture whose areas are closed by lines one pixel
// wide keeps each fill inside its area: a 4-connected fill cannot leak
// through such a line, even where it runs diagonally.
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
