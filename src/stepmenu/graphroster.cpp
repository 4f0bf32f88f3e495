#include "graphroster.h"

#include "foundation/rosterfile.h"
#include "foundation/state.h"
#include "platform/collation.h"

#include <algorithm>

GraphRoster loadGraphRoster(const QString& path, const QDate& today, const Var& schoolYearStartMonth)
{
    GraphRoster out;
    const auto file = readRosterFile(path);
    const int year = schoolYearOn(today, schoolYearStartMonth);
    for (const RosterEntry& e : file->entries) {
        // Each line passes through the records' line buffer, as when read.
        RosterRecord& rec = G.rosterRecords[0];
        rec.number = Var(int(e.number));
        rec.birthYear = Var(int(e.birthYear));
        rec.int1 = Var(int(e.spareInt1));
        rec.int2 = Var(int(e.spareInt2));
        rec.name = e.name;
        rec.displayFlag = Var(int(e.displayFlag));
        rec.text1 = e.spareText1;
        rec.text2 = e.spareText2;

        const size_t n = size_t(e.number);
        const QString name = trimBlanks(e.name);
        G.learnerNames[n] = name;
        G.learnerBirthYears[n] = e.birthYear;
        const QString label = gradeLabel(year - e.birthYear - 6);
        if (!label.isEmpty())
            G.learnerGradeLabels[n] = label;
        if (e.displayFlag == 0)
            out.lines.push_back({e.number, G.learnerGradeLabels[n] + QStringLiteral(" /  ") + name + u'/'
                                               + QString::number(e.number)});
    }
    out.problems = rosterProblemsMessage(path, file->problems, RosterReader::Graph);

    // A sorted list in Japanese order (kana and kanji as a Japanese reader
    // expects), not by code point; lines alike in that order by code point.
    std::stable_sort(out.lines.begin(), out.lines.end(), [](const GraphRosterLine& a, const GraphRosterLine& b) {
        if (japaneseLess(a.text, b.text))
            return true;
        return !japaneseLess(b.text, a.text) && a.text < b.text;
    });
    return out;
}
