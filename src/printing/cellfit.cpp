#include "cellfit.h"

#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <map>

TextLayoutBreaker::TextLayoutBreaker(const QFont& face) : face_(face), device_(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMetre = int(std::lround(1440 / 0.0254));
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
    face_.setHintingPreference(QFont::PreferNoHinting);
    face_.setKerning(false);
}

BrokenText TextLayoutBreaker::breakLines(const QString& text, double widthTwips, int size)
{
    if (text.isEmpty())
        return {{QString()}, 0};
    ++layouts_;
    QFont font = face_;
    font.setPointSizeF(size);
    QTextLayout layout(text, font, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(widthTwips);
    }
    layout.endLayout();
    double width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width += layout.lineAt(i).naturalTextWidth();

    // A new line begins at each character whose display line differs from
    // that of the character before it.
    QStringList lines;
    int start = 0;
    int lastLine = layout.lineForTextPosition(0).lineNumber();
    for (int i = 1; i < text.size(); ++i) {
        const int n = layout.lineForTextPosition(i).lineNumber();
        if (n != lastLine) {
            lines << text.mid(start, i - start);
            start = i;
            lastLine = n;
        }
    }
    lines << text.mid(start);
    return {lines, width};
}

CellFit fitCell(LineBreaker& breaker, const QString& text, double widthTwips, double room,
                const std::function<double(int)>& pitch, const std::function<void()>& beforeMeasure)
{
    auto fitsWith = [&](qsizetype lines, int size) {
        return lines <= kMaxCellLines && (double(lines) + 1) * pitch(size) < room;
    };
    std::map<int, BrokenText> measured;   // size → its lines
    auto measure = [&](int size) {
        if (beforeMeasure)
            beforeMeasure();
        measured[size] = breaker.breakLines(text, widthTwips, size);
    };
    // Fewest lines a size can have: those of the nearest smaller size
    // measured, else one.
    auto fewestLines = [&](int size) -> qsizetype {
        auto it = measured.upper_bound(size);
        if (it == measured.begin())
            return 1;
        return std::prev(it)->second.lines.size();
    };
    // Most lines a size can have: those of the nearest larger size
    // measured; -1 when none is.
    auto mostLines = [&](int size) -> qsizetype {
        auto it = measured.lower_bound(size);
        return it == measured.end() ? -1 : it->second.lines.size();
    };

    for (;;) {
        // The largest size that may still fit.
        int s = kStartSize;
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
    QStringList lines = measured[1].lines;
    qsizetype keep = 0;
    while (keep < lines.size() && fitsWith(keep + 1, 1))
        ++keep;
    return {1, lines.mid(0, keep), true};
}
