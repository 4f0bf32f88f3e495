// The main road in one process, on the Talvora demo installation, as a
// learner walks it: the start-up, signing in, the step menu with its counts,
// a click step answered on the map, the result screen, "メニューへ", and the
// menu showing the new play in its counts and ranking, her own plays and
// her graph.  Then a teacher signs in, prints the graphs of two learners,
// corrects and deletes a record in the browser, changes a pass time in the
// standards editor, and the next drill runs against it.
#include "app/registerforms.h"
#include "demolayout.h"
#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "foundation/firstfrm.h"
#include "foundation/formnames.h"
#include "foundation/gradefile.h"
#include "signin/listbox.h"
#include "signin/frmdata.h"
#include "signin/frmtimedata.h"
#include "signin/namesel.h"
#include "soundset.h"
#include "stepmenu/graphpanel.h"
#include "stepmenu/seisekitime1.h"
#include "stepmenu/sortedlist.h"
#include "demoroad.h"
#include "support/fakes.h"
#include "support/pdfprinter.h"
#include "platform/surface.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QTableWidget>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {
class Road : public DemoRoad {
protected:
    // Picks the learner's line on the sign-in form and confirms with "O.K.".
    seisekitime1* signIn(int learner)
    {
        auto* form = Forms::find<namesel>();
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        const QString tail = u'*' + QString::number(learner);
        for (int k = 1; k <= form->List3Count(); ++k)
            if (form->List3Line(k - 1).endsWith(tail))
                form->List1->setCurrentRow(k);
        EXPECT_EQ(form->Label2->text(), QString::number(learner));
        form->Command14->click();
        return Forms::find<seisekitime1>();
    }

    static QString counts(int plays, int points) { return QStringLiteral("%1回/%2点").arg(plays).arg(points); }

    // The signed-in learner's line in a step's list.
    static QString ownLine(seisekitime1* m, int step)
    {
        for (const QString& l : m->List5[size_t(step)]->lines())
            if (l.contains(QStringLiteral("●")))
                return l;
        return {};
    }

    static void clickMap(MainFrm* f, const QPointF& p)
    {
        QMouseEvent press(QEvent::MouseButtonPress, p, f->PicNuritubusiPic->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->PicNuritubusiPic, &press);
    }
};
}

