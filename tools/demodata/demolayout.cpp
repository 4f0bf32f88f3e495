// The demo installation: the path file, the data root with the common
// settings, the roster, the sounds and one data folder per edition with its
// standards table, and the four program folders with their region files and
// worksheet sources.  Every text file is CP932.  Settings, roster, sounds
// and tables are written afresh each time; grade files that earlier demo
// runs recorded are kept.
#include "demolayout.h"
#include "soundset.h"

#include "drill/regionfile.h"
#include "foundation/commonsettings.h"
#include "foundation/gradefile.h"
#include "foundation/rosterfile.h"
#include "foundation/standardstable.h"
#include "platform/dates.h"
#include "platform/textfile.h"

#include <QDate>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QStringList kEditions = {QStringLiteral("Talvora"), QStringLiteral("Sembrin"),
                               QStringLiteral("Quellan"), QStringLiteral("Dravik")};

void write(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    replaceTextFile(path, text);
}

QString pathFile(const QString& dataRoot)
{
    ItemWriter w;
    w.text(dataRoot);
    for (int i = 2; i <= 10; ++i)
        w.number(0);
    return w.endLine().result();
}

CommonSettings commonSettings(const QString& keyFolder)
{
    CommonSettings s;
    s.set(kCommonSchoolYearStartMonth, Var(4));                      // April
    s.set(kCommonSite, Var(QStringLiteral("12345青葉台教室")));       // site code and site text
    s.set(kCommonShowFlag2Learners, Var(1));                         // list learners whose flag is 2
    s.set(kCommonNoEffect, Var(0));
    s.set(kCommonKeyFileFolder, Var(keyFolder));                     // the older editions' key files
    s.set(kCommonTeacherPassword, Var(QStringLiteral("sensei")));     // the newer editions' password
    for (int item = kCommonTeacherPassword + 1; item <= kCommonSettingsItems; ++item)
        s.set(item, Var(0));
    return s;
}

// Learners of every school year, counted from the school year of today so
// the labels stay right whenever the demo is laid out.
QString roster()
{
    const QDate d = QDate::currentDate();
    const int schoolYear = d.month() < 4 ? d.year() - 1 : d.year();
    struct Learner { int number; int grade; const char* name; int flag; };
    const Learner learners[] = {
        {1, 4, "青木　陽菜", 0},   {2, 4, "石井　湊", 0},     {3, 5, "上田　結衣", 0},
        {4, 5, "江口　蓮", 0},     {5, 6, "大西　葵", 0},     {6, 6, "加藤　大翔", 0},
        {7, 3, "木村　芽依", 0},   {8, 2, "工藤　悠真", 0},   {9, 1, "小林　紬", 0},
        {10, 0, "佐藤　颯", 0},    {11, -1, "清水　陽葵", 0}, {12, 7, "鈴木　樹", 0},
        {13, 7, "高橋　凛", 0},    {14, 8, "田中　朝陽", 0},  {15, 8, "土屋　咲良", 0},
        {16, 9, "中村　律", 0},    {17, 9, "西田　美月", 0},  {18, 10, "野口　奏太", 0},
        {19, 11, "橋本　杏", 0},   {20, 13, "林　健一", 0},   {21, 5, "福田　琴音", 2},
        {22, 6, "藤井　蒼", 2},    {23, 8, "松本　楓", 9},    {24, 4, "村上　智也", 9},
        {25, 6, "森　千尋", 0},    {26, 4, "山口　ひなた", 0}, {27, 7, "吉田　悠斗", 0},
        {28, 5, "渡辺　心春", 0},  {29, 9, "髙木　蒼空", 0},  {30, 8, "齋藤　美羽", 0},
        {900, 30, "先生", 0},      {901, 40, "★山田", 0},    {902, 35, "佐々木先生", 0},
    };
    ItemWriter w;
    for (const auto& l : learners) {
        w.number(l.number).number(schoolYear - l.grade - 6).number(0).number(0);
        w.text(QString::fromUtf8(l.name)).number(l.flag).text(QString()).text(QString()).endLine();
    }
    return w.result();
}

struct StepStandard { int pass, lowest, targetPoints, targetPlays; double rate; int playLimit, pointLimit, recentDays, overdoDays; };

QString standardsTable(int stepCount)
{
    std::vector<QStringList> rows;
    auto row = [&rows](const StepStandard& s) {
        QStringList cells;
        for (double v : {double(s.pass), double(s.lowest), double(s.targetPoints), double(s.targetPlays), s.rate,
                         double(s.playLimit), double(s.pointLimit), double(s.recentDays), double(s.overdoDays)})
            cells << numberText(v);
        // The last three columns stay empty.
        rows.push_back(cells);
    };
    // The learning step: the step menu sets its pass times itself.
    row({600, 600, 9999, 9999, 1.0, 0, 0, 7, 1});
    if (stepCount == 3) {
        row({90, 150, 40, 3, 1.0, 8, 150, 7, 1});
        row({120, 200, 40, 3, 1.5, 0, 0, 7, 1});
        return standardsText(rows);
    }
    // Click and naming steps of groups 1 to 3, then of the whole map.
    row({30, 60, 30, 3, 1.0, 10, 150, 7, 1});
    row({40, 80, 30, 3, 1.0, 10, 150, 7, 1});
    row({30, 60, 30, 3, 1.0, 10, 150, 7, 1});
    row({40, 80, 30, 3, 1.0, 10, 150, 7, 1});
    row({35, 70, 30, 3, 1.2, 10, 150, 7, 1});
    row({45, 90, 30, 3, 1.2, 10, 150, 7, 1});
    row({90, 150, 40, 3, 1.5, 0, 0, 7, 1});
    row({120, 200, 40, 3, 1.5, 0, 0, 7, 1});
    return standardsText(rows);
}

