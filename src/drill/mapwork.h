#pragma once
// The pixel work of the drill map: the pristine picture and the working copy
// that fills are drawn on, the judging of a click by colour, the learning
// step's hover display, and the arithmetic that places and moves the map in
// its viewport.  No widget here; the drill form moves the results into its
// controls.
#include "regionfile.h"

#include <QImage>
#include <QPointF>
#include <QString>

struct Edition;

// Fill colours, as COLORREF values.
constexpr quint32 kFillCorrect = 0x000000FF;   // red: a correct click, the hover highlight
constexpr quint32 kFillAsked = 0x00FF8080;     // light blue: the asked region after a wrong click
constexpr quint32 kFillClicked = 0x008080FF;   // pink: the area the learner clicked
constexpr quint32 kFillHighlight = 0x000000FF; // red: the asked region in naming steps

class DrillMap {
public:
    // The picture the map starts from (and returns to on clear()).
    void setPicture(const QImage& picture);
    const QImage& pristine() const { return pristine_; }
    const QImage& work() const { return work_; }
    int width() const { return pristine_.width(); }
    int height() const { return pristine_.height(); }
    // The colour that most pixels along the picture's outer edge have (the
    // sea round a map), as COLORREF: what the viewport shows where the map,
    // moved or smaller than the viewport, leaves it uncovered.  White for
    // no picture.
    quint32 edgeColour() const;

    // クリア: the working map becomes the pristine picture again.
    void clear();
    // The area of the colour at p takes the colour (COLORREF).
    void fill(double x, double y, quint32 colorRef);
    // Colour at p as COLORREF, -1 outside the picture.
    qint64 colourAt(double x, double y) const;
    qint64 colourAtAnchor(const RegionTable& t, int region) const;
    // True when c is the colour of an area that is not a region (the colour
    // at the anchor of region 1, 2, 3 or 4).
    bool isBackgroundColour(const RegionTable& t, qint64 c) const;

private:
    QImage pristine_;
    QImage work_;
};

// The outcome of a click on the working map in a click step.
struct ClickJudgement {
    bool ignored = true;     // a black line or an area that is not a region
    int verdict = 0;         // 1 correct, 2 wrong
    QString clickedName;     // "---" when the clicked area holds no anchor
    QString clickedSecondName;
};
// Judges a click at (x, y) asking `asked`: clears the map, fills the clicked
// area pink, names the last region whose anchor turned pink, then fills the
// asked region red (correct) or light blue (wrong).
ClickJudgement judgeClick(DrillMap& map, const RegionTable& t, int asked, double x, double y);

// The learning step's display for the pointer at (x, y).
struct HoverDisplay {
    enum Action { Nothing, EmptyLabels, Show } action = Nothing;
    QString name, secondName, groupText;   // for Show; empty when no anchor is in the area
};
HoverDisplay hoverAt(DrillMap& map, const RegionTable& t, double x, double y);

// Placement of the working map (size wm × hm) in the viewport (outer size
// wv × hv) when a drill of `step` starts, by the edition's rule.
QPointF placeMap(const Edition& e, int step, int stepCount, double wv, double hv, double wm, double hm);
// The position that brings the anchor (x, y) to the viewport's middle as far
// as the map's edges allow.
QPointF centreOn(double x, double y, double wv, double hv, double wm, double hm);

// Moves of the scroll strips: 0 left, 1 right, 2 top, 3 bottom.  Each moves
// the map a fifth of its size, never past an edge.
QPointF scrollStrip(int strip, QPointF pos, double wv, double hv, double wm, double hm);
// The corner squares: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
QPointF scrollCorner(int corner, QPointF pos, double wv, double hv, double wm, double hm);
