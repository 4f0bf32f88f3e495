#include "foundation/commonsettings.h"
#include "support/fakes.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

namespace {
class CommonSettingsFile : public ProgramTest {
protected:
    QString root() const { return path(QStringLiteral("data/")); }
    QByteArray bytes() const
    {
        QFile f(path(QStringLiteral("data/共通データ.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
}

// Each item is read at its place, as a value and as its characters.
TEST_F(CommonSettingsFile, ItemsAreReadAtTheirPlaces)
{
    writeFile(QStringLiteral("data/共通データ.txt"),
              QStringLiteral("4\r\n00012東町\r\n1\r\n\r\n\"/key\"\r\n0123\r\n7,8\r\n9\r\n\"x\"\r\n"));
    const CommonSettings s = readCommonSettings(root());
    EXPECT_EQ(s.value(kCommonSchoolYearStartMonth).toDouble(), 4);
    EXPECT_EQ(s.text(kCommonSite), QStringLiteral("00012東町"));
    EXPECT_EQ(s.value(kCommonShowFlag2Learners).toDouble(), 1);
    EXPECT_TRUE(s.value(kCommonNoEffect).isEmpty()) << "an empty line is an item";
    EXPECT_EQ(s.text(kCommonKeyFileFolder), QStringLiteral("/key"));
    EXPECT_EQ(readKeyFileFolder(root()), QStringLiteral("/key"));
    EXPECT_TRUE(s.value(kCommonTeacherPassword).isNumber());
    EXPECT_EQ(s.value(kCommonTeacherPassword).toText(), QStringLiteral("123")) << "an unquoted 0123 is the number 123";
    EXPECT_EQ(s.text(kCommonTeacherPassword), QStringLiteral("0123"));
    EXPECT_EQ(s.text(kCommonSettingsItems), QStringLiteral("x"));

    // Nine items are not ten.
    writeFile(QStringLiteral("data/共通データ.txt"), QStringLiteral("4\r\n\"a\"\r\n1\r\n0\r\n\"\"\r\n\"p\"\r\n0\r\n0\r\n0\r\n"));
    EXPECT_THROW(readCommonSettings(root()), DataFileError);
    EXPECT_THROW(readKeyFileFolder(root()), DataFileError);
}

// A new item 5 is written with the other items as the file held them: texts
// quoted, numbers with their own characters, empty items as empty lines.
TEST_F(CommonSettingsFile, ANewKeyFolderKeepsTheOtherItems)
{
    struct Case {
        const char* what;
        QString file;
        QString written;
    } cases[] = {
        {"quoted texts and plain numbers",
         QStringLiteral("4\r\n\"12345教室\"\r\n1\r\n0\r\n\"/old\"\r\n\"pw\"\r\n0\r\n0\r\n0\r\n0\r\n"),
         QStringLiteral("4\r\n\"12345教室\"\r\n1\r\n0\r\n\"/new\"\r\n\"pw\"\r\n0\r\n0\r\n0\r\n0\r\n")},
        {"a site code without quotes keeps its zeros; commas become line ends",
         QStringLiteral("4,00012\r\n1\r\n\r\n\"/old\"\r\n0123\r\n0,\r\n0\r\n0\r\n"),
         QStringLiteral("4\r\n00012\r\n1\r\n\r\n\"/new\"\r\n0123\r\n0\r\n\r\n0\r\n0\r\n")},
        {"an unquoted text is written quoted",
         QStringLiteral("4\r\n教室\r\n1\r\n0\r\n/old\r\nsensei\r\n0\r\n0\r\n0\r\n0\r\n"),
         QStringLiteral("4\r\n\"教室\"\r\n1\r\n0\r\n\"/new\"\r\n\"sensei\"\r\n0\r\n0\r\n0\r\n0\r\n")},
    };
    for (const Case& c : cases) {
        writeFile(QStringLiteral("data/共通データ.txt"), c.file);
        writeKeyFileFolder(root(), QStringLiteral("/new"));
        EXPECT_EQ(bytes(), cp932::encode(c.written).value()) << c.what;
        EXPECT_EQ(readKeyFileFolder(root()), QStringLiteral("/new")) << c.what;
    }

    // A file that cannot be read is left as it is.
    writeFile(QStringLiteral("data/共通データ.txt"), QStringLiteral("4\r\n"));
    EXPECT_THROW(writeKeyFileFolder(root(), QStringLiteral("/new")), DataFileError);
    EXPECT_EQ(bytes(), QByteArray("4\r\n"));
}

// Items set by place are written at their places and read back as set:
// texts quoted, numbers in plain decimal text, items left unset as empty
// lines; a file that stands there is replaced whole.
TEST_F(CommonSettingsFile, ItemsSetByPlaceAreWrittenAtTheirPlaces)
{
    CommonSettings s;
    s.set(kCommonSchoolYearStartMonth, Var(4));
    s.set(kCommonSite, Var(QStringLiteral("00012東町")));
    s.set(kCommonShowFlag2Learners, Var(1));
    s.set(kCommonKeyFileFolder, Var(QStringLiteral("/key")));
    s.set(kCommonTeacherPassword, Var(QStringLiteral("0123")));
    s.set(kCommonSettingsItems, Var(2.5));
    for (bool fileThere : {false, true}) {
        if (fileThere)
            writeFile(QStringLiteral("data/共通データ.txt"), QStringLiteral("9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n"));
        else
            ASSERT_TRUE(QDir().mkpath(root()));
        writeCommonSettings(root(), s);
        EXPECT_EQ(bytes(), cp932::encode(QStringLiteral("4\r\n\"00012東町\"\r\n1\r\n\r\n\"/key\"\r\n\"0123\"\r\n\r\n\r\n\r\n2.5\r\n")).value())
            << fileThere;
        const CommonSettings back = readCommonSettings(root());
        for (int item = 1; item <= kCommonSettingsItems; ++item) {
            EXPECT_EQ(back.value(item), s.value(item)) << item;
            EXPECT_EQ(back.text(item), s.text(item)) << item;
        }
        QFile::remove(commonSettingsPath(root()));
    }
}