// A few question lines for the worksheet builder, nine items each: one for
// every asked region of the region file, as the drill reads it.
QString worksheetSource(const QString& regionsFile)
{
    ItemWriter w;
    const RegionTable regions = readRegionFile(regionsFile);
    // Regions 1 to 4 are the areas of the map that are not regions.
    for (int i = 5; i <= regions.count; ++i) {
        if (regions.group[i] == 0)
            continue;
        w.number(regions.group[i]).text(regions.names[i].toText());
        w.text(regions.hasSecondName(i) ? regions.secondNames[i].toText() : QString()).text(QString());
        for (int k = 5; k <= 9; ++k)
            w.item(Var());
        w.endLine();
    }
    return w.result();
}

// The region file's source is UTF-8 in the tree; the program reads CP932.
QString utf8File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DataFileError(path, QStringLiteral("ファイルがありません。"));
    return QString::fromUtf8(f.readAll());
}

// Three weeks of plays by the listed learners, so that the counts, rankings
// and listings have something to show.  Written only when the edition has no
// grade file yet, so the plays of earlier demo runs stay.
void writeSampleGrades(const QString& path, int stepCount, const QString& standards, const QDateTime& laidOutAt)
{
    if (QFile::exists(path))
        return;
    const StandardsTable table = parseStandardsTable(standards, path);
    const auto& pass = table.passTimeA;
    const auto& lowest = table.passTimeB;
    quint32 seed = 20261212u + quint32(stepCount);
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    QByteArray bytes;
    const QDate today = laidOutAt.date();
    // Today's plays lie between midnight and the moment of the layout, so a
    // morning's demo lists no plays from the future.
    const int secondsToday = laidOutAt.time().msecsSinceStartOfDay() / 1000;
    for (int day = 21; day >= 0; --day) {
        const int plays = day == 0 ? std::min(6, secondsToday) : 4 + next(8);
        for (int k = 0; k < plays; ++k) {
            GradeRecord r;
            r.date = toOaDate(today.addDays(-day));
            const QTime afternoon(15 + k % 5, next(60), next(60));
            r.time = toOaTime(day > 0 ? afternoon
                                      : QTime(0, 0).addSecs(int(qint64(secondsToday) * k / plays)));
            r.learner = qint16(1 + next(20));
            r.step = qint16(2 + next(stepCount - 1));
            // Mostly around the pass time, now and then a time-out.
            const int p = pass[r.step];
            r.result = next(15) == 0 ? 5 * lowest[r.step] : p / 2 + next(2 * p);
            r.siteTag = gradeTextField(QStringLiteral("12345"));
            r.tag2 = gradeTextField(QString());
            r.pointsText = gradeTextField(QStringLiteral("0"));
            bytes += encodeGradeRecord(r);
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw DataFileError(path, QStringLiteral("成績ファイルを書けません。"));
}

void copyProgram(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw DataFileError(to, QStringLiteral("プログラムをコピーできません（%1）。").arg(from));
}
}

void layOutDemo(const QString& demoFolder, const QString& programsFolder, const QString& editionsSource,
                const QDateTime& laidOutAt)
{
    const QString demo = QDir(demoFolder).absolutePath();
    const QString dataRoot = demo + QStringLiteral("/data/");
    write(demo + QStringLiteral("/パスデータ.txt"), pathFile(dataRoot));
    const QString keyFolder = demo + QStringLiteral("/鍵");
    QDir().mkpath(keyFolder);
    // The older editions open the teacher tools when this file can be read
    // in the folder the teacher types; its content does not matter.
    write(keyFolder + QStringLiteral("/keypass.txt"), QStringLiteral("demo\r\n"));
    QDir().mkpath(dataRoot);
    writeCommonSettings(dataRoot, commonSettings(keyFolder));
    write(rosterPath(dataRoot), roster());
    makeDemoSounds(dataRoot + QStringLiteral("音フォルダ"));
    for (const QString& ed : kEditions) {
        const int steps = ed == QStringLiteral("Dravik") ? 3 : 9;
        write(standardsTablePath(dataRoot + ed + u'/'), standardsTable(steps));
        writeSampleGrades(dataRoot + ed + u'/' + gradeFileName(), steps, standardsTable(steps), laidOutAt);
        const QString folder = demo + u'/' + ed;
        QDir().mkpath(folder);
        const QString regions = editionsSource + u'/' + ed + QStringLiteral("/regions.txt");
        write(folder + QStringLiteral("/開発.txt"), utf8File(regions));
        write(folder + QStringLiteral("/プロト.csv"), worksheetSource(folder + QStringLiteral("/開発.txt")));
        if (!programsFolder.isEmpty())
            copyProgram(programsFolder + u'/' + ed, folder + u'/' + ed);
    }
    const QString launcher = programsFolder + QStringLiteral("/../../tools/launcher/launcher");
    if (!programsFolder.isEmpty() && QFile::exists(launcher)) {
        QDir().mkpath(demo + QStringLiteral("/起動"));
        copyProgram(launcher, demo + QStringLiteral("/起動/Parvixc.exe"));
    }
}
