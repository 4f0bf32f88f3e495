#pragma once
// One block of the progress graph as plain data: the learner's plays of one
// step from the grade file (counts, the dots of the chart, the personal
// bests), the school's figures of the step, the column of figures beside
// the chart, and everything the block puts on a drawing surface.  The draw
// routine reads the grade file once and hands the records to every block.
#include "foundation/state.h"

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class DrawSurface;

// Results at or above this are neither counted nor scale the axis; they are
// still plotted.
constexpr qint32 kGraphCountLimit = 1800;
// The seconds axis reaches at most this far.
constexpr int kGraphAxisLimit = 1000;
// Blocks follow one another this part of the target's height apart.
constexpr double kGraphBlockPitch = 0.3;
// A block that would start lower than this part of the height starts a new
// page (or clears the screen) instead.
constexpr double kGraphLastBlockTop = 0.9;
// The band of a block's title, between its two frame lines, in blocks.
constexpr double kGraphTitleBand = 0.09;

// The top of the seconds axis: the smallest multiple of ten above the
// longest counted play, at most 1000.
int graphAxisTop(qint32 maxTime);

// What the two walks over the records need to know.
struct GraphPassInput {
    int learner = 0;
    int step = 0;
    int stepCount = 0;
    double nowOa = 0;          // the present date and time as an 8-byte date
    int periodDays = 3650;
    bool learnerShown = true;  // the learner's school year passes the school-year box
    double u = 0;              // half the target's width
    double v = 0;              // a third of its height: one block
};

// The learner's plays of the step and the school's figures.
struct GraphPlays {
    // The newest 20000 records: the learner's plays below 1800 seconds.
    int playCount = 0;
    qint64 timeSum = 0;
    qint32 maxTime = 0;
    int timeAxisMax = 10;
    // Every record: the school's plays of the step.
    qint32 schoolBest = 99999;
    qint64 schoolSum = 0;
    qint64 schoolCount = 0;
    // The learner's plays in file order, y measured from the block's top; a
    // best is strictly faster than every earlier play, and never an aborted
    // or failed one (90000 seconds or more) nor a negative result.
    struct Dot {
        double x = 0, y = 0;
        bool best = false;
    };
    std::vector<Dot> dots;
    struct Best {
        double y = 0, x = 0;
        QString seconds;       // "123秒"
        double date = 0;       // the play's 8-byte date
    };
    std::vector<Best> bests;   // no limit on their number
    double lastPlottedX = 0;
    // The last record accepted by the walk over every record (of any
    // learner and step): its place among the records (−1 for none) and its
    // date.
    qsizetype lastAccepted = -1;
    double lastAcceptedDate = 0;
};

// Walks the records: the newest 20000 for the learner's counts, then all of
// them for the school's figures and the dots.  Records are accepted when
// dated after nowOa − periodDays with a step up to stepCount.  With plotted
// plays but no counted one (all of 1800 seconds or more, or older than the
// newest 20000 records) the dots stand on the seconds axis.
GraphPlays graphPlays(const std::vector<GradeRecord>& records, const GraphPassInput& in);

// The figures column's number format: a number rounded to a whole number
// (halves away from zero), "" for 0; a text that is no number unchanged.
QString graphFigure(double x);
QString graphFigure(const QString& t);
// t padded with ASCII blanks on the left and cut to its last n characters.
QString graphPad(const QString& t, int n);

// What the column shows besides the plays.
struct GraphColumnInput {
    QString timeRank = QStringLiteral("---");
    QString pointsRank = QStringLiteral("---");
    qint32 learnerPoints = 0;
    qint64 schoolPointsSum = 0;
    qint64 schoolPointsCount = 0;
};

// One line of the column: its place n (the line stands n line steps below
// the column's top) and its text.
struct GraphColumnLine {
    double n = 0;
    QString text;
};
std::vector<GraphColumnLine> graphColumn(const GraphPlays& plays, const GraphColumnInput& in);

// One thing drawn: a text with its top-left corner at (x1, y1), a line, or a
// dot at (x1, y1).  Positions in the target's twips.
struct GraphOp {
    enum Kind { Text, Line, Dot } kind = Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    quint32 colour = 0;        // lines and dots
    int width = 1;             // pen of lines and dots, device pixels
    double fontSize = 6;       // texts
    QString text;
};

// Where and how a block is drawn.
struct GraphBlockLayout {
    double width = 0, height = 0;   // the target's, twips
    double drawY = 0;               // top of the block
    bool printer = false;
    double baseFontSize = 6;
    QString heading;                // the learner's name, on the first block of a page
    QString title;                  // the edition's title, a blank and the step's name
};

// The block in drawing order, in two parts: the frame with its titles, drawn
// before the panel shows, and the chart with its column, which is drawn
// within the block's chart area: from the line under its title down to
// where the next block starts (the foot of the page for the last block of
// a page), across the target.  A play far slower than
// the axis (or a best line running up to one) would otherwise run through
// the title, the blocks above and the learner's name.
struct GraphBlockOps {
    std::vector<GraphOp> head;
    std::vector<GraphOp> body;
    QRectF area;   // twips
};
GraphBlockOps graphBlockOps(const GraphBlockLayout& layout, const GraphPlays& plays,
                            const std::vector<GraphColumnLine>& column);

// Puts the operations on a surface; with a clip area, only what falls
// inside it.
void drawGraphOps(DrawSurface& s, const std::vector<GraphOp>& ops, const std::optional<QRectF>& clip = std::nullopt);
