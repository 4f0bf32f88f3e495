/*
 * Turns the roster file into records and per-line problems. readRosterFile reads the bytes up to
 * the end mark and reuses its last parse when the path and bytes are unchanged. Otherwise
 * parseRosterBytes decodes CP932, for the whole file or else line by line, and feeds each line to
 * parseRosterLine. That call appends either one entry or one problem. rosterProblemsMessage folds
 * the problems into the text that showRosterProblems displays.
 */
#include "rosterfile.h"

#include "foundation/state.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "platform/variant.h"

#include <QDir>
#include <cmath>

namespace {
// Width of the three text fields, and the item count of every record.
constexpr int kNameChars = 20;
constexpr int kRosterItems = 8;
// Problems listed by name in one message; the rest are counted.
constexpr int kProblemsShown = 10;

QString fullWidthDigit(int d)
{
    // 0xFF10 is the full-width zero, so d = 3 gives "３"; callers pass 1..6 or 1..3.
    return QString(QChar(0xFF10 + d));
}

// Spaces, tabs and the 0x1A end-of-file character count as blank; an empty line is blank too.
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
    // A Var that is neither number nor text keeps d = 0 and so reads as 0.
    double d = 0;
    if (v.isNumber()) {
        d = v.toDouble();
    } else if (v.isText()) {
        bool ok = false;
        d = v.toText().trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    // "2.5", infinities and NaN fail here; "12.0" passes as 12.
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
    std::vector<S> lines;
    qsizetype start = 0;
    const qsizetype n = all.size();
    // "a\r\nb\rc" gives "a", "b", "c". Empty lines in between are kept, so positions match file
    // line numbers. A final line break adds no empty line.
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

QString rosterPath(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("新名簿.txt");
}

QString fixedText(const QString& s, int n)
{
    // With truncation on, a name longer than n is cut and a shorter one is padded with U+0020.
    return s.leftJustified(n, u' ', true);
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

void parseRosterLine(const QString& text, int line, RosterFile& out)
{
    // Blank lines are passed over without a problem, though the caller still counts them.
    if (blankLine(text))
        return;
    auto problem = [&](const QString& reason) { out.problems.push_back({line, reason}); };

    std::vector<Var> items;
    std::vector<QString> texts; // the items' characters as they stand
    try {
        ItemReader in(text, out.path);
        // One item more than a record holds is enough to know it is too long.
        while (!in.atEnd() && int(items.size()) <= kRosterItems) {
            texts.emplace_back();
            items.push_back(in.next(&texts.back()));
        }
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
    // Items 4, 6 and 7 are texts and are not checked here; item 5 is the display flag.
    for (const NumberItem& n : numbers) {
        if (!wholeNumber(items[n.index], *n.target)) {
            problem(QStringLiteral("%1「%2」が整数ではありません。")
                        .arg(QString::fromUtf8(n.what), itemText(items[n.index])));
            return;
        }
    }
    // The checks run in order, and the first failure is the only problem noted for the line.
    if (number < 1 || number > kMaxLearner) {
        problem(QStringLiteral("生徒番号 %1 は 1～%2 の範囲にありません。").arg(numberText(number)).arg(kMaxLearner));
        return;
    }
    if (birthYear < 1000 || birthYear > 9999) {
        problem(QStringLiteral("生徒番号 %1 の生まれ年 %2 が4桁の西暦ではありません。")
                    .arg(numberText(number), numberText(birthYear)));
        return;
    }
    // The number and birth year already fit by now, so this catches the two spares and the flag,
    // which must fit in qint16.
    for (const NumberItem& n : numbers) {
        if (*n.target < -32768 || *n.target > 32767) {
            problem((*n.target < 0 ? QStringLiteral("%1「%2」が小さすぎます（-32768～32767）。")
                                   : QStringLiteral("%1「%2」が大きすぎます（-32768～32767）。"))
                        .arg(QString::fromUtf8(n.what), numberText(*n.target)));
            return;
        }
    }
    RosterEntry e;
    e.line = line;
    e.number = qint16(number);
    e.birthYear = qint16(birthYear);
    e.spareInt1 = qint16(spare1);
    e.spareInt2 = qint16(spare2);
    e.displayFlag = qint16(flag);
    // The texts come from the raw characters read, not from the Var, so a name that looks like a
    // number keeps its exact form.
    e.name = fixedText(texts[4], kNameChars);
    e.spareText1 = fixedText(texts[6], kNameChars);
    e.spareText2 = fixedText(texts[7], kNameChars);
    e.listName = listName(e.name);
    out.entries.push_back(std::move(e));
}

namespace {
RosterFile parseRosterBytes(const QString& path, const QByteArray& bytes)
{
    RosterFile out;
    out.path = path;
    // A successful decode of the whole text numbers lines from 1 in split order.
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
    // Raw bytes are split with the same rule, so line numbers agree with the first path.
    for (const QByteArray& b : splitLines(bytes)) {
        ++line;
        if (auto s = cp932::decode(b))
            parseRosterLine(*s, line, out);
        else
            out.problems.push_back({line, QStringLiteral("Shift_JIS（CP932）ではない文字があります。")});
    }
    return out;
}
}

std::shared_ptr<const RosterFile> readRosterFile(const QString& path)
{
    auto fileProblem = [&](const QString& reason) {
        auto out = std::make_shared<RosterFile>();
        out->path = path;
        out->problems.push_back({0, reason});
        return out;
    };
    QByteArray bytes;
    try {
        bytes = cp932::beforeEndMark(readDataFile(path));
    } catch (const DataFileError& e) {
        return fileProblem(e.reason());
    }
    // The last file read and its lines: the same bytes parse the same way.
    static QString lastPath;
    static QByteArray lastBytes;
    static std::shared_ptr<const RosterFile> lastParse;
    // A changed path or content replaces the cached parse; an unchanged file returns the same
    // shared object again.
    if (!lastParse || path != lastPath || bytes != lastBytes) {
        lastParse = std::make_shared<const RosterFile>(parseRosterBytes(path, bytes));
        lastPath = path;
        lastBytes = bytes;
    }
    return lastParse;
}

int schoolYearOn(const QDate& day, const Var& startMonth)
{
    // With startMonth 4, a day in March gives the year before, and a day in April gives the
    // calendar year.
    return day.year() - (day.month() < startMonth.toDouble() ? 1 : 0);
}

QString gradeLabel(int grade)
{
    if (grade == 0)
        return QStringLiteral("幼３");
    if (grade >= 1 && grade <= 6)
        return QStringLiteral("小") + fullWidthDigit(grade);
    // Grade 8 gives "中２".
    if (grade >= 7 && grade <= 9)
        return QStringLiteral("中") + fullWidthDigit(grade - 6);
    if (grade == 10)
        return QStringLiteral("高１");
    return QString();
}

QString listName(const QString& nameField)
{
    QString s = trimBlanks(nameField);
    s.replace(u'*', QChar(0xFF0A));
    s.replace(u'/', QChar(0xFF0F));
    return s;
}

namespace {
// What the lines left out mean on each screen, and what to do.
QString leftOutText(RosterReader reader)
{
    switch (reader) {
    case RosterReader::SignIn:
        return QStringLiteral("これらの行の生徒は一覧に出ません。");
    case RosterReader::Graph:
        return QStringLiteral("これらの行の生徒は「他の人のデータを見る」の一覧に出ません。");
    case RosterReader::Browser:
        return QStringLiteral("これらの行の生徒は、記録に名前と学年が出ず、生徒の選択にも出ません。");
    }
    // Reached only for a value outside the three readers.
    return QString();
}

QString whatToDoText(RosterReader reader)
{
    return reader == RosterReader::Browser ? QStringLiteral("名簿ファイルを確かめてください。")
                                           : QStringLiteral("先生に知らせてください。");
}
}

QString rosterProblemsMessage(const QString& path, const std::vector<RosterProblem>& problems, RosterReader reader)
{
    if (problems.empty())
        return QString();
    const QString where = QDir::toNativeSeparators(path);
    // A line-0 problem reports only its own reason; no line list follows.
    if (problems.front().line == 0)
        return QStringLiteral("名簿ファイル「%1」を読み込めません。\r\n%2\r\n%3")
            .arg(where, problems.front().reason, whatToDoText(reader));
    QString m = QStringLiteral("名簿ファイル「%1」に読み込めない行があります。\r\n%2%3\r\n")
                    .arg(where, leftOutText(reader), whatToDoText(reader));
    int shown = 0;
    for (const RosterProblem& p : problems) {
        // With 13 problems, ten lines are listed, followed by "ほかに3行あります。".
        if (shown == kProblemsShown) {
            m += QStringLiteral("\r\nほかに%1行あります。").arg(problems.size() - shown);
            break;
        }
        m += QStringLiteral("\r\n%1行目: %2").arg(p.line).arg(p.reason);
        ++shown;
    }
    return m;
}

void showRosterProblems(const QString& message)
{
    // One OK button and the exclamation icon.
    msgBox(message, QStringLiteral("名簿の誤り"), int(MsgOk) | MsgExclamation);
}
