#include "graphroster.h"

#include "foundation/state.h"
#include "platform/textfile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {
QString fixed20(const QString& s)
{
    return s.left(20).leftJustified(20, u' ');
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

QString problemsMessage(const QString& path, const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    QString m = QStringLiteral("名簿ファイル「%1」の次の行を読めませんでした。").arg(QDir::toNativeSeparators(path));
    const int shown = std::min<int>(int(lines.size()), 10);
    for (int i = 0; i < shown; ++i)
        m += QStringLiteral("\r\n") + lines[i];
    if (lines.size() > shown)
        m += QStringLiteral("\r\nほか%1行").arg(lines.size() - shown);
    return m;
}
}

QString graphGradeLabel(int grade)
{
    static const char16_t* const labels[] = {u"幼３", u"小１", u"小２", u"小３", u"小４", u"小５",
                                             u"小６", u"中１", u"中２", u"中３", u"高１"};
    if (grade < 0 || grade > 10)
        return QString();
    return QString::fromUtf16(labels[grade]);
}

GraphRoster loadGraphRoster(const QString& path, const QDate& today, const Var& schoolYearStartMonth)
{
    GraphRoster out;
    QString text;
    {
        QFile f(path);
        if (!f.exists()) {
            out.problems = DataFileError(path, QStringLiteral("ファイルがありません。")).message();
            return out;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            out.problems = DataFileError(path, QStringLiteral("ファイルを開けません（%1）。").arg(f.errorString())).message();
            return out;
        }
        const QByteArray bytes = f.readAll();
        qsizetype bad = 0;
        auto decoded = cp932::decode(bytes, &bad);
        if (!decoded) {
            const int line = int(bytes.left(bad).count('\n')) + 1;
            out.problems =
                DataFileError(path, QStringLiteral("Shift_JIS（CP932）ではない文字があります。"), line).message();
            return out;
        }
        text = *decoded;
    }

    int year = today.year();
    if (today.month() < schoolYearStartMonth.toDouble())
        --year;

    // Line by line, so that one bad line costs only itself.
    QStringList problems;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const int lineNo = i + 1;
        ItemReader items(line, path);
        RosterRecord rec;
        qint16 number = 0, birthYear = 0, flag = 0;
        QString name;
        try {
            number = items.nextInt16();
            birthYear = items.nextInt16();
            rec.int1 = Var(items.nextInt16());
            rec.int2 = Var(items.nextInt16());
            name = fixed20(items.nextText());
            flag = items.nextInt16();
            rec.text1 = fixed20(items.nextText());
            rec.text2 = fixed20(items.nextText());
            if (!items.atEnd())
                items.fail(QStringLiteral("項目が8つより多くあります。"));
        } catch (const DataFileError& e) {
            problems << QStringLiteral("%1行目: %2").arg(lineNo).arg(e.reason());
            continue;
        }
        if (number < 0 || number > kMaxLearner) {
            problems << QStringLiteral("%1行目: 生徒番号 %2 は 0～%3 の範囲にありません。").arg(lineNo).arg(number).arg(kMaxLearner);
            continue;
        }
        rec.number = Var(number);
        rec.birthYear = Var(birthYear);
        rec.name = name;
        rec.displayFlag = Var(flag);
        G.rosterRecords[0] = rec;

        const QString trimmed = trimBlanks(name);
        G.learnerNames[size_t(number)] = trimmed;
        G.learnerBirthYears[size_t(number)] = birthYear;
        const QString label = graphGradeLabel(year - birthYear - 6);
        if (!label.isEmpty())
            G.learnerGradeLabels[size_t(number)] = label;
        if (flag == 0)
            out.lines.push_back({number, G.learnerGradeLabels[size_t(number)] + QStringLiteral(" /  ") + trimmed
                                             + u'/' + QString::number(number)});
    }
    out.problems = problemsMessage(path, problems);

    // A sorted list in Japanese order (kana and kanji as a Japanese reader
    // expects), not by code point.
    QCollator collator{QLocale(QLocale::Japanese)};
    std::stable_sort(out.lines.begin(), out.lines.end(), [&](const GraphRosterLine& a, const GraphRosterLine& b) {
        const int c = collator.compare(a.text, b.text);
        return c != 0 ? c < 0 : a.text < b.text;
    });
    return out;
}
