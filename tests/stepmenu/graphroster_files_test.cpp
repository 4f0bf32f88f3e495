// The graph's learner list from roster files an old editor or a mistake
// leaves: a final DOS end-of-file mark, unquoted texts, a line that is no
// Shift_JIS or no record, and a FIFO in the file's place.
#include "stepmenu/graphroster.h"

#include "foundation/state.h"
#include "platform/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

class GraphRosterFiles : public ProgramTest {};

TEST_F(GraphRosterFiles, AFinalEndMarkIsNoLineAndUnquotedNamesKeepTheirCharacters)
{
    QByteArray bytes = *cp932::encode(QStringLiteral("1,2015,0,0,007,0,,\r\n2,2016,0,0,\"二郎\",0,\"\",\"\"\r\n"));
    bytes += "\x1A";
    writeBytes(QStringLiteral("data/新名簿.txt"), bytes);
    const GraphRoster r = loadGraphRoster(path(QStringLiteral("data/新名簿.txt")), QDate(2026, 12, 12), Var(4));
    EXPECT_EQ(r.problems, QString());
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(G.learnerNames[1], QStringLiteral("007"));
}

TEST_F(GraphRosterFiles, AFifoIsRefusedAtOnceAndNamed)
{
    QDir().mkpath(path(QStringLiteral("data")));
    const QString fifo = path(QStringLiteral("data/新名簿.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const GraphRoster r = loadGraphRoster(fifo, QDate(2026, 12, 12), Var(4));
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.problems.contains(QStringLiteral("新名簿.txt"))) << r.problems.toStdString();
    EXPECT_TRUE(r.problems.contains(QStringLiteral("普通のファイルではありません"))) << r.problems.toStdString();
}

TEST_F(GraphRosterFiles, ABadLineCostsOnlyItselfAndIsToldAsEveryScreenTellsIt)
{
    // Line 2 holds a byte pair that is not CP932, line 3 learner number 0.
    QByteArray bytes = *cp932::encode(QStringLiteral("1,2015,0,0,\"一郎\",0,\"\",\"\"\r\n"));
    bytes += QByteArray("2,2015,0,0,\"\x85\x40\",0,\"\",\"\"\r\n");
    bytes += *cp932::encode(QStringLiteral("0,2016,0,0,\"零\",0,\"\",\"\"\r\n"
                                           "3,2016,0,0,\"三郎\",0,\"\",\"\"\r\n"));
    writeBytes(QStringLiteral("data/新名簿.txt"), bytes);
    const GraphRoster r = loadGraphRoster(path(QStringLiteral("data/新名簿.txt")), QDate(2026, 12, 12), Var(4));
    std::vector<int> learners;
    for (const GraphRosterLine& l : r.lines)
        learners.push_back(l.learner);
    EXPECT_EQ(learners, std::vector<int>({3, 1})) << "小４ before 小５";
    for (const char* holds : {"新名簿.txt", "2行目", "3行目", "1～5000", "他の人のデータを見る"})
        EXPECT_TRUE(r.problems.contains(QString::fromUtf8(holds))) << holds << "\n" << r.problems.toStdString();
    EXPECT_TRUE(G.learnerNames[0].isEmpty()) << "number 0 names nobody";
}
