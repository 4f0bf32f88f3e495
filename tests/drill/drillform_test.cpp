// The drill form on the map drawn by the tests: set-up, click judging,
// naming answers, review and the penalty.
#include "drillharness.h"

#include <QLabel>
#include <set>

using namespace fixture;

namespace {
// The lines of a list, top to bottom.
QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}

class DrillForm : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        useFixtureMap();
    }
    static QRgb pixel(MainFrm* f, int x, int y) { return at(f->PicNuritubusiPic->map.work(), x, y); }
};

TEST_F(DrillForm, SetUpFillsTheHeaderAndUnloadsTheStepMenuAndBackdrop)
{
    G.todayPlays[stepLearnerIndex(2, kLearner)] = 2;
    G.todayPlays[stepLearnerIndex(5, kLearner)] = 1;
    G.todayPlays[stepLearnerIndex(16, kLearner)] = 4;   // beyond step 15: not counted
    setNow(QDateTime(clock.date(), QTime(10, 3, 0)));
    Forms::show<BASEFRM>();
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_EQ(f->sLabel2->text(), QStringLiteral("Talvora"));
    EXPECT_EQ(f->sLabel7->text(), QStringLiteral("山田花子"));
    EXPECT_EQ(f->sLabel8->text(), QStringLiteral("地域１－１"));
    EXPECT_EQ(f->sLabel11->text(), QStringLiteral("3"));
    EXPECT_EQ(f->sLabel12->text(), QStringLiteral("4"));
    EXPECT_EQ(f->sLabel13->text(), QStringLiteral("33"));
    EXPECT_EQ(f->sLabel14->text(), QStringLiteral("青葉台教室"));
    EXPECT_EQ(f->sLabel9->text(), QStringLiteral("3"));
    EXPECT_EQ(f->sLabel10->text(), QStringLiteral("0"));
    EXPECT_EQ(G.timeLimit, 500);
    EXPECT_EQ(G.questionCount, 3);
    EXPECT_EQ(f->regionGroup(5), 1);
    EXPECT_EQ(f->groupRegionCount(1), 3);
    EXPECT_EQ(G.regionCount.toDouble(), 9);
    EXPECT_EQ(G.regionNames[8].toText(), QStringLiteral("エンド"));
    // The score bar: pass time and lowest pass time against the limit.
    EXPECT_EQ(f->sShape3->width(), qRound(60 * G.barScale));
    EXPECT_EQ(f->sShape4->width(), qRound(100 * G.barScale));
    EXPECT_EQ(f->sShape2->width(), 0);
    EXPECT_EQ(f->sShape3->pos(), f->sShape5->pos());
    // The map panel under the header; the first question asked.
    EXPECT_EQ(f->PicNuritubusiBase->y(), f->sPicture1->height());
    EXPECT_TRUE(f->PicNuritubusiBase->isVisible());
    EXPECT_TRUE(f->LblNuritubusi6->isVisible());
    EXPECT_FALSE(f->CmdNuritubusiOK->isVisible());
    EXPECT_TRUE(std::set<int>({5, 6, 7}).count(asked()));
    EXPECT_EQ(f->LblNuritubusi7->y() + f->LblNuritubusi7->height(), f->CmdNuritubusikakunin->y());
}

