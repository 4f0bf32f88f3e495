// A drill of every step kind on each edition's real map, from the step menu
// to the result screen and back, with the grade file checked record by
// record.
#include "drillharness.h"

#include <QLabel>

class RealMapDrill : public DrillTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        useRealMap(GetParam());
        G.siteCode = Var(QStringLiteral("12345"));
    }

    // From the drill's finish through the result screen back to the menu.
    void throughResultScreen(MainFrm* f)
    {
        f->Timer2_Timer();
        auto* r = Forms::find<FrmSyuuryou>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Label18->text(), QStringLiteral("今の成績：%1秒").arg(G.resultTime));
        r->Timer1_Timer();
        r->Command4_Click();
        EXPECT_TRUE(stepMenuShown());
        EXPECT_FALSE(Forms::isLoaded(FormName::FrmSyuuryou));
    }

    // Answers the first question wrong after `before` seconds, then every
    // question right; the last tick comes `after` seconds later, just
    // before the last answer.  Returns the elapsed seconds recorded.
    int playWithOneMistake(MainFrm* f, int before, int after)
    {
        tick(f, before);
        answer(f, false);
        EXPECT_EQ(G.answerVerdict, 2);
        next(f);
        for (int guard = 0; G.drillDone == 0 && guard < 40; ++guard) {
            if (G.correctCount == G.questionCount - 1)
                tick(f, after);
            answer(f, true);
            EXPECT_NE(G.answerVerdict, 2) << "right answer judged wrong";
        }
        EXPECT_EQ(G.drillDone, 1);
        return before + after + 10;
    }
};

TEST_P(RealMapDrill, EveryStepKindRunsAndRecordsExactlyWhatItShould)
{
    const int steps = G.stepCount;
    const Edition& e = edition();

    // The learning step: the learning picture, every region named under
    // the pointer, back to the menu without a record.
    MainFrm* f = startDrill(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PicNuritubusiPic->map.pristine(), QImage(e.learnPicture).convertToFormat(QImage::Format_RGB32));
    const RegionTable& t = f->regions();
    for (int i = 5; i <= t.count; ++i) {
        const QPointF a = anchor(f, i);
        hoverMap(f, a.x(), a.y());
        EXPECT_EQ(f->LblNuritubusi2->text(), t.names[i].toText());
        EXPECT_EQ(f->LblNuritubusi7->text(), t.secondNames[i].toText());
        EXPECT_EQ(f->LblNuritubusi10->text(), QStringLiteral("地域%1").arg(t.group[i]));
    }
    f->CmdNuritubusimodoru_Click();
    EXPECT_TRUE(stepMenuShown());
    EXPECT_TRUE(gradeRecords().empty());

    // A click step, one wrong click and the rest right.
    f = startDrill(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PicNuritubusiPic->map.pristine(), QImage(e.drillPicture).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(G.questionCount, steps == 3 ? 10 : std::min(10, f->groupRegionCount(1)));
    const int clickResult = playWithOneMistake(f, 8, 7);
    throughResultScreen(f);

    // A naming step, one wrong name and the rest right.
    f = startDrill(3);
    ASSERT_NE(f, nullptr);
    const int namingResult = playWithOneMistake(f, 5, 9);
    throughResultScreen(f);

    // The last step runs out of time.
    f = startDrill(steps);
    ASSERT_NE(f, nullptr);
    answer(f, true);
    tick(f, G.timeLimit);
    EXPECT_EQ(G.timedOut, 1);
    const int limit = G.timeLimit;
    throughResultScreen(f);

    const std::vector<GradeRecord> records = gradeRecords();
    ASSERT_EQ(records.size(), 3u);
    struct Expected { int step, result; };
    const Expected expected[] = {{2, clickResult}, {3, namingResult}, {steps, limit}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].step, expected[i].step) << i;
        EXPECT_EQ(records[i].result, expected[i].result) << i;
        EXPECT_EQ(records[i].learner, kLearner);
        EXPECT_EQ(QByteArray(records[i].siteTag.data(), 5), QByteArray("12345"));
        EXPECT_EQ(records[i].date, double(QDate(1899, 12, 30).daysTo(clock.date())));
    }
}

TEST_P(RealMapDrill, NamingStepsCentreTheAskedRegion)
{
    const Edition& e = edition();
    MainFrm* f = startDrill(G.stepCount);
    ASSERT_NE(f, nullptr);
    const int wm = f->PicNuritubusiPic->map.width(), hm = f->PicNuritubusiPic->map.height();
    for (int q = 0; q < 5; ++q) {
        const QPointF a = anchor(f, asked());
        EXPECT_EQ(f->mapPosition(), centreOn(a.x(), a.y(), e.viewportWidth, e.viewportHeight, wm, hm));
        // The asked region shows red, and only its area.
        EXPECT_EQ(f->PicNuritubusiPic->map.colourAt(a.x(), a.y()), qint64(kFillHighlight));
        answer(f, true);
    }
    if (wm < e.viewportWidth) {
        EXPECT_EQ(f->mapPosition().x(), 0);
    }
}

TEST_P(RealMapDrill, TheViewportShowsTheMapOrItsSeaAtEveryStep)
{
    // Some placements leave part of the viewport uncovered (Sembrin's steps
    // 6 and 7 sit 80 pixels to the left, a map may be smaller than its
    // viewport): that part shows the sea, never a white band.
    for (int step = 1; step <= G.stepCount; ++step) {
        SCOPED_TRACE(step);
        MainFrm* f = startDrill(step);
        ASSERT_NE(f, nullptr);
        const QRgb sea = colorRef(quint32(f->PicNuritubusiPic->map.colourAtAnchor(f->regions(), 1))).rgb();
        const QImage shot = f->viewportClient->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect map = f->PicNuritubusiPic->geometry();
        int uncovered = 0, notSea = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!map.contains(x, y)) {
                    ++uncovered;
                    notSea += shot.pixel(x, y) != sea;
                }
        EXPECT_EQ(notSea, 0) << uncovered << " pixels uncovered at " << map.x() << "," << map.y();
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(AllEditions, RealMapDrill,
                         ::testing::Values(QStringLiteral("Talvora"), QStringLiteral("Sembrin"),
                                           QStringLiteral("Quellan"), QStringLiteral("Dravik")),
                         TextParamName());
