#include "menufixture.h"

#include "foundation/commonsettings.h"
#include "stepmenu/graphpanel.h"
#include "stepmenu/teacherpanel.h"
#include "platform/textfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Common settings as CRLF lines: the fifth line is the quoted key folder filled in by arg(), and
// the sixth is the quoted password "sensei". The seventh line, "0,", carries item 7 and an empty
// item 8 after the comma.
const QString kCommon = QStringLiteral(
    "4\r\n\"12345青葉台教室\"\r\n1\r\n0\r\n\"%1\"\r\n\"sensei\"\r\n0,\r\n0\r\n0\r\n");

// An unopenable file reads as an empty array, so before-and-after comparisons still run instead of
// crashing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void registerTools()
{
    for (const char* name : {FormName::FrmData, FormName::FrmTimeData})
        Forms::registerForm(QString::fromUtf8(name),
                            [name] { return new StandInForm(QString::fromUtf8(name), false); });
}
}

// Matching is on exact text: case and trailing spaces count, and a numeric item is compared as its
// text, so "01234" does not match 1234.
TEST(TeacherPassword, ComparedExactly)
{
    EXPECT_TRUE(teacherpanel::passwordAccepts(QStringLiteral("sensei"), Var(QStringLiteral("sensei"))));
    EXPECT_FALSE(teacherpanel::passwordAccepts(QStringLiteral("Sensei"), Var(QStringLiteral("sensei"))));
    EXPECT_FALSE(teacherpanel::passwordAccepts(QStringLiteral("sensei "), Var(QStringLiteral("sensei"))));
    EXPECT_FALSE(teacherpanel::passwordAccepts(QString(), Var(QStringLiteral("sensei"))));
    EXPECT_TRUE(teacherpanel::passwordAccepts(QStringLiteral("1234"), Var(1234)));
    EXPECT_FALSE(teacherpanel::passwordAccepts(QStringLiteral("01234"), Var(1234)));
    EXPECT_TRUE(teacherpanel::passwordAccepts(QString(), Var())) << "an empty item lets an empty entry through";
}

TEST_F(StepMenuTest, TheDataButtonAndTheGraphsPrintButtonShowForTeacherEntries)
{
    // The older editions show the graph's print button, and with the print
    // switch on the worksheet's, for any name that holds "先生", the data
    // button only for "先生" itself.
    const struct {
        const char* edition;
        const char* name;
        bool shown;
        bool graphPrint;
        bool worksheetPrint;   // with the print switch on
    } cases[] = {
        {"Talvora", "先生", true, true, true},          {"Talvora", "★山田", true, true, true},
        {"Talvora", "佐々木先生", true, true, true},    {"Talvora", "青木　陽菜", false, false, false},
        {"Sembrin", "先生", true, true, true},          {"Sembrin", " 先生  ", true, true, true},
        {"Sembrin", "佐々木先生", false, true, true},   {"Sembrin", "★山田", false, false, false},
        {"Dravik", "青木　陽菜", false, false, false},
    };
    for (const auto& c : cases) {
        // Every case runs twice, first with the print switch left as the edition set it, then
        // forced on; setUpEdition resets the state on each pass.
        for (int printSwitch : {0, 1}) {
            setUpEdition(QString::fromUtf8(c.edition));
            if (printSwitch)
                G.printEnabled = Var(1);
            signIn(900, QString::fromUtf8(c.name));
            seisekitime1* m = showMenu();
            EXPECT_EQ(!m->Command8->isHidden(), c.shown) << c.edition << " " << c.name;
            EXPECT_EQ(!m->Picture11->Command24[1]->isHidden(), c.graphPrint) << c.edition << " " << c.name;
            if (printSwitch) {
                EXPECT_EQ(!m->Command27->isHidden(), c.worksheetPrint) << c.edition << " " << c.name;
            } else {
                // With the switch untouched, the worksheet button's visibility cannot be checked
                // against the case, so the test only confirms the default is 0 and the button is
                // hidden.
                EXPECT_EQ(G.printEnabled, Var(0)) << "the print switch is off in every edition";
                EXPECT_TRUE(m->Command27->isHidden());
            }
            leaveMenu();
        }
    }
}

