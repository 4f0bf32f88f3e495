#pragma once
// Fitting a cell's text to its row: the text wraps to its column and
// shrinks one point at a time from size 50 until its lines, with one spare
// line, stay below the row's height.
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// The lines of a text in a box, and the sum of their widths.
struct BrokenText {
    QStringList lines;
    // False when the breaking stopped after more lines than were asked
    // for: the text has at least lines.size() lines, the first of which
    // these are.
    bool complete = true;
    double width = 0;   // the whole text's, in the units of the box's width
    // Every line stays within the box and the widths add up to the whole
    // text's (no blank hangs over a line's end), so that lines × box width
    // is at least `width`.
    bool linesWithinBox = false;
};

// Breaks a text into the lines it shows in a box of a given width.
class LineBreaker {
public:
    virtual ~LineBreaker() = default;
    // The lines of `text` at font size `size` in a box `widthTwips` wide.
    // A line ends where the next character lies on another display line, and
    // at a line break; an empty text is one empty line.  Breaking may stop
    // once there are more than `maxLines` lines.
    virtual BrokenText breakLines(const QString& text, double widthTwips, int size, int maxLines) = 0;
};

// The measuring box: a Qt text layout in a font face, wrapping where Qt's
// line breaking allows (Japanese text between most characters, a word too
// long for the box anywhere).  Widths are scaled linearly with the size.
class TextLayoutBreaker : public LineBreaker {
public:
    explicit TextLayoutBreaker(const QFont& face);
    BrokenText breakLines(const QString& text, double widthTwips, int size, int maxLines) override;
    // Layouts made so far.
    long layouts() const { return layouts_; }

private:
    // The lines of a text without line breaks.
    BrokenText breakParagraph(const QString& text, double widthTwips, int size, int maxLines);
    QFont face_;
    QImage device_;   // the layout's device, a pixel a point
    long layouts_ = 0;
};

// The most lines a cell's text keeps.
constexpr int kMaxCellLines = 40;
constexpr int kStartSize = 50;

// The height a cell's text may take, in the units of the line pitch: the
// row's height, which the lines and one spare line stay below, and the
// height from the top of the text to the rule below the row, which the
// lines themselves stay within.
struct CellRoom {
    double row = 0;
    double lines = 0;
};

struct CellFit {
    int size = kStartSize;
    QStringList lines;   // the lines to draw
    bool cut = false;    // did not fit even at size 1: only what fits is kept
};

// The fitting rule: the text is drawn at the largest size from 50 down at
// which (lines + 1) × pitch(size) < room.row, with at most 40 lines, and at
// which lines × pitch(size) ≤ room.lines.  The spare line keeps a few large
// lines off the rule below the row; at small sizes, where a text has many
// lines, the pitch is less than the gap between the rule above and the
// text's top, and only the second test keeps the last lines above the rule
// below.  A text that fits at no size is drawn at size 1 and cut to the
// lines that fit.  `pitch` gives the line pitch of a size, in the units of
// `room`.
// `beforeMeasure` runs before each measuring attempt (the caller yields).
//
// The line count never falls as the size grows (the widths scale linearly
// and greedy line breaking needs at least as many lines in a relatively
// narrower box), so sizes that cannot fit by what has been measured are
// passed over without measuring them, and the result is the size the
// one-point-at-a-time search from 50 gives.  Where the lines stay within
// the box, the text's width, which grows in proportion to the size, also
// gives a least number of lines for every size.  The next size measured is
// the largest one that this width lets fit.
CellFit fitCell(LineBreaker& breaker, const QString& text, double widthTwips, const CellRoom& room,
                const std::function<double(int)>& pitch, const std::function<void()>& beforeMeasure = {});
