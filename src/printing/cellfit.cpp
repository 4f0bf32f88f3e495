#include "cellfit.h"

#include "platform/twips.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <map>

namespace {
// The layout's device: one pixel a point, so that a font's pixel size is its
// point size (large pixel sizes make every layout slower), and 20 twips a
// pixel.
constexpr double kDotsPerInch = 72;
constexpr double kTwipsPerPixel = twips::kPerInch / kDotsPerInch;
}

TextLayoutBreaker::TextLayoutBreaker(const QFont& face) : face_(face), device_(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMetre = int(std::lround(kDotsPerInch / 0.0254));
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
    face_.setHintingPreference(QFont::PreferNoHinting);
    face_.setKerning(false);
}

BrokenText TextLayoutBreaker::breakParagraph(const QString& text, double widthTwips, int size, int maxLines)
{
    if (text.isEmpty())
        return {{QString()}, true, 0, true};
    ++layouts_;
    QFont font = face_;
    font.setPointSizeF(size);
    QTextLayout layout(text, font, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);

    const double boxWidth = widthTwips / kTwipsPerPixel;
    BrokenText broken;
    bool withinBox = true;
    for (const QChar c : text)
        withinBox = withinBox && !c.isSpace();   // a blank at a line's end has no width
    int boxLines = 0;
    int end = 0;
    layout.beginLayout();
    while (boxLines <= std::max(maxLines, 0)) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(boxWidth);
        ++boxLines;
        end = line.textStart() + line.textLength();
        broken.width += line.naturalTextWidth() * kTwipsPerPixel;
        withinBox = withinBox && line.naturalTextWidth() <= boxWidth;
    }
    if (end < text.size()) {
        // More lines than asked for: the rest of the text on one line gives
        // the whole width; the rest's lines stay within the box when the
        // face's widest character does.
        broken.complete = false;
        QTextLine rest = layout.createLine();
        if (rest.isValid()) {
            rest.setLineWidth(1e9);
            broken.width += rest.naturalTextWidth() * kTwipsPerPixel;
        }
        withinBox = withinBox && QFontMetricsF(font, &device_).maxWidth() <= boxWidth;
    }
    layout.endLayout();
    broken.linesWithinBox = withinBox;

    // A new line begins at each character whose display line differs from
    // that of the character before it.
    int start = 0;
    int lastLine = layout.lineForTextPosition(0).lineNumber();
    for (int i = 1; i < end; ++i) {
        const int n = layout.lineForTextPosition(i).lineNumber();
        if (n != lastLine) {
            broken.lines << text.mid(start, i - start);
            start = i;
            lastLine = n;
        }
    }
    broken.lines << text.mid(start, end - start);
    return broken;
}

BrokenText TextLayoutBreaker::breakLines(const QString& text, double widthTwips, int size, int maxLines)
{
    // A line break in the text (CR LF, LF or a lone CR: a spreadsheet writes
    // one inside a cell) ends a line, and the text after it starts the next;
    // a break at the very end starts none.  The breaks themselves are not
    // part of any line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList paragraphs = text.split(lineBreak);
    if (paragraphs.size() > 1 && paragraphs.back().isEmpty())
        paragraphs.removeLast();
    BrokenText broken;
    broken.linesWithinBox = true;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const int left = std::max(maxLines, 0) - int(broken.lines.size());
        const BrokenText part = breakParagraph(paragraphs[i], widthTwips, size, left);
        broken.lines << part.lines;
        // The widths of paragraphs not broken are not counted: the sum is
        // then less than the whole text's, and still bounds its lines.
        broken.width += part.width;
        broken.linesWithinBox = broken.linesWithinBox && part.linesWithinBox;
        if (!part.complete || (broken.lines.size() > std::max(maxLines, 0) && i + 1 < paragraphs.size())) {
            broken.complete = false;
            break;
        }
    }
    return broken;
}

CellFit fitCell(LineBreaker& breaker, const QString& text, double widthTwips, const CellRoom& room,
                const std::function<double(int)>& pitch, const std::function<void()>& beforeMeasure)
{
    auto fitsWith = [&](qsizetype lines, int size) {
        return lines <= kMaxCellLines && (double(lines) + 1) * pitch(size) < room.row
            && double(lines) * pitch(size) <= room.lines;
    };
    // The most lines that fit at a size, 0 when not even one does.
    auto mostThatFit = [&](int size) {
        int n = 0;
        while (n < kMaxCellLines && fitsWith(n + 1, size))
            ++n;
        return n;
    };
    std::map<int, BrokenText> measured;   // size → its lines
    auto measure = [&](int size) {
        if (beforeMeasure)
            beforeMeasure();
        // Breaking stops once the lines are too many for the size.
        measured[size] = breaker.breakLines(text, widthTwips, size, std::max(mostThatFit(size), 1));
    };
    // Fewest lines a size can have: those of the nearest smaller size
    // measured, and as many boxes as the text's width at that size fills
    // (a little less, so that rounding never overstates it); at least one.
    auto fewestLines = [&](int size) -> qsizetype {
        qsizetype fewest = 1;
        auto it = measured.upper_bound(size);
        if (it != measured.begin())
            fewest = std::prev(it)->second.lines.size();
        if (widthTwips > 0) {
            for (const auto& [at, broken] : measured) {
                if (!broken.linesWithinBox)
                    continue;
                const double boxes = broken.width * size / at / widthTwips;
                fewest = std::max(fewest, qsizetype(std::ceil(boxes - 1e-3)));
            }
        }
        return fewest;
    };
    // Most lines a size can have: those of the nearest larger size measured
    // whole; -1 when none is.
    auto mostLines = [&](int size) -> qsizetype {
        for (auto it = measured.lower_bound(size); it != measured.end(); ++it)
            if (it->second.complete)
                return it->second.lines.size();
        return -1;
    };

    // No size above the largest at which one line fits can fit.
    int top = kStartSize;
    while (top >= 1 && !fitsWith(1, top))
        --top;
    for (;;) {
        // The largest size that may still fit.
        int s = top;
        while (s >= 1 && !fitsWith(fewestLines(s), s))
            --s;
        if (s < 1)
            break;
        if (measured.count(s))
            return {s, measured[s].lines, false};
        if (mostLines(s) < 0) {
            measure(s);
            continue;
        }
        // The largest size at or below s that surely fits.
        int sure = s;
        while (sure >= 1 && !fitsWith(mostLines(sure), sure))
            --sure;
        if (sure == s) {
            measure(s);
            continue;
        }
        // Between the size that surely fits and s: the largest size at which
        // the text's width, scaled from the nearest larger size measured,
        // would fit; else the size that surely fits, else the next one up.
        const int low = std::max(sure, 0);
        const auto above = measured.lower_bound(s);
        int probe = 0;
        if (widthTwips > 0) {
            for (int t = s; t > low && probe == 0; --t) {
                const double width = above->second.width * t / above->first;
                const auto estimate = qsizetype(std::ceil(width / widthTwips - 1e-9));
                if (fitsWith(std::max<qsizetype>(estimate, 1), t))
                    probe = t;
            }
        }
        if (probe > 0)
            measure(probe);
        else if (sure >= 1 && !measured.count(sure))
            measure(sure);
        else
            measure(low + 1);
    }

    // Fits at no size: size 1, cut to the lines that fit.
    if (!measured.count(1))
        measure(1);
    return {1, measured[1].lines.mid(0, mostThatFit(1)), true};
}
