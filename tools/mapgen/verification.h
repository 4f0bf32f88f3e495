#pragma once
// Verification: the saved pictures checked the way the drill program will
// use them, before the generator reports success.

#include "mapgen.h"

class QImage;

namespace mapgen {

Rgb pixel(const QImage& img, int x, int y);

// Checks a saved picture the way the drill program will use it: areas are
// 4-connected runs of one non-black colour.
void verifyPicture(const Edition& e, const char* which, const QImage& img, const std::vector<Anchor>& anchors);

}   // namespace mapgen
