#include "learnerlist.h"

#include "foundation/state.h"

#include <algorithm>
#include <limits>

namespace {
// Labels by grade, made once: the list is built for thousands of learners.
struct LabelTables {
    static constexpr int kLow = -3, kHigh = 13;
    QString full[kHigh - kLow + 1];
    QString list[kHigh - kLow + 1];
    LabelTables()
    {
        for (int g = kLow; g <= kHigh; ++g) {
            full[g - kLow] = gradeLabel(g);
            list[g - kLow] = listLabel(g);
        }
    }
    static int slot(int grade) { return std::clamp(grade, kLow, kHigh) - kLow; }
};
const LabelTables& labels()
{
    static const LabelTables t;
    return t;
}

// A list line being built: thousands are built at every rebuild of the
// list, so they are put together in place and become a text in one step.
// A line holds at most the year, a label, a blank, a 20-character name, a
// fill of 8, two counts of at most 20 digits and a number: far below the
// capacity.
class LineBuffer {
public:
    void put(QChar c)
    {
        if (len_ < kCapacity)
            buf_[len_++] = c.unicode();
    }
    void put(QStringView s)
    {
        for (QChar c : s)
            put(c);
    }
    void put(const char16_t* s, qsizetype n)
    {
        n = std::min<qsizetype>(n, kCapacity - len_);
        std::copy(s, s + n, buf_ + len_);
        len_ += int(n);
    }
    void put(QLatin1StringView s)
    {
        for (char c : s)
            put(QChar::fromLatin1(c));
    }
    // The decimal digits of n right-aligned in `width` half-width places
    // (wider numbers whole).
    void putRightAligned(qint64 n, int width)
    {
        char16_t digits[24];
        int len = 0;
        const bool negative = n < 0;
        quint64 v = negative ? quint64(0) - quint64(n) : quint64(n);
        do {
            digits[len++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative)
            digits[len++] = u'-';
        for (int i = len; i < width; ++i)
            put(u' ');
        while (len > 0)
            put(QChar(digits[--len]));
    }
    QString text() const { return QString(reinterpret_cast<const QChar*>(buf_), len_); }

private:
    static constexpr int kCapacity = 256;
    char16_t buf_[kCapacity];
    int len_ = 0;
};

// The count texts (the functions below give them alone).
void putCount(LineBuffer& out, CountKind kind, qint64 sum)
{
    switch (kind) {
    case CountKind::TodayPlays:
        if (sum == 0)
            out.put(QLatin1StringView("     "));
        else {
            out.putRightAligned(sum, 3);
            out.put(QChar(0x56DE));  // 回
        }
        break;
    case CountKind::TodayPoints:
        if (sum == 0) {
            out.put(QLatin1StringView("  "));
            out.put(QChar(0x3000));
        } else {
            out.putRightAligned(sum, 4);
        }
        break;
    case CountKind::TotalPlays:
        if (sum == 0) {
            out.put(QLatin1StringView("     "));
            out.put(QChar(0x3000));
        } else {
            out.putRightAligned(sum, 5);
            out.put(QChar(0x56DE));
        }
        break;
    case CountKind::TotalPoints:
        if (sum == 0)
            out.put(QLatin1StringView("       "));
        else
            out.putRightAligned(sum, 7);
        break;
    }
}

QString countText(CountKind kind, qint64 sum)
{
    LineBuffer b;
    putCount(b, kind, sum);
    return b.text();
}
}

QString listLabel(int grade)
{
    if (grade <= -3)
        return QStringLiteral("幼-");
    if (grade <= 0)
        return QStringLiteral("幼") + QString::number(grade + 3);
    if (grade <= 6)
        return QStringLiteral("小") + QString::number(grade);
    if (grade <= 9)
        return QStringLiteral("中") + QString::number(grade - 6);
    if (grade <= 12)
        return QStringLiteral("高") + QString::number(grade - 9);
    return QStringLiteral("大+");
}

int fillWidth(int grade, int displayMode)
{
    if (displayMode == 1)
        return 9;
    return grade <= 0 ? 11 : 9;
}

QString todayPlaysText(qint64 sum) { return countText(CountKind::TodayPlays, sum); }
QString todayPointsText(qint64 sum) { return countText(CountKind::TodayPoints, sum); }
QString totalPlaysText(qint64 sum) { return countText(CountKind::TotalPlays, sum); }
QString totalPointsText(qint64 sum) { return countText(CountKind::TotalPoints, sum); }

namespace {
// The grades a filter text takes, low to high; an unknown text takes none.
struct GradeRange {
    int low, high;
    bool takes(int grade) const { return grade >= low && grade <= high; }
};

GradeRange filterRange(const QString& filter)
{
    if (filter == QStringLiteral("全学年"))
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    if (filter == QStringLiteral("小学生全体"))
        return {1, 6};
    if (filter == QStringLiteral("中学生全体"))
        return {7, 9};
    // "小１".."小６", "中１".."中３": the labels of grades 1..9.
    for (int g = 1; g <= 9; ++g)
        if (filter == gradeLabel(g))
            return {g, g};
    return {1, 0};
}
}

bool filterTakes(const QString& filter, int grade)
{
    return filterRange(filter).takes(grade);
}

QStringList filterTexts()
{
    return {QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
            QStringLiteral("中３"), QStringLiteral("中２"), QStringLiteral("中１"),
            QStringLiteral("小６"), QStringLiteral("小５"), QStringLiteral("小４"),
            QStringLiteral("小３"), QStringLiteral("小２"), QStringLiteral("小１")};
}

namespace {
// What the roster gives the list independently of the counts: which lines
// are listed, and each listed learner's line up to the counts (birth year,
// label, name, fill), in the list's order.  It depends only on the roster's
// content, the school year, the fill rule of the display mode and the
// flag-2 setting, so it is worked out once and kept while they stay the
// same; the counts change at every rebuild.
struct RosterLayout {
    std::shared_ptr<const RosterFile> file;
    int schoolYear = 0;
    bool allFillsNine = false;   // display mode 1
    bool showFlag2 = false;

