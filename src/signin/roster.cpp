/*
 * Reads the CP932 roster file, eight items per line, into entries and per-line problems, then
 * turns the entries into the global roster state and the learner list's text lines. storeRoster
 * needs a RosterFile from readRosterFile. It sums each learner's counts over all steps, writes
 * names, birth years and grade labels into G, lists each shown learner once, and returns work
 * lines sorted by text. filterWorkLines then picks lines for a school-year filter, and
 * rosterProblemsMessage turns the collected problems into one message. The remaining helpers build
 * grade labels and fixed-width count columns.
 */
#include "roster.h"

#include "foundation/state.h"
#include "platform/textfile.h"
#include "platform/variant.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {
// The name and both spare texts are padded with spaces or cut to this many characters.
constexpr int kNameChars = 20;
// Items by position: number, birth year, two spare numbers, name, display flag, two spare texts.
constexpr int kRosterItems = 8;
// Problems listed by name in one message; the rest are counted.
constexpr int kProblemsShown = 10;

const QString kFullWidthBlank = QStringLiteral("\u3000");

// 0xFF10 is the full-width zero, so 3 gives "３"; only 0..9 give a digit.
QString fullWidthDigit(int d)
{
    return QString(QChar(0xFF10 + d));
}

// An empty line, or one made only of spaces, tabs and the character 0x1A, is skipped without a
// problem.
bool blankLine(const QString& s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != QChar(0x1A))
            return false;
    return true;
}

