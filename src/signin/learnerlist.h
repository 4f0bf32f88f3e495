#pragma once
// The sign-in form's learner list, built from the roster "新名簿.txt" as
// foundation/rosterfile.h reads it: the school-year list labels, the count
// texts and the list lines.  Nothing here needs a widget; the form moves the
// lines into its lists.
#include "foundation/rosterfile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct StoredRoster;

// The label of the list line: "幼-", "幼1".."幼3", "小1".."小6", "中1".."中3",
// "高1".."高3", "大+".
QString listLabel(int grade);
// Characters that the label, a blank, the name and the fill take together.
int fillWidth(int grade, int displayMode);

// The four count texts of a list line.  A zero sum gives blanks as wide as a
// filled field; a sum wider than its field is shown whole, widening only
// that line, rather than losing its leading digits.
QString todayPlaysText(qint64 sum);
QString todayPointsText(qint64 sum);
QString totalPlaysText(qint64 sum);
QString totalPointsText(qint64 sum);

// Whether the school-year filter text takes a learner of this grade.
// Unknown texts take nobody.
bool filterTakes(const QString& filter, int grade);
// The twelve filter texts, in the order of the filter box.
QStringList filterTexts();

// One listed learner's work line and what it is built from.
struct WorkLine {
    QString text;            // birth year, label, name, fill, X "/" Y "*" number
    qint16 birthYear = 0;
    qint16 number = 0;
};

// What a count text of a list line shows.
enum class CountKind : char { TodayPlays, TodayPoints, TotalPlays, TotalPoints };

// The hidden work list: one line per listed learner, youngest last: by the
// line up to its counts (birth year, label, name and fill), then by learner
// number, so that a learner keeps their place while their counts change.
// The lines up to the counts are shared with the roster's layout and the
// counts are kept as numbers: a rebuild makes no texts, and a line's text is
// put together when it is asked for.
class WorkList {
public:
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    WorkLine operator[](size_t i) const;
    qint16 birthYear(size_t i) const { return lines_[i].birthYear; }

private:
    friend StoredRoster storeRoster(const std::shared_ptr<const RosterFile>& file, int displayMode);
    struct Line {
        qsizetype headAt;
        qint32 headLength;
        qint16 birthYear, number;
        qint64 x, y;
    };
    QString heads_;
    CountKind xKind_ = CountKind::TodayPlays, yKind_ = CountKind::TotalPlays;
    std::vector<Line> lines_;
};

struct StoredRoster {
    WorkList work;
    // The file's problems and the lines left out because a listed line
    // already took their learner number, by line.
    std::vector<RosterProblem> problems;
};
// Stores the roster into the shared tables (by-number names, birth years and
// grade labels; roster order, count and records) for the school year in
// G.schoolYear and G.showFlag2Learners, and builds the work lines of the
// listed learners.  The counts come from the statistics tables as
// Main1::CountPlays last filled them.
StoredRoster storeRoster(const std::shared_ptr<const RosterFile>& file, int displayMode);

// The visible list from its line 1: positions in the sorted work list,
// youngest learners first, as the filter takes them.
std::vector<int> listOrder(const WorkList& sorted, int schoolYear, const QString& filter);
// A visible line: the work line without its birth year, "*" and number.
QString visibleLine(const WorkLine& w);
// Its parallel line: the visible line, "*" and the learner number.
QString parallelLine(const WorkLine& w);
// The text after the first "*" of a parallel line: the learner number.
QString numberAfterStar(const QString& parallelLine);