TEST_F(DrillForm, ClicksOnLinesAndNonRegionsAreIgnoredAndAWrongClickIsReviewed)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    const double start = G.drillStartTime;
    // A black line, the sea, the neighbour, the lake, the hills.
    for (QPoint p : {QPoint(20, 20), QPoint(5, 5), QPoint(10, 30), QPoint(30, 5), QPoint(50, 5)})
        clickMap(f, p.x(), p.y());
    EXPECT_EQ(G.answerVerdict, 0);
    EXPECT_EQ(G.drillStartTime, start);
    EXPECT_TRUE(f->PicNuritubusiPic->isEnabled());
    EXPECT_FALSE(f->CmdNuritubusikakunin->isVisible());

    // A click on area D, which holds no anchor.
    const int first = asked();
    clickMap(f, 50, 40);
    EXPECT_EQ(G.answerVerdict, 2);
    EXPECT_EQ(G.reviewingAnswer, 1);
    EXPECT_EQ(G.judging, 0);
    EXPECT_EQ(G.drillStartTime, start - 10);
    EXPECT_FALSE(f->PicNuritubusiPic->isEnabled());
    EXPECT_EQ(f->LblNuritubusi4->text(), QStringLiteral("---"));
    EXPECT_EQ(f->Lblnuritubusi9->text(), QStringLiteral("---"));
    EXPECT_TRUE(f->LblNuritubusi4->isVisible());
    EXPECT_TRUE(f->CmdNuritubusikakunin->isVisible());
    EXPECT_EQ(f->LblNuritubusi2->text(), G.regionNames[first].toText());
    EXPECT_EQ(f->LblNuritubusi7->text(), G.regionSecondNames[first].toText());
    EXPECT_EQ(pixel(f, 45, 45), colorRef(kFillClicked).rgb() & 0xFFFFFF);
    const QPointF a = anchor(f, first);
    EXPECT_EQ(pixel(f, int(a.x()), int(a.y())), colorRef(kFillAsked).rgb() & 0xFFFFFF);
    EXPECT_EQ(f->sLabel9->text(), QStringLiteral("3"));
    EXPECT_EQ(wavesPlayed.back(), path(QStringLiteral("sounds/ng.wav")));
    // The map takes no clicks in review.
    clickMap(f, a.x(), a.y());
    f->PicNuritubusiPic_MouseDown(int(a.x()), int(a.y()));
    EXPECT_EQ(G.answerVerdict, 2);

    // "次へ": the review goes, the next question is another region, the
    // map is cleared and enabled.
    next(f);
    EXPECT_EQ(G.reviewingAnswer, 0);
    EXPECT_FALSE(f->LblNuritubusi4->isVisible());
    EXPECT_FALSE(f->CmdNuritubusikakunin->isVisible());
    EXPECT_NE(asked(), first);
    EXPECT_TRUE(f->PicNuritubusiPic->isEnabled());
    EXPECT_EQ(pixel(f, 45, 45), kD);

    // A click on another region names it.
    const int now = asked();
    const int other = now == 6 ? 5 : 6;
    const QPointF o = anchor(f, other);
    clickMap(f, o.x(), o.y());
    EXPECT_EQ(f->LblNuritubusi4->text(), G.regionNames[other].toText());
    EXPECT_EQ(f->Lblnuritubusi9->text(), G.regionSecondNames[other].toText());
    EXPECT_EQ(G.drillStartTime, start - 20);
}

TEST_F(DrillForm, RightClicksFinishTheDrillAndRecordIt)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    std::vector<int> order;
    clock = clock.addSecs(20);
    for (int q = 0; q < 3; ++q) {
        order.push_back(asked());
        if (q == 1)
            tick(f, 0);   // the last tick before the last answer: 20 s
        if (q == 2)
            clock = clock.addMSecs(1800);   // answered between two ticks
        answer(f, true);
        EXPECT_EQ(G.judging, 0);
        EXPECT_EQ(f->sLabel9->text(), QString::number(2 - q));
    }
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{5, 6, 7}));
    EXPECT_EQ(G.drillDone, 1);
    EXPECT_EQ(G.finishing, 1);
    EXPECT_FALSE(f->sTimer1.isActive());
    EXPECT_TRUE(f->Timer2.isActive());
    EXPECT_TRUE(f->sPicture2->isVisible());
    EXPECT_TRUE(f->lblsss1->isVisible());
    EXPECT_FALSE(f->lblsss2->isVisible());
    // The answer sounds, one per right answer.
    EXPECT_EQ(wavesPlayed.count(path(QStringLiteral("sounds/ok.wav"))), 3);
    // The result is the elapsed time of the last tick, even though the
    // last answer came later.
    clock = clock.addSecs(5);
    const std::vector<GradeRecord> records = gradeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].result, 20);
    EXPECT_EQ(records[0].step, 2);
    EXPECT_EQ(records[0].learner, kLearner);
    EXPECT_EQ(G.resultTime, 20);

    // A later tick or a second finish changes nothing.
    f->sTimer1_Timer();
    f->終了();
    EXPECT_EQ(gradeRecords().size(), 1u);

    // One second later: backdrop, the drill unloads, the result screen.
    f->Timer2_Timer();
    EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
    EXPECT_TRUE(Forms::isLoaded(FormName::FrmSyuuryou));
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
}

TEST_F(DrillForm, AnswerListsAreInJapaneseOrder)
{
    QString text = fixture::regionText();
    text.replace(QStringLiteral("\"アルタ\",\"アルタ川\""), QStringLiteral("\"ラウム盆地\",\"カレス州\""));
    text.replace(QStringLiteral("\"ベルナ\",\"*\""), QStringLiteral("\"ヴィント地方\",\"*\""));
    text.replace(QStringLiteral("\"セロ\",\"セロ山\""), QStringLiteral("\"ガルト州\",\"ガルト川\""));
    writeFile(QStringLiteral("prog/Talvora/開発.txt"), text);
    MainFrm* f = startDrill(3);
    ASSERT_NE(f, nullptr);
    const QStringList names = lines(f->ListNuritubusi), seconds = lines(f->ListNuritubusi2);
    // By code point ヴ would come last and カ before ガ.
    EXPECT_EQ(names, (QStringList{"ヴィント地方", "ガルト州", "ラウム盆地"}));
    EXPECT_EQ(seconds, (QStringList{"ガルト川", "カレス州"}));
}