    enum Use : char { Stored, Listed, TakenNumber };
    std::vector<Use> use;        // per entry, in file order
    struct Item {
        qsizetype headAt;        // where the line up to the counts starts in `heads`
        qint32 headLength;
        qint16 birthYear, number;
    };
    std::vector<Item> items;     // listed learners, by head, then by number
    // The heads in the order of `items`, one after another: every work
    // list made from this layout shares them.
    QString heads;
    std::vector<RosterProblem> problems;
};

std::shared_ptr<const RosterLayout> makeLayout(const std::shared_ptr<const RosterFile>& file, int schoolYear,
                                               bool allFillsNine, bool showFlag2)
{
    auto l = std::make_shared<RosterLayout>();
    l->file = file;
    l->schoolYear = schoolYear;
    l->allFillsNine = allFillsNine;
    l->showFlag2 = showFlag2;
    l->problems = file->problems;
    const std::vector<RosterEntry>& entries = file->entries;
    l->use.resize(entries.size());
    // The line that listed each learner number, so that a second line with
    // the same number can never put another learner's name on it.
    std::vector<int> listedOnLine(kLearnerSlots, 0);
    struct ListedLine {
        QString head;
        qint16 birthYear, number;
    };
    std::vector<ListedLine> listed;
    for (size_t i = 0; i < entries.size(); ++i) {
        const RosterEntry& e = entries[i];
        if (listedOnLine[e.number] != 0) {
            l->use[i] = RosterLayout::TakenNumber;
            l->problems.push_back({e.line, QStringLiteral("生徒番号 %1 は %2行目ですでに使われています。")
                                               .arg(e.number).arg(listedOnLine[e.number])});
            continue;
        }
        const bool shown = e.displayFlag == 0 || (e.displayFlag == 2 && showFlag2);
        l->use[i] = shown ? RosterLayout::Listed : RosterLayout::Stored;
        if (!shown)
            continue;
        listedOnLine[e.number] = e.line;
        const int grade = schoolYear - e.birthYear - 6;
        const QString& label = labels().list[LabelTables::slot(grade)];
        const qsizetype fill =
            std::max<qsizetype>(0, fillWidth(grade, allFillsNine ? 1 : 0) - (label.size() + 1 + e.listName.size()));
        LineBuffer head;
        head.putRightAligned(e.birthYear, 4);
        head.put(label);
        head.put(u' ');
        head.put(e.listName);
        for (qsizetype k = 0; k < fill; ++k)
            head.put(QChar(0x3000));
        listed.push_back({head.text(), e.birthYear, e.number});
    }
    // Learner numbers are distinct among listed lines, so this is a total
    // order that no count can change.
    std::sort(listed.begin(), listed.end(), [](const ListedLine& a, const ListedLine& b) {
        const int c = QtPrivate::compareStrings(a.head, b.head);
        return c < 0 || (c == 0 && a.number < b.number);
    });
    l->items.reserve(listed.size());
    for (const ListedLine& x : listed) {
        l->items.push_back({l->heads.size(), qint32(x.head.size()), x.birthYear, x.number});
        l->heads += x.head;
    }
    std::stable_sort(l->problems.begin(), l->problems.end(),
                     [](const RosterProblem& a, const RosterProblem& b) { return a.line < b.line; });
    return l;
}

// The layouts of the two fill rules: the form switches between display
// modes 0 and 1 as it opens.
std::shared_ptr<const RosterLayout> layoutFor(const std::shared_ptr<const RosterFile>& file, int schoolYear,
                                              bool allFillsNine, bool showFlag2)
{
    static std::shared_ptr<const RosterLayout> kept[2];
    std::shared_ptr<const RosterLayout>& slot = kept[allFillsNine ? 1 : 0];
    if (!slot || slot->file != file || slot->schoolYear != schoolYear || slot->showFlag2 != showFlag2)
        slot = makeLayout(file, schoolYear, allFillsNine, showFlag2);
    return slot;
}

// Stores a text unless the slot already shares it: every rebuild stores the
// same roster again.
void setText(QString& slot, const QString& value)
{
    if (!slot.isSharedWith(value))
        slot = value;
}

// Each learner's sum of one statistics table over steps 1..35, walked step
// by step so that the table is read in memory order.
template <class T>
std::vector<qint64> sumOverSteps(const std::vector<T>& table)
{
    std::vector<qint64> sum(kLearnerSlots);
    for (int step = 1; step <= kMaxStep; ++step) {
        const T* row = table.data() + stepLearnerIndex(step, 0);
        for (int l = 1; l <= kMaxLearner; ++l)
            sum[l] += qint64(row[l]);
    }
    return sum;
}
}

StoredRoster storeRoster(const std::shared_ptr<const RosterFile>& file, int displayMode)
{
    const int schoolYear = int(G.schoolYear.toDouble());
    const bool showFlag2 = G.showFlag2Learners.toDouble() == 1;
    const std::shared_ptr<const RosterLayout> layout = layoutFor(file, schoolYear, displayMode == 1, showFlag2);
    const std::vector<RosterEntry>& entries = file->entries;

    // The shared tables, in the roster's line order: a later line of a
    // number that no listed line holds replaces an earlier one.
    int position = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const RosterLayout::Use use = layout->use[i];
        if (use == RosterLayout::TakenNumber)
            continue;
        const RosterEntry& e = entries[i];
        const int n = e.number;
        setText(G.learnerNames[n], e.name);
        G.learnerBirthYears[n] = e.birthYear;
        const int grade = schoolYear - e.birthYear - 6;
        if (grade >= 0 && grade <= 10)
            setText(G.learnerGradeLabels[n], labels().full[LabelTables::slot(grade)]);
        if (use != RosterLayout::Listed)
            continue;
        // Distinct numbers of 1..5000 never fill more than 5000 positions.
        ++position;
        G.rosterOrder[position] = Var(n);
        RosterRecord& r = G.rosterRecords[position];
        r.number = Var(n);
        r.birthYear = Var(int(e.birthYear));
        r.int1 = Var(int(e.spareInt1));
        r.int2 = Var(int(e.spareInt2));
        setText(r.name, e.name);
        r.displayFlag = Var();
        setText(r.text1, e.spareText1);
        setText(r.text2, e.spareText2);
    }
    G.rosterCount = Var(position);