TEST_F(StepMenuTest, PasswordPanelKeepsAWrongEntryAndOpensTheToolsWithTheRightOne)
{
    G.teacherPassword = Var(QStringLiteral("sensei"));
    signIn(901, QStringLiteral("★山田"));
    seisekitime1* m = showMenu();
    // The data button opens the password panel (Picture7) with the masked password box; the folder
    // box stays hidden in this edition.
    m->Command8->click();
    EXPECT_FALSE(m->Picture7->isHidden());
    EXPECT_TRUE(m->Text2->isHidden());
    EXPECT_EQ(m->Text3->echoMode(), QLineEdit::Password);
    m->Text3->setText(QStringLiteral("Sensei"));
    // A wrong entry gives exactly one message, leaves the panel open and opens nothing.
    m->Command10[0]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("パスワードを入力して下さい"));
    m->Command12->click();
    EXPECT_TRUE(m->Picture7->isHidden());
    m->Command8->click();
    EXPECT_EQ(m->Text3->text(), QStringLiteral("Sensei")) << "the box keeps what was typed during this visit";

    // The right password.
    m->Text3->setText(QStringLiteral("sensei"));
    // The tools are registered only now, so the earlier wrong entry could not have opened one
    // unnoticed.
    registerTools();
    m->Command10[0]->click();
    EXPECT_EQ(messages.size(), 1u) << "nothing more is asked";
    EXPECT_EQ(StandInForm::shown(), QStringList{FormName::FrmData});
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
    // The menu was unloaded when the tool opened; the tool is unloaded and deferred deletes are
    // flushed so the next showMenu builds a fresh menu.
    Forms::unload(FormName::FrmData);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    m = showMenu();
    EXPECT_TRUE(m->Text3->text().isEmpty()) << "a new visit starts with an empty box";
    m->Command8->click();
    m->Text3->setText(QStringLiteral("sensei"));
    m->Command10[1]->click();
    EXPECT_EQ(StandInForm::shown().last(), FormName::FrmTimeData);
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
}

// Each stored password holding a "0" in its text is refused with a message naming the file and
// item 6. The others must open the tool when typed as their text; an empty item means an empty
// entry.
TEST_F(StepMenuTest, APasswordThatHoldsTheBackKeyIsNamedWhenThePanelOpens)
{
    // "0" leaves for the sign-in form even from the password box, so a
    // password with a "0" can never be typed; the panel says so and names
    // the item to change.  Item 6 as read: an unquoted 0123 is 123.
    const struct { Var password; bool named; } cases[] = {
        {Var(QStringLiteral("0123")), true},
        {Var(1023), true},
        {Var(0), true},
        {Var(123), false},
        {Var(QStringLiteral("sensei")), false},
        {Var(), false},
    };
    registerTools();
    for (const auto& c : cases) {
        // The password's text, used only to label failures.
        const std::string shown = c.password.toText().toStdString();
        G.teacherPassword = c.password;
        messages.clear();
        signIn(901, QStringLiteral("★山田"));
        seisekitime1* m = showMenu();
        m->Command8->click();
        EXPECT_FALSE(m->Picture7->isHidden()) << shown;
        if (c.named) {
            ASSERT_EQ(messages.size(), 1u) << shown;
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("共通データ.txt"))) << shown;
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("6番目"))) << shown;
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("「0」"))) << shown;
            // A one-character password such as "0" would necessarily appear inside the quoted 「0」
            // marker, so the "not shown" check only applies to longer texts.
            if (c.password.toText().size() > 1) {
                EXPECT_FALSE(messages[0].text.contains(c.password.toText())) << "the password is never shown";
            }
            leaveMenu();
            continue;
        }
        EXPECT_TRUE(messages.empty()) << shown;
        // What the school types is what opens the tool.
        m->Text3->setText(c.password.toText());
        m->Command10[0]->click();
        EXPECT_TRUE(messages.empty()) << shown;
        EXPECT_EQ(StandInForm::shown().last(), FormName::FrmData) << shown;
        Forms::unload(FormName::FrmData);
        // Flushing deferred deletes lets the next case's showMenu start from a fresh menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class OlderTeacherPanel : public StepMenuTest {
protected:
    // An older edition with the exact teacher name, so the data button shows. Its key folder holds
    // a non-empty keypass.txt, "other" holds an empty one, and item 5 of the common settings
    // points at the key folder.
    void SetUp() override
    {
        StepMenuTest::SetUp();
        setUpEdition(QStringLiteral("Sembrin"));
        signIn(900, QStringLiteral("先生"));
        registerTools();
        keyFolder = path(QStringLiteral("key"));
        writeFile(QStringLiteral("key/keypass.txt"), QStringLiteral("key"));
        writeFile(QStringLiteral("other/keypass.txt"), QString());
        writeFile(QStringLiteral("data/共通データ.txt"), kCommon.arg(keyFolder));
        common = path(QStringLiteral("data/共通データ.txt"));
    }
    QString keyFolder;
    QString common;
};

