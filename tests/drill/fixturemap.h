#pragma once
// A small map drawn by the tests, with its region file.
//
//   y 0..9    sea | lake (region 3) | hills (region 4) | sea
//   y 10..49  neighbour land (region 2) | A | B | E (two anchors)
//                                       | C | D (no anchor)
//
// Every area is closed by black lines; the sea (region 1) surrounds them.
#include "drill/regionfile.h"

#include <QImage>
#include <QPainter>
#include <QString>

namespace fixture {
constexpr QRgb kSea = 0x4070C0, kNeighbour = 0xB0B0A0, kLake = 0x60A0E0, kHills = 0xA08060;
constexpr QRgb kA = 0xF0E070, kB = 0x90D070, kC = 0xE0A0C0, kD = 0xC0C0F0, kE = 0xF0C080;

struct Area { int x, y, w, h; QRgb colour; };
inline const Area kAreas[] = {
    {20, 0, 20, 10, kLake}, {40, 0, 20, 10, kHills}, {0, 10, 20, 40, kNeighbour},
    {20, 10, 20, 20, kA}, {40, 10, 20, 20, kB}, {20, 30, 20, 20, kC}, {40, 30, 20, 20, kD}, {60, 10, 20, 40, kE},
};

inline QImage map()
{
    QImage img(80, 50, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(kSea));
    QPainter p(&img);
    for (const Area& a : kAreas) {
        p.fillRect(a.x, a.y, a.w, a.h, Qt::black);
        p.fillRect(a.x + 1, a.y + 1, a.w - 2, a.h - 2, QColor::fromRgb(a.colour));
    }
    return img;
}

// Regions 1..4 are the sea, the neighbour, the lake and the hills; 5..7
// group 1, 8 and 9 group 2 and both anchored in area E.
inline QString regionText()
{
    return QStringLiteral(
        "0,\"海\",\"*\",70,3,0\r\n"
        "0,\"隣国\",\"*\",10,30,0\r\n"
        "0,\"湖\",\"*\",30,5,0\r\n"
        "0,\"丘陵\",\"*\",50,5,0\r\n"
        "1,\"アルタ\",\"アルタ川\",30,20,0\r\n"
        "1,\"ベルナ\",\"*\",50,20,0\r\n"
        "1,\"セロ\",\"セロ山\",30,40,0\r\n"
        "2,\"エンド\",\"*\",70,20,0\r\n"
        "2,\"エンド北\",\"*\",70,40,0\r\n");
}

inline RegionTable regions()
{
    return parseRegionText(regionText(), QStringLiteral("開発.txt"));
}

// Colour of a picture pixel as 0xRRGGBB.
inline QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
}