    // The two counts of the display mode, summed over the steps.
    struct Field { CountKind kind; const std::vector<qint64>* sum; };
    std::vector<qint64> todayPlays, todayPoints, totalPlays, totalPoints;
    auto need = [&](CountKind kind) -> Field {
        switch (kind) {
        case CountKind::TodayPlays:
            // Whole counts held as reals; summing their whole values is exact.
            if (todayPlays.empty())
                todayPlays = sumOverSteps(G.todayPlays);
            return {kind, &todayPlays};
        case CountKind::TodayPoints:
            if (todayPoints.empty())
                todayPoints = sumOverSteps(G.todayPoints);
            return {kind, &todayPoints};
        case CountKind::TotalPlays:
            if (totalPlays.empty())
                totalPlays = sumOverSteps(G.totalPlays);
            return {kind, &totalPlays};
        default:
            if (totalPoints.empty())
                totalPoints = sumOverSteps(G.totalPoints);
            return {kind, &totalPoints};
        }
    };
    Field x, y;
    switch (displayMode) {
    case 0: x = need(CountKind::TodayPlays); y = need(CountKind::TotalPlays); break;
    case 1: x = need(CountKind::TodayPoints); y = need(CountKind::TotalPoints); break;
    case 2: x = need(CountKind::TodayPoints); y = need(CountKind::TodayPlays); break;
    default: x = need(CountKind::TotalPoints); y = need(CountKind::TotalPlays); break;
    }