TEST_F(OlderTeacherPanel, AsksForTheKeyFolderItRemembers)
{
    seisekitime1* m = showMenu();
    m->Command8->click();
    EXPECT_FALSE(m->Label22->isHidden());
    EXPECT_TRUE(m->Text3->isHidden());
    EXPECT_EQ(m->Text2->text(), keyFolder);

    // A missing folder, a folder without keypass.txt and an empty entry all give the same warning,
    // and the menu stays loaded.
    for (const QString& folder : {path(QStringLiteral("nowhere")), path(QStringLiteral("data")), QString()}) {
        m->Text2->setText(folder);
        m->Command10[0]->click();
    }
    ASSERT_EQ(messages.size(), 3u);
    for (const ShownMessage& msg : messages) {
        EXPECT_EQ(msg.text, QStringLiteral("キーフロッピーが見つかりません。"));
        EXPECT_EQ(msg.title, QStringLiteral("注意"));
    }
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
    EXPECT_TRUE(StandInForm::shown().isEmpty());

    // The remembered folder opens the tool and leaves the settings alone.
    const QByteArray before = readAll(common);
    m->Text2->setText(keyFolder);
    m->Command10[1]->click();
    EXPECT_EQ(StandInForm::shown(), QStringList{FormName::FrmTimeData});
    EXPECT_EQ(readAll(common), before);
}

// The rewritten file must keep unquoted numbers as written, keep the empty item 4 in place and
// split "0," into item 7 and an empty line for item 8.
TEST_F(OlderTeacherPanel, AnotherFolderIsWrittenBackAsItemFive)
{
    // The site code written without quotes, item 4 as an empty line (as
    // this rewrite writes it) and item 8 empty after a comma.
    writeFile(QStringLiteral("data/共通データ.txt"),
              QStringLiteral("4\r\n00012\r\n1\r\n\r\n\"%1\"\r\n\"sensei\"\r\n0,\r\n0\r\n0\r\n").arg(keyFolder));
    seisekitime1* m = showMenu();
    m->Command8->click();
    EXPECT_EQ(m->Text2->text(), keyFolder) << "the empty line is item 4, so item 5 stays in its place";
    const QString other = path(QStringLiteral("other"));
    m->Text2->setText(other);
    m->Command10[0]->click();
    EXPECT_EQ(StandInForm::shown(), QStringList{FormName::FrmData});
    // Texts in quotes, numbers with the characters they were written with
    // (00012 must not become 12), empty items as empty lines.
    const QString expected = QStringLiteral("4\r\n00012\r\n1\r\n\r\n\"%1\"\r\n\"sensei\"\r\n0\r\n\r\n0\r\n0\r\n")
                                 .arg(other);
    // The file is compared in CP932, the encoding writeFile uses.
    EXPECT_EQ(readAll(common), *cp932::encode(expected));
    EXPECT_EQ(readKeyFileFolder(G.dataRoot), other);
    // No temporary file may be left beside the settings after the rewrite.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/.共通データ.txt.tmp"))));

    // The next visit proposes the new folder.
    Forms::unload(FormName::FrmData);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m = showMenu();
    m->Command8->click();
    EXPECT_EQ(m->Text2->text(), other);
}

TEST_F(OlderTeacherPanel, AFolderThatCannotBeWrittenBackIsRefusedAndTheSettingsStay)
{
    // A folder name holding a double quote cannot be written inside a quoted item, so it is
    // refused with a warning and the file keeps its bytes.
    const QString quoted = path(QStringLiteral("a\"b"));
    writeFile(QStringLiteral("a\"b/keypass.txt"), QString());
    seisekitime1* m = showMenu();
    m->Command8->click();
    const QByteArray before = readAll(common);
    m->Text2->setText(quoted);
    m->Command10[0]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
    EXPECT_EQ(readAll(common), before);
    EXPECT_TRUE(StandInForm::shown().isEmpty());

    // Unreadable common settings: the key message, and nothing opens.
    writeFile(QStringLiteral("data/共通データ.txt"), QStringLiteral("4\r\n"));
    m->Text2->setText(path(QStringLiteral("other")));
    m->Command10[0]->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("キーフロッピーが見つかりません。"));
    EXPECT_EQ(readAll(common), QByteArray("4\r\n"));
    EXPECT_TRUE(StandInForm::shown().isEmpty());
}