TEST_F(DrillForm, NamingStepJudgesTheChosenNames)
{
    MainFrm* f = startDrill(3);
    ASSERT_NE(f, nullptr);
    // The lists hold group 1's names, sorted; second names without "*".
    const QStringList names = lines(f->ListNuritubusi), seconds = lines(f->ListNuritubusi2);
    EXPECT_EQ(names, (QStringList{"アルタ", "セロ", "ベルナ"}));
    EXPECT_EQ(seconds, (QStringList{"アルタ川", "セロ山"}));
    EXPECT_EQ(f->LblNuritubusiSiji->text(), QStringLiteral("色の付いているのはどこ"));
    EXPECT_FALSE(f->PicNuritubusiIdou[0]->isEnabled());
    EXPECT_FALSE(f->PicNuritubusiIdou2[3]->isEnabled());
    EXPECT_TRUE(f->CmdNuritubusiOK->isVisible());

    // The asked region is red; the map pinned at the left (it is narrower
    // than the viewport); a click on the map judges nothing.
    const int r = asked();
    const QPointF a = anchor(f, r);
    EXPECT_EQ(pixel(f, int(a.x()), int(a.y())), colorRef(kFillHighlight).rgb() & 0xFFFFFF);
    EXPECT_EQ(f->mapPosition(), QPointF(0, 0));
    EXPECT_EQ(f->LblNuritubusi2->text(), QStringLiteral("?"));
    EXPECT_EQ(f->LblNuritubusi7->text(), G.regionSecondNames[r].toText() == QStringLiteral("*") ? "*" : "?");
    EXPECT_EQ(f->ListNuritubusi2->isEnabled(), r != 6);
    clickMap(f, a.x(), a.y());
    EXPECT_EQ(G.answerVerdict, 0);

    // "O.K." without a choice: wrong, ten seconds, the right answer shown.
    const double start = G.drillStartTime;
    f->CmdNuritubusiOK_Click();
    EXPECT_EQ(G.answerVerdict, 2);
    EXPECT_EQ(G.drillStartTime, start - 10);
    EXPECT_TRUE(f->Lblnuritubusi1->isVisible());
    EXPECT_TRUE(f->LblNuritubusi3->isVisible());
    EXPECT_EQ(f->Lblnuritubusi1->text(), G.regionNames[r].toText());
    EXPECT_EQ(f->LblNuritubusi8->text(), G.regionSecondNames[r].toText());
    EXPECT_EQ(f->LblNuritubusiSiji->text(), QStringLiteral("あなたが選んだのは"));
    EXPECT_FALSE(f->CmdNuritubusiOK->isVisible());
    EXPECT_FALSE(f->ListNuritubusi->isVisible());
    next(f);
    EXPECT_EQ(f->LblNuritubusiSiji->text(), QStringLiteral("色の付いているのはどこ"));
    EXPECT_FALSE(f->Lblnuritubusi1->isVisible());
    EXPECT_TRUE(f->ListNuritubusi->isVisible());
    EXPECT_NE(asked(), r);

    // Answer until アルタ (with a second name) and ベルナ (without) have
    // both been asked: a double-click on the name alone submits "?" as the
    // second name, which is wrong for アルタ and right for ベルナ.
    std::set<int> seen;
    for (int guard = 0; G.drillDone == 0; ++guard) {
        ASSERT_LT(guard, 20);
        const int q = asked();
        ASSERT_TRUE(choose(f, f->ListNuritubusi, G.regionNames[q].toText()));
        EXPECT_EQ(f->LblNuritubusi2->text(), G.regionNames[q].toText());
        if (q == 5 && !seen.count(5)) {
            seen.insert(5);
            f->ListNuritubusi_DblClick();
            EXPECT_EQ(G.answerVerdict, 2) << "second name missing";
            next(f);
            continue;
        }
        if (q == 6) {
            EXPECT_EQ(f->LblNuritubusi7->text(), QStringLiteral("*"));
            f->ListNuritubusi_DblClick();
            EXPECT_EQ(G.drillDone == 1 || G.answerVerdict == 0, true);
            continue;
        }
        ASSERT_TRUE(choose(f, f->ListNuritubusi2, G.regionSecondNames[q].toText()));
        f->CmdNuritubusiOK_Click();
    }
    EXPECT_EQ(G.correctCount, 3);
    EXPECT_EQ(gradeRecords().size(), 1u);
}