TEST_F(Road, ALearnerPlaysAClickStepThenATeacherCorrectsRecordsAndAPassTime)
{
    // Start-up: the splash, then the learner list.
    Firstfrm* first = Forms::show<Firstfrm>();
    first->Timer1_Timer();
    QCoreApplication::processEvents();
    ASSERT_NE(Forms::find<namesel>(), nullptr);

    // Learner 3 (上田　結衣) signs in; the demo holds sample plays, so the
    // menu shows what the statistics hold for her now.
    seisekitime1* menu = signIn(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Forms::active(), menu);
    EXPECT_FALSE(Forms::isLoaded(FormName::namesel));
    EXPECT_EQ(menu->Label12->text().section(u' ', 1), QStringLiteral("上田　結衣"));
    const size_t k = size_t(stepLearnerIndex(2, 3));
    const int totalPlays = G.totalPlays[k], totalPoints = G.totalPoints[k];
    const int todayPlays = int(G.todayPlays[k]), todayPoints = G.todayPoints[k];
    const int playsToday = G.todayPlayTotal;
    EXPECT_EQ(menu->Label15[2]->text(), totalPlays ? counts(totalPlays, totalPoints) : QStringLiteral("------"));
    EXPECT_EQ(menu->Label14[2]->text(), todayPlays ? counts(todayPlays, todayPoints) : QStringLiteral("-----"));
    EXPECT_EQ(menu->Label18->text(), QStringLiteral("本日総回数＝%1回").arg(playsToday));
    EXPECT_EQ(menu->Label5->text(), QStringLiteral("獲得ポイント（今まで順位）"));
    const int listed = int(G.rosterCount.toDouble());
    ASSERT_EQ(menu->List5[2]->count(), listed);
    EXPECT_TRUE(menu->Command4[2]->isEnabled());
    const qint64 fileSize = QFileInfo(gradeFilePath()).size();

    // The click step of group 1, started by its button, answered on the map
    // in 12 seconds without a mistake.
    menu->Command4[2]->click();
    auto* drill = Forms::find<MainFrm>();
    ASSERT_NE(drill, nullptr);
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1)) << "the drill's set-up unloads the menu";
    EXPECT_EQ(G.currentStep, 2);
    // Twelve seconds pass on the drill clock before the answers.
    setNow(clock.addSecs(12));
    drill->sTimer1_Timer();
    for (int guard = 0; G.drillDone == 0 && guard < 60; ++guard) {
        const int r = int(G.currentRegion.toDouble());
        clickMap(drill, QPointF(drill->regions().x[r].toDouble(), drill->regions().y[r].toDouble()));
    }
    ASSERT_EQ(G.drillDone, 1);

    // The result screen follows on its own, then offers the way back.
    FrmSyuuryou* result = nullptr;
    ASSERT_TRUE(runUntil([&] {
        result = Forms::find<FrmSyuuryou>();
        return result && !result->Command4->isHidden() && result->Command4->isEnabled();
    }));
    EXPECT_EQ(G.resultTime, 12);
    result->Command4->click();
    ASSERT_TRUE(runUntil([] { return Forms::find<seisekitime1>() && !Forms::isLoaded(FormName::FrmSyuuryou); }));
    menu = Forms::find<seisekitime1>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Forms::active(), menu);

    // One record more, and the menu counts it: one play more today and in
    // total, with the points of 12 seconds.
    EXPECT_EQ(QFileInfo(gradeFilePath()).size(), fileSize + kGradeRecordSize);
    const int points = G.totalPoints[k] - totalPoints;
    EXPECT_GT(points, 0);
    EXPECT_EQ(G.totalPlays[k], totalPlays + 1);
    EXPECT_EQ(G.todayPoints[k], todayPoints + points);
    EXPECT_EQ(menu->Label15[2]->text(), counts(totalPlays + 1, totalPoints + points));
    EXPECT_EQ(menu->Label14[2]->text(), counts(todayPlays + 1, todayPoints + points));
    EXPECT_EQ(menu->Label18->text(), QStringLiteral("本日総回数＝%1回").arg(playsToday + 1));

    // Her line of the points ranking carries the new figures and the rank
    // her new total earns among the roster.
    ASSERT_EQ(menu->List5[2]->count(), listed);
    int ahead = 0;
    for (int i = 1; i <= listed; ++i) {
        const int L = int(G.rosterOrder[size_t(i)].toDouble());
        if (G.totalPoints[size_t(stepLearnerIndex(2, L))] > G.totalPoints[k])
            ++ahead;
    }
    const QString own = ownLine(menu, 2);
    EXPECT_TRUE(own.startsWith(QStringLiteral("%1●上田").arg(ahead + 1, 2))) << own.toStdString();
    EXPECT_TRUE(own.endsWith(QStringLiteral("%1/%2").arg(todayPoints + points, 3).arg(totalPoints + points, 5)))
        << own.toStdString();

    // The best-time ranking shows her best, the 12 seconds at most.
    menu->Option2[0]->click();
    const int best = int(G.learnerBestTimes[k].toDouble());
    EXPECT_LE(best, 12);
    EXPECT_TRUE(ownLine(menu, 2).contains(QStringLiteral("%1 ●").arg(best, 6))) << ownLine(menu, 2).toStdString();

    // Her own plays: today's 12 seconds among them; then her graph, where
    // the play is a dot of step 2's block.
    menu->Option2[2]->click();
    EXPECT_EQ(menu->Label5->text(), QStringLiteral("個人別ﾀｲﾑ"));
    const QString todayText = clock.date().toString(QStringLiteral("yyyy/MM/dd"));
    bool listed12 = false;
    for (const QString& l : menu->List5[2]->lines())
        listed12 = listed12 || (l.startsWith(todayText) && l.endsWith(QStringLiteral("  12秒")));
    EXPECT_TRUE(listed12) << menu->List5[2]->lines().join(u'|').toStdString();
    ASSERT_FALSE(menu->Command17->isHidden());
    menu->Command17->click();
    GraphPanel* graph = menu->Picture11;
    ASSERT_FALSE(graph->isHidden());
    EXPECT_EQ(graph->graphLearner, 3);
    EXPECT_TRUE(graph->Command24[1]->isHidden()) << "learners do not print";
    const QImage& picture = graph->Picture12->image();
    bool dot = false;
    for (int y = int(0.35 * picture.height()); y < int(0.65 * picture.height()) && !dot; ++y)
        for (int x = 0; x < picture.width() / 2 && !dot; ++x) {
            const QRgb c = picture.pixel(x, y);
            dot = (qRed(c) > 200 || qBlue(c) > 200) && qGreen(c) < 60;
        }
    EXPECT_TRUE(dot) << "step 2's block shows her plays";
    graph->Command18->click();
    EXPECT_TRUE(graph->isHidden());

    // Back to the learner list, and a teacher entry signs in.
    menu->Form_KeyPress(QStringLiteral("0"));
    ASSERT_TRUE(runUntil([] { return Forms::active() == Forms::find<namesel>() && !Forms::isLoaded(FormName::seisekitime1); }));
    menu = signIn(901);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(G.currentLearnerName.trimmed(), QStringLiteral("★山田"));

    // The teacher prints the graphs of two learners: one job each.
    {
        PdfPrinter pdf(path(QStringLiteral("printed")));
        menu->Option2[2]->click();
        menu->Command17->click();
        GraphPanel* g = menu->Picture11;
        ASSERT_FALSE(g->Command24[1]->isHidden());
        g->Command25->click();
        ASSERT_GE(g->List2->count(), 2);
        g->List2->item(0)->setSelected(true);    // each click draws on the screen
        g->List2->item(1)->setSelected(true);
        g->Command24[1]->click();
        ASSERT_EQ(pdf.jobs.size(), 2u);
        for (const PrintedJob& j : pdf.jobs) {
            EXPECT_EQ(j.pages, 1);
            EXPECT_EQ(pdfPageCount(j.file), 1);
        }
        g->Command18->click();
    }
    EXPECT_TRUE(messages.empty());
    ASSERT_FALSE(menu->Command8->isHidden());
    menu->Command8->click();
    ASSERT_FALSE(menu->Picture7->isHidden());

    // A wrong password is refused; the right one (item 6 of the demo's
    // common settings) opens the record browser.
    menu->Text3->setText(QStringLiteral("sense"));
    menu->Command10[0]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().text, QStringLiteral("パスワードを入力して下さい"));
    menu->Text3->setText(QStringLiteral("sensei"));
    menu->Command10[0]->click();
    auto* browser = Forms::find<FrmData>();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
    for (const ShownMessage& m : messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("sensei"))) << "the password is never shown";

    // The teacher corrects the learner's new record (the last line) to 13
    // seconds, then deletes the first record.
    const qint64 records = QFileInfo(gradeFilePath()).size() / kGradeRecordSize;
    const int last = browser->lineCount() - 1;
    ASSERT_GE(last, 1);
    browser->selectLine(last);
    browser->List1_DblClick();
    ASSERT_FALSE(browser->Picture3->isHidden());
    EXPECT_EQ(browser->selectedRecord, records);
    EXPECT_EQ(browser->Text1_1->text(), QStringLiteral("12"));
    EXPECT_TRUE(browser->Combo1->currentText().startsWith(QStringLiteral("3 /  上田")));
    browser->Text1_1->setText(QStringLiteral("13"));
    browser->Command2->click();
    GradeRecord g;
    {
        GradeFile f = OpenGradeFile();
        ASSERT_TRUE(f.get(records, g));
    }
    EXPECT_EQ(g.result, 13);
    EXPECT_EQ(g.learner, 3);
    browser->selectLine(0);
    browser->List1_DblClick();
    messageAnswer = AnswerOk;
    browser->Command3->click();
    EXPECT_EQ(QFileInfo(gradeFilePath()).size(), (records - 1) * kGradeRecordSize);
    EXPECT_EQ(messages.size(), 2u) << "the confirmation only";
    browser->Command4->click();
    menu = Forms::find<seisekitime1>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmData));

    // The standards editor: the lowest pass time of step 2 becomes 77
    // seconds and is saved; the next drill of step 2 runs against it.
    menu->Command8->click();
    menu->Text3->setText(QStringLiteral("sensei"));
    menu->Command10[1]->click();
    auto* editor = Forms::find<FrmTimeData>();
    ASSERT_NE(editor, nullptr);
    editor->MSFlexGrid1_Click(2, 2);
    for (const QString& c : {QStringLiteral(" "), QStringLiteral("7"), QStringLiteral("7")}) {
        QKeyEvent e(QEvent::KeyPress, c == QStringLiteral(" ") ? int(Qt::Key_Space) : int(Qt::Key_7), Qt::NoModifier, c);
        QApplication::sendEvent(editor->Gridinputtext, &e);
    }
    EXPECT_EQ(editor->cellText(2, 2), QStringLiteral("77"));
    editor->Command3->click();
    EXPECT_EQ(G.standards.passTimeB[2], 77);
    editor->Command4->click();
    EXPECT_EQ(messages.size(), 2u) << "saved, so leaving asks nothing";
    menu = Forms::find<seisekitime1>();
    ASSERT_NE(menu, nullptr);
    menu->Command4[2]->click();
    ASSERT_NE(Forms::find<MainFrm>(), nullptr);
    EXPECT_EQ(G.timeLimit, 5 * 77);
}