// A whole number from one item: a number, an empty item (0, as empty counts
// with numbers) or a text that is nothing but a number.
bool wholeNumber(const Var& v, double& out)
{
    // An item that is neither number nor text keeps d at 0.
    double d = 0;
    if (v.isNumber()) {
        d = v.toDouble();
    } else if (v.isText()) {
        bool ok = false;
        d = v.toText().trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    // " 12 " is accepted as 12; "1.5", infinities and NaN are rejected.
    if (!std::isfinite(d) || d != std::floor(d))
        return false;
    out = d;
    return true;
}

QString itemText(const Var& v)
{
    return v.isEmpty() ? QString() : v.toText();
}

// Splits decoded text (or raw bytes) at CR LF, LF or CR.
template <class S>
std::vector<S> splitLines(const S& all)
{
    // "a\r\nb\rc\n" gives "a", "b", "c". Two breaks in a row give an empty line, so the indices
    // keep matching the file's line numbers, and a last line without a break is still kept.
    std::vector<S> lines;
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = all.at(i);
        if (c == '\r' || c == '\n') {
            lines.push_back(all.mid(start, i - start));
            if (c == '\r' && i + 1 < n && all.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(all.mid(start));
    return lines;
}
}

QString fixedText(const QString& s, int n)
{
    // The true argument cuts longer text to n characters.
    return s.leftJustified(n, u' ', true);
}

QString trimBlanks(const QString& s)
{
    // Only ASCII spaces are removed; tabs and full-width blanks stay.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

void parseRosterLine(const QString& text, int line, RosterFile& out)
{
    if (blankLine(text))
        return;
    // line counts from 1; readRosterFile uses 0 for problems of the whole file.
    auto problem = [&](const QString& reason) { out.problems.push_back({line, reason}); };

    std::vector<Var> items;
    try {
        // Any DataFileError from reading the items rejects the whole line.
        ItemReader in(text, out.path);
        // One item more than a record holds is enough to know it is too long.
        while (!in.atEnd() && int(items.size()) <= kRosterItems)
            items.push_back(in.next());
    } catch (const DataFileError& e) {
        problem(e.reason());
        return;
    }
    if (int(items.size()) != kRosterItems) {
        problem(int(items.size()) > kRosterItems
                    ? QStringLiteral("項目が8つより多くあります（1行に8項目です）。")
                    : QStringLiteral("項目が%1つしかありません（1行に8項目です）。").arg(items.size()));
        return;
    }

    double number = 0, birthYear = 0, spare1 = 0, spare2 = 0, flag = 0;
    struct NumberItem { int index; double* target; const char* what; };
    const NumberItem numbers[] = {
        {0, &number, "1番目の項目（生徒番号）"},
        {1, &birthYear, "2番目の項目（生まれ年）"},
        {2, &spare1, "3番目の項目"},
        {3, &spare2, "4番目の項目"},
        {5, &flag, "6番目の項目（表示区分）"},
    };
    for (const NumberItem& n : numbers) {
        if (!wholeNumber(items[n.index], *n.target)) {
            problem(QStringLiteral("%1「%2」が整数ではありません。")
                        .arg(QString::fromUtf8(n.what), itemText(items[n.index])));
            return;
        }
    }
    // Entries therefore always carry a number in 1..kMaxLearner, which storeRoster relies on when
    // it indexes its tables by number.
    if (number < 1 || number > kMaxLearner) {
        problem(QStringLiteral("生徒番号 %1 は 1～%2 の範囲にありません。").arg(numberText(number)).arg(kMaxLearner));
        return;
    }
    if (birthYear < 1000 || birthYear > 9999) {
        problem(QStringLiteral("生徒番号 %1 の生まれ年 %2 が4桁の西暦ではありません。")
                    .arg(numberText(number), numberText(birthYear)));
        return;
    }
    // The number and birth year already passed narrower checks, so this catches only the spare
    // numbers and the flag, e.g. 40000 in the third item.
    for (const NumberItem& n : numbers) {
        if (*n.target < -32768 || *n.target > 32767) {
            problem(QStringLiteral("%1「%2」が大きすぎます（-32768～32767）。")
                        .arg(QString::fromUtf8(n.what), numberText(*n.target)));
            return;
        }
    }
    RosterEntry e;
    e.line = line;
    // The checks above keep every value within qint16.
    e.number = qint16(number);
    e.birthYear = qint16(birthYear);
    e.spareInt1 = qint16(spare1);
    e.spareInt2 = qint16(spare2);
    e.displayFlag = qint16(flag);
    e.name = fixedText(itemText(items[4]), kNameChars);
    e.spareText1 = fixedText(itemText(items[6]), kNameChars);
    e.spareText2 = fixedText(itemText(items[7]), kNameChars);
    out.entries.push_back(std::move(e));
}

RosterFile readRosterFile(const QString& path)
{
    RosterFile out;
    out.path = path;
    QFile f(path);
    if (!f.exists()) {
        out.problems.push_back({0, QStringLiteral("ファイルがありません。")});
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        out.problems.push_back({0, QStringLiteral("ファイルを開けません（%1）。").arg(f.errorString())});
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (auto text = cp932::decode(bytes)) {
        int line = 0;
        for (const QString& s : splitLines(*text))
            parseRosterLine(s, ++line, out);
        return out;
    }
    // Some line holds bytes that are not CP932: decode line by line so that
    // only that line is lost.  CR and LF are never part of a double-byte
    // character, so splitting the bytes first is safe.
    int line = 0;
    // Splitting the bytes gives the same line numbering as splitting the decoded text.
    for (const QByteArray& b : splitLines(bytes)) {
        ++line;
        if (auto s = cp932::decode(b))
            parseRosterLine(*s, line, out);
        else
            out.problems.push_back({line, QStringLiteral("Shift_JIS（CP932）ではない文字があります。")});
    }
    return out;
}

int schoolYearOn(const QDate& day, const Var& startMonth)
{
    // With startMonth 4, a day in March belongs to the previous year and a day in April to its own
    // year.
    return day.year() - (day.month() < startMonth.toDouble() ? 1 : 0);
}

QString gradeLabel(int grade)
{
    // Grade 8 gives "中２"; any grade outside 0..10 gives an empty label.
    if (grade == 0)
        return QStringLiteral("幼３");
    if (grade >= 1 && grade <= 6)
        return QStringLiteral("小") + fullWidthDigit(grade);
    if (grade >= 7 && grade <= 9)
        return QStringLiteral("中") + fullWidthDigit(grade - 6);
    if (grade == 10)
        return QStringLiteral("高１");
    return QString();
}

QString listLabel(int grade)
{
    // Always two characters with half-width digits: −1 gives "幼2", 11 gives "高2", 13 and up give
    // "大+".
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
    // The width in characters that label, space and name are filled to. A two-character label, a
    // space and a three-character name make 6, so width 9 adds 3 full-width blanks.
    if (displayMode == 1)
        return 9;
    return grade <= 0 ? 11 : 9;
}

QString todayPlaysText(qint64 sum)
{
    // For zero, each count text gives blanks as wide as its padded number with any "回", counting
    // full-width characters as two columns, so the columns stay aligned.
    if (sum == 0)
        return QStringLiteral("     ");
    return QString::number(sum).rightJustified(3, u' ') + QStringLiteral("回");
}

QString todayPointsText(qint64 sum)
{
    if (sum == 0)
        return QStringLiteral("  ") + kFullWidthBlank;
    return QString::number(sum).rightJustified(4, u' ');
}

QString totalPlaysText(qint64 sum)
{
    if (sum == 0)
        return QStringLiteral("     ") + kFullWidthBlank;
    return QString::number(sum).rightJustified(5, u' ') + QStringLiteral("回");
}

QString totalPointsText(qint64 sum)
{
    if (sum == 0)
        return QStringLiteral("       ");
    return QString::number(sum).rightJustified(7, u' ');
}

QString listName(const QString& nameField)
{
    // '*' and '/' become their full-width forms, because the work line uses '/' between the counts
    // and '*' before the learner number, and the first '*' is searched for later.
    QString s = trimBlanks(nameField);
    s.replace(u'*', QChar(0xFF0A));
    s.replace(u'/', QChar(0xFF0F));
    return s;
}

bool filterTakes(const QString& filter, int grade)
{
    // The texts match filterTexts; any other filter takes no grade.
    if (filter == QStringLiteral("全学年"))
        return true;
    if (filter == QStringLiteral("小学生全体"))
        return grade >= 1 && grade <= 6;
    if (filter == QStringLiteral("中学生全体"))
        return grade >= 7 && grade <= 9;
    for (int g = 1; g <= 6; ++g)
        if (filter == QStringLiteral("小") + fullWidthDigit(g))
            return grade == g;
    for (int g = 1; g <= 3; ++g)
        if (filter == QStringLiteral("中") + fullWidthDigit(g))
            return grade == g + 6;
    return false;
}

QStringList filterTexts()
{
    return {QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
            QStringLiteral("中３"), QStringLiteral("中２"), QStringLiteral("中１"),
            QStringLiteral("小６"), QStringLiteral("小５"), QStringLiteral("小４"),
            QStringLiteral("小３"), QStringLiteral("小２"), QStringLiteral("小１")};
}

std::vector<WorkLine> storeRoster(RosterFile& file, int displayMode)
{
    const int schoolYear = int(G.schoolYear.toDouble());
    // With this setting at 1, learners with flag 2 are shown like flag 0.
    const bool showFlag2 = G.showFlag2Learners.toDouble() == 1;

    // Each learner's sums over steps 1..35, walked step by step so that the
    // tables are read in memory order.
    std::vector<double> sumTodayPlays(kLearnerSlots);
    std::vector<qint64> sumTodayPoints(kLearnerSlots), sumTotalPlays(kLearnerSlots), sumTotalPoints(kLearnerSlots);
    for (int step = 1; step <= kMaxStep; ++step) {
        // The inner loop covers 1..kMaxLearner, so slot 0 of each sum stays zero.
        const int base = stepLearnerIndex(step, 0);
        for (int l = 1; l <= kMaxLearner; ++l) {
            sumTodayPlays[l] += G.todayPlays[base + l];
            sumTodayPoints[l] += G.todayPoints[base + l];
            sumTotalPlays[l] += G.totalPlays[base + l];
            sumTotalPoints[l] += G.totalPoints[base + l];
        }
    }

    // The line that listed each learner number, so that a second line with
    // the same number can never put another learner's name on it.
    std::vector<int> listedOnLine(kLearnerSlots, 0);
    std::vector<WorkLine> work;
    work.reserve(file.entries.size());
    int position = 0;
    for (const RosterEntry& e : file.entries) {
        const int n = e.number;
        if (listedOnLine[n] != 0) {
            file.problems.push_back({e.line, QStringLiteral("生徒番号 %1 は %2行目ですでに使われています。")
                                                 .arg(n).arg(listedOnLine[n])});
            continue;
        }
        int flag = e.displayFlag;
        if (flag == 2 && showFlag2)
            flag = 0;

        // These tables are filled for hidden learners too; only the steps below the flag check are
        // skipped.
        G.learnerNames[n] = e.name;
        G.learnerBirthYears[n] = e.birthYear;
        // Same formula as readBrowserRoster: school year minus birth year minus 6.
        const int grade = schoolYear - e.birthYear - 6;
        if (grade >= 0 && grade <= 10)
            G.learnerGradeLabels[n] = gradeLabel(grade);
        if (flag != 0)
            continue;

        // Distinct numbers of 1..5000 never fill more than 5000 positions.
        ++position;
        listedOnLine[n] = e.line;
        // Positions start at 1, in file order of the shown entries.
        G.rosterOrder[position] = Var(n);
        RosterRecord& r = G.rosterRecords[position];
        r.number = Var(n);
        r.birthYear = Var(int(e.birthYear));
        r.int1 = Var(int(e.spareInt1));
        r.int2 = Var(int(e.spareInt2));
        r.name = e.name;
        r.displayFlag = Var();
        r.text1 = e.spareText1;
        r.text2 = e.spareText2;

        const QString label = listLabel(grade);
        const QString name = listName(e.name);
        // A label and name longer than the width give no fill instead of a negative count.
        const int fill = std::max<qsizetype>(0, fillWidth(grade, displayMode) - (label.size() + 1 + name.size()));
        const qint64 todayPlaysSum = std::llround(sumTodayPlays[n]);
        QString x, y;
        switch (displayMode) {
        case 0: x = todayPlaysText(todayPlaysSum); y = totalPlaysText(sumTotalPlays[n]); break;
        case 1: x = todayPointsText(sumTodayPoints[n]); y = totalPointsText(sumTotalPoints[n]); break;
        case 2: x = todayPointsText(sumTodayPoints[n]); y = todayPlaysText(todayPlaysSum); break;
        default: x = totalPointsText(sumTotalPoints[n]); y = totalPlaysText(sumTotalPlays[n]); break;
        }
        WorkLine w;
        w.birthYear = e.birthYear;
        w.number = e.number;
        // The text starts with the four-digit birth year, so sorting by text orders by birth year,
        // then label, then name.
        w.text = QString::number(e.birthYear) + label + u' ' + name + kFullWidthBlank.repeated(fill) + x + u'/' + y
            + u'*' + QString::number(n);
        work.push_back(std::move(w));
    }
    G.rosterCount = Var(position);
    std::sort(work.begin(), work.end(), [](const WorkLine& a, const WorkLine& b) { return a.text < b.text; });
    // Reading problems and duplicate problems end up ordered by line; the stable sort keeps
    // problems of one line in the order they were found.
    std::stable_sort(file.problems.begin(), file.problems.end(),
                     [](const RosterProblem& a, const RosterProblem& b) { return a.line < b.line; });
    return work;
}

LearnerList filterWorkLines(const std::vector<WorkLine>& sorted, int schoolYear, const QString& filter)
{
    LearnerList out;
    // Walking backwards puts the latest birth years first.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const int grade = schoolYear - it->birthYear - 6;
        if (!filterTakes(filter, grade))
            continue;
        const qsizetype star = it->text.indexOf(u'*');
        // Both drop the four year digits. With the '*' at index k, parallel takes indices 4..k+4:
        // the '*' and up to four digits, enough for the whole number as long as it has at most
        // four digits.
        out.visible << it->text.mid(4, star - 4);
        out.parallel << it->text.mid(4, star + 1);
    }
    return out;
}

QString numberAfterStar(const QString& parallelLine)
{
    const qsizetype star = parallelLine.indexOf(u'*');
    return star < 0 ? QString() : parallelLine.mid(star + 1);
}

QString rosterProblemsMessage(const RosterFile& file)
{
    if (file.problems.empty())
        return QString();
    const QString where = QDir::toNativeSeparators(file.path);
    // A line-0 problem comes only from a file that could not be read, which then has no other
    // problems.
    if (file.problems.front().line == 0)
        return QStringLiteral("名簿ファイル「%1」を読み込めません。\r\n%2\r\n先生に知らせてください。")
            .arg(where, file.problems.front().reason);
    QString m = QStringLiteral("名簿ファイル「%1」に読み込めない行があります。\r\n"
                               "これらの行の生徒は一覧に出ません。先生に知らせてください。\r\n")
                    .arg(where);
    int shown = 0;
    for (const RosterProblem& p : file.problems) {
        // With 13 problems, ten are listed and "ほかに3行あります。" follows.
        if (shown == kProblemsShown) {
            m += QStringLiteral("\r\nほかに%1行あります。").arg(file.problems.size() - shown);
            break;
        }
        m += QStringLiteral("\r\n%1行目: %2").arg(p.line).arg(p.reason);
        ++shown;
    }
    return m;
}