TEST_F(DrillForm, AnswersAfterTheEndCountForNothingAndADrillWithNothingLeftToAskEnds)
{
    // Right answers after the last one, on the map and with "O.K.", change
    // neither the count nor the grade file.
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    for (int guard = 0; G.drillDone == 0 && guard < 10; ++guard)
        answer(f, true);
    ASSERT_EQ(G.drillDone, 1);
    const int sounds = int(wavesPlayed.size());
    answer(f, true);
    f->CmdNuritubusiOK_Click();
    EXPECT_EQ(G.correctCount, 3);
    EXPECT_EQ(int(wavesPlayed.size()), sounds);
    EXPECT_EQ(gradeRecords().size(), 1u);
    f->Timer2_Timer();
    Forms::find<FrmSyuuryou>()->Command4_Click();

    // A naming drill whose unsolved regions run out before its count is
    // reached (the regions marked solved behind its back): the right
    // answer ends the drill as the last one does, instead of searching for
    // a question that does not exist.
    f = startDrill(3);
    ASSERT_NE(f, nullptr);
    const int r = asked();
    for (int i = 5; i <= 7; ++i)
        if (i != r)
            G.regionSolved[size_t(i)] = 1;
    answer(f, true);
    EXPECT_EQ(G.correctCount, 1);
    EXPECT_EQ(G.drillDone, 1);
    EXPECT_EQ(G.finishing, 1);
    EXPECT_FALSE(f->sTimer1.isActive());
    EXPECT_EQ(gradeRecords().size(), 2u);

    // A count already past the question count (left over from another
    // drill) ends the drill at the next right answer.
    f->Timer2_Timer();
    Forms::find<FrmSyuuryou>()->Command4_Click();
    f = startDrill(3);
    ASSERT_NE(f, nullptr);
    G.correctCount = G.questionCount + 4;
    answer(f, true);
    EXPECT_EQ(G.drillDone, 1);
    EXPECT_EQ(gradeRecords().size(), 3u);
}

TEST_F(DrillForm, LearningStepShowsTheHoveredRegionAndReturnsWithoutRecord)
{
    G.questionCount = 7;   // left by an earlier drill
    MainFrm* f = startDrill(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sLabel9->text(), QStringLiteral("－"));
    EXPECT_EQ(f->sLabel11->text(), QStringLiteral("－"));
    EXPECT_EQ(f->sLabel12->text(), QStringLiteral("－"));
    EXPECT_EQ(G.timeLimit, 1800);
    EXPECT_EQ(f->LblNuritubusiSiji->text(), QStringLiteral("マウスを動かして覚えなさい"));
    EXPECT_TRUE(f->CmdNuritubusimodoru->isVisible());
    EXPECT_FALSE(f->ListNuritubusi->isVisible());

    hoverMap(f, 30, 45);
    EXPECT_EQ(f->LblNuritubusi2->text(), QStringLiteral("セロ"));
    EXPECT_EQ(f->LblNuritubusi7->text(), QStringLiteral("セロ山"));
    EXPECT_EQ(f->LblNuritubusi10->text(), QStringLiteral("地域1"));
    EXPECT_EQ(pixel(f, 30, 40), colorRef(kFillHighlight).rgb() & 0xFFFFFF);
    hoverMap(f, 40, 40);   // a black line: nothing changes
    EXPECT_EQ(f->LblNuritubusi2->text(), QStringLiteral("セロ"));
    hoverMap(f, 65, 30);   // two anchors: the later one
    EXPECT_EQ(f->LblNuritubusi2->text(), QStringLiteral("エンド北"));
    EXPECT_EQ(f->LblNuritubusi10->text(), QStringLiteral("地域2"));
    EXPECT_EQ(pixel(f, 30, 40), kC);
    hoverMap(f, 5, 5);     // the sea empties the labels
    EXPECT_TRUE(f->LblNuritubusi2->text().isEmpty());
    EXPECT_TRUE(f->LblNuritubusi10->text().isEmpty());
    clickMap(f, 30, 20);   // clicks judge nothing here
    EXPECT_EQ(G.answerVerdict, 0);

    // The scroll strips work in the learning step (the map is smaller
    // than the viewport, so they pin it to the edges).
    f->PicNuritubusiIdou_Click(1);
    EXPECT_EQ(f->mapPosition().x(), f->viewportWidth() - 80);

    f->CmdNuritubusimodoru_Click();
    EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
    EXPECT_TRUE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_TRUE(stepMenuShown());
    EXPECT_TRUE(gradeRecords().empty());
}