    StoredRoster out;
    out.problems = layout->problems;
    WorkList& work = out.work;
    work.heads_ = layout->heads;
    work.xKind_ = x.kind;
    work.yKind_ = y.kind;
    work.lines_.reserve(layout->items.size());
    for (const RosterLayout::Item& item : layout->items)
        work.lines_.push_back({item.headAt, item.headLength, item.birthYear, item.number,
                               (*x.sum)[item.number], (*y.sum)[item.number]});
    return out;
}

WorkLine WorkList::operator[](size_t i) const
{
    const Line& l = lines_[i];
    LineBuffer t;
    t.put(QStringView(heads_).mid(l.headAt, l.headLength));
    putCount(t, xKind_, l.x);
    t.put(u'/');
    putCount(t, yKind_, l.y);
    t.put(u'*');
    t.putRightAligned(l.number, 0);
    return {t.text(), l.birthYear, l.number};
}

std::vector<int> listOrder(const WorkList& sorted, int schoolYear, const QString& filter)
{
    const GradeRange takes = filterRange(filter);
    std::vector<int> order;
    order.reserve(sorted.size());
    for (int i = int(sorted.size()) - 1; i >= 0; --i)
        if (takes.takes(schoolYear - sorted.birthYear(size_t(i)) - 6))
            order.push_back(i);
    return order;
}

QString visibleLine(const WorkLine& w)
{
    return w.text.mid(4, w.text.indexOf(u'*') - 4);
}

QString parallelLine(const WorkLine& w)
{
    // The "*" and up to four digits of the number: every number of 1..5000.
    return w.text.mid(4, w.text.indexOf(u'*') + 1);
}

QString numberAfterStar(const QString& parallelLine)
{
    const qsizetype star = parallelLine.indexOf(u'*');
    return star < 0 ? QString() : parallelLine.mid(star + 1);
}
