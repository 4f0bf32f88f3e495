// Opening the grade file: what is not a regular file is refused at once,
// and the system's common reasons are given in Japanese.
#include "foundation/gradefile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

class GradeFileOpenTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        QDir().mkpath(G.progDataFolder);
    }
};

TEST_F(GradeFileOpenTest, AFifoOrAFolderIsRefusedWithoutWaitingAndInJapanese)
{
    const QByteArray name = QFile::encodeName(gradeFilePath());
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    for (int access : {GradeFileReadOnly, GradeFileReadWrite}) {
        try {
            OpenGradeFile(access); // a FIFO must not block here
            ADD_FAILURE() << "a FIFO was opened";
        } catch (const GradeFileError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("普通のファイルではありません"))) << e.description().toStdString();
        }
    }
    ASSERT_EQ(::unlink(name.constData()), 0);
    ASSERT_TRUE(QDir().mkdir(gradeFilePath()));
    try {
        OpenGradeFile(GradeFileReadWrite);
        ADD_FAILURE() << "a folder was opened";
    } catch (const GradeFileError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("フォルダです"))) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("directory"))) << e.description().toStdString();
    }
}
