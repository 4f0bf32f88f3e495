// The drill form at work: loading, setting up a drill, asking and judging,
// the clock and the finish.  Its controls are made in mainfrm_design.cpp.
#include "mainfrm.h"

#include "frmsyuuryou.h"
#include "questioncycle.h"
#include "foundation/basefrm.h"
#include "foundation/edition.h"
#include "foundation/gradefile.h"
#include "foundation/recordresult.h"
#include "foundation/sounds.h"
#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "platform/collation.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

namespace {
// A step counts as practice when its name contains 練; the range check keeps an out-of-range step
// from indexing stepNames. Practice steps get an 1800-second limit, skip the pass-time check at
// start, show dashes for play counts, and are never recorded.
bool isPracticeStep(int step)
{
    return step >= 0 && step <= kMaxStep && G.stepNames[step].contains(QStringLiteral("練"));
}

QString plain(double n) { return numberText(n); }
}

MainFrm::MainFrm() : Form(QString::fromUtf8(kName))
{
    buildDesign();
}

MainFrm::~MainFrm() = default;

void MainFrm::setLabelBackground(QLabel* l, quint32 bgr)
{
    setBackground(l, bgr);
}

void MainFrm::resizeEvent(QResizeEvent* e)
{
    // The header keeps its height and takes the full width, and sPicture2 covers the whole form.
    // The finish labels sit 80 pixels above and 10 below the middle, and the map panel fills what
    // remains below its top, never a negative height.
    sPicture1->resize(e->size().width(), sPicture1->height());
    sPicture2->resize(e->size());
    lblsss1->setGeometry(0, e->size().height() / 2 - 80, e->size().width(), 70);
    lblsss2->setGeometry(0, e->size().height() / 2 + 10, e->size().width(), 70);
    PicNuritubusiBase->resize(e->size().width(), std::max(0, e->size().height() - PicNuritubusiBase->y()));
}

int MainFrm::viewportWidth() const { return edition().viewportWidth; }
int MainFrm::viewportHeight() const { return edition().viewportHeight; }

// ---------------------------------------------------------------------------
// Load, activation, unload

void MainFrm::onLoad()
{
    // The random source is seeded at each load from the seconds since midnight.
    services().seedRandom(quint32(secondsSinceMidnight()));
    sPicture1->move(0, sPicture1->y());
    sPicture2->move(0, 0);
    // sTimer2 only refreshes the minutes-since-sign-in label.
    sTimer2.start();
}

void MainFrm::onUnload()
{
    // All three timers stop, so none of them fires into an unloaded form.
    sTimer1.stop();
    sTimer2.stop();
    Timer2.stop();
}

void MainFrm::onActivate()
{
    // The drill is set up once per load; the form may become active again
    // later (after a message box, say) without starting anew.
    if (setUp_)
        return;
    // The flag is set before any check, so a start that fails and goes back to the menu is not
    // tried again by a later activation.
    setUp_ = true;

    // The map picture, the emptied answer lists, the placement.
    ListNuritubusi->clear();
    ListNuritubusi2->clear();
    placeMapPanel();
    // The message names the same picture that placeMapPanel chose: the learning picture for step
    // 1, the drill picture otherwise.
    if (PicNuritubusiPic->map.pristine().isNull()) {
        cannotStart(QStringLiteral("地図の画像「%1」を読み込めません。")
                        .arg(G.currentStep == 1 ? edition().learnPicture : edition().drillPicture));
        return;
    }
    if (!readRegions())
        return;
    const QString problem = startProblem();
    if (!problem.isEmpty()) {
        cannotStart(problem);
        return;
    }
    // The order matters. 初期設定 sets the limit and the bar, レベル別設定 sets the mode's controls and
    // question count, スタート starts the clock, and only then is the first question shown. The form
    // can be unloaded while events are served, hence the guard.
    QPointer<MainFrm> self(this);
    初期設定();
    レベル別設定();
    スタート();
    if (self)
        問題作成表示();
}

void MainFrm::placeMapPanel()
{
    const Edition& e = edition();
    const int wv = e.viewportWidth, hv = e.viewportHeight;
    placeViewport(wv, hv);

    // The viewport's picture: the learning picture for step 1.
    QImage picture(G.currentStep == 1 ? e.learnPicture : e.drillPicture);
    // The picture goes in before placeMap, which needs the map's width and height.
    PicNuritubusiPic->map.setPicture(picture);
    // Where the map leaves the viewport uncovered (a placement that moves
    // it, a map smaller than the viewport), the sea goes on.
    setBackground(viewportClient, PicNuritubusiPic->map.edgeColour());
    // The panel goes under the header.
    PicNuritubusiBase->move(0, sPicture1->y() + sPicture1->height());
    PicNuritubusiBase->resize(width(), std::max(0, height() - PicNuritubusiBase->y()));
    // The working map shows the chosen picture.
    クリア();
    // Its place by the edition's rule.
    moveMap(placeMap(e, G.currentStep, G.stepCount, wv, hv, PicNuritubusiPic->map.width(),
                     PicNuritubusiPic->map.height()));
    PicNuritubusiBase->show();
}

void MainFrm::moveMap(QPointF pos)
{
    // mapPos_ keeps the fractional position and the widget gets its floor. Example: 12.7 places
    // the widget at 12, while the scroll functions go on from 12.7, so fractions are not lost step
    // by step.
    mapPos_ = pos;
    PicNuritubusiPic->move(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

bool MainFrm::readRegions()
{
    const QString path = QDir(services().programFolder).filePath(regionFileName());
    try {
        // A malformed region file becomes a message and a return to the menu instead of a drill.
        regions_ = readRegionFile(path);
    } catch (const DataFileError& e) {
        cannotStart(e.message());
        return false;
    }
    // Slots past the file's count are emptied. With 47 regions, slots 48 and up no longer hold
    // names from an earlier, larger file.
    for (int i = 1; i <= kMaxRegions; ++i) {
        const bool in = i <= regions_.count;
        G.regionNames[i] = in ? regions_.names[i] : Var();
        G.regionSecondNames[i] = in ? regions_.secondNames[i] : Var();
        G.regionX[i] = in ? regions_.x[i] : Var();
        G.regionY[i] = in ? regions_.y[i] : Var();
        G.regionExtra[i] = in ? regions_.extra[i] : Var();
    }
    G.regionCount = Var(regions_.count);
    QStringList names, seconds;
    answerListItems(regions_, G.currentStep, G.stepCount, names, seconds);
    sortJapanese(names);
    sortJapanese(seconds);
    // Blocking signals keeps the list handlers from firing while the items are added.
    const QSignalBlocker b1(ListNuritubusi), b2(ListNuritubusi2);
    ListNuritubusi->addItems(names);
    ListNuritubusi2->addItems(seconds);
    return true;
}

// Why the drill cannot run with the data it has, or empty.
QString MainFrm::startProblem() const
{
    const int step = G.currentStep;
    // The time limit is five times passTimeB, so a zero or negative lowest time leaves a
    // non-practice drill without a limit. The message points at line step + 1 of the standards
    // table.
    if (!isPracticeStep(step) && G.standards.passTimeB[step] <= 0) {
        const QString table = QDir::toNativeSeparators(standardsTablePath());
        return QStringLiteral("「%1」の最低タイムが%2秒なので、制限時間を決められません。\r\n"
                              "ファイル「%3」の%4行目を直してください。")
            .arg(G.stepNames[step]).arg(G.standards.passTimeB[step]).arg(table).arg(step + 1);
    }
    // The learning step asks no questions, so the regions need not supply any.
    if (stepMode(step) == StepMode::Learning)
        return QString();
    // drillFillProblem returns an empty text when the regions can supply this step's question
    // count.
    const QString missing = drillFillProblem(regions_, step, G.stepCount, questionCountFor(regions_, step, G.stepCount));
    if (missing.isEmpty())
        return QString();
    const QString path = QDir(services().programFolder).filePath(regionFileName());
    return QStringLiteral("ファイル「%1」では「%2」を出題できません。\r\n%3")
        .arg(QDir::toNativeSeparators(path), G.stepNames[step], missing);
}

// The drill does not start: the message, then back to the step menu, as
// when the learner leaves the learning step.  Nothing is recorded.
void MainFrm::cannotStart(const QString& message)
{
    msgBox(message + QStringLiteral("\r\nメニューに戻ります。先生に知らせてください。"),
           QStringLiteral("地図ドリル"), MsgExclamation);
    Forms::unload(QString::fromUtf8(BASEFRM::kName));
    leaveToStepMenu();
}

void MainFrm::leaveToStepMenu()
{
    // The form unloads itself before the step menu is shown.
    Forms::unload(this);
    Forms::show(FormName::seisekitime1);
}

// ---------------------------------------------------------------------------
// Set-up

void MainFrm::初期設定()
{
    // The step menu and the backdrop form close only now, after the start checks have passed. On a
    // failed start, cannotStart returns to the menu instead.
    Forms::unload(FormName::seisekitime1);
    Forms::unload(QString::fromUtf8(BASEFRM::kName));
    G.drillDone = 0;
    G.finishing = 0;
    G.answerVerdict = 0;
    const int step = G.currentStep;
    // Example: passTimeB 60 gives a limit of 300 seconds; a practice step always gets 1800.
    G.timeLimit = isPracticeStep(step) ? 1800 : 5 * G.standards.passTimeB[step];

    sLabel10->setText(QStringLiteral("0"));
    // The score bar.
    G.barScale = double(sShape5->width()) / G.timeLimit;
    for (QFrame* s : {sShape2, sShape3, sShape4})
        s->move(sShape5->pos());
    setBarWidth(sShape2, 0);
    setBarWidth(sShape3, G.standards.passTimeA[step] * G.barScale);
    setBarWidth(sShape4, G.standards.passTimeB[step] * G.barScale);

    sLabel2->setText(G.regionTitle);
    sLabel2->setFont(uiFont(G.regionTitle.size() < 10 ? 16.8 : 14));
    sLabel7->setText(G.currentLearnerName.trimmed());
    // A name as long as the roster's field gets a smaller font, not a cut.
    sLabel7->setFont(fittedToWidth(uiFont(16.8), sLabel7->text(), sLabel7->contentsRect().width()));
    sLabel8->setText(G.stepNames[step]);
    const float plays = G.todayPlays[stepLearnerIndex(step, G.currentLearner)];
    // The label shows the play this drill will be: today's plays of the step plus one.
    sLabel11->setText(plain(plays + 1));

    qint16 total = 0;
    // The total is today's plays over steps 1 to 15, rounded to a whole count at each addition.
    for (int s = 1; s <= 15; ++s)
        total = qint16(std::nearbyint(total + G.todayPlays[stepLearnerIndex(s, G.currentLearner)]));
    G.todayPlayTotal = total;

    sLabel14->setText(G.siteText);
    sLabel13->setText(QString::number(minutesSinceSignIn(secondsSinceMidnight(), G.learnerStartSeconds)));
    if (isPracticeStep(step)) {
        sLabel12->setText(QStringLiteral("－"));
        sLabel11->setText(QStringLiteral("－"));
    } else {
        sLabel12->setText(QString::number(G.todayPlayTotal + 1));
        sLabel11->setText(plain(plays + 1));
    }
}

void MainFrm::setBarWidth(QFrame* shape, double w)
{
    // The width is rounded to the nearest pixel and floored at 0, and the height follows the full
    // bar.
    shape->resize(std::max(0, int(std::lround(w))), sShape5->height());
}

void MainFrm::レベル別設定()
{
    // Each region starts unsolved for this drill.
    for (int i = 1; i <= regions_.count; ++i)
        G.regionSolved[i] = 0;
    const int step = G.currentStep;
    switch (stepMode(step)) {
    case StepMode::Learning:
        LblNuritubusi10->show();
        LblNuritubusiSiji->setText(QStringLiteral("マウスを動かして覚えなさい"));
        LblNuritubusiSiji->show();
        ListNuritubusi->hide();
        ListNuritubusi2->hide();
        CmdNuritubusimodoru->show();
        // No questions in the learning step: the count box shows a dash
        // rather than the count of an earlier drill.
        sLabel9->setText(QStringLiteral("－"));
        // Learning returns before sLabel9 is set, which keeps the dash.
        return;
    case StepMode::Click: {
        G.questionCount = qint16(questionCountFor(regions_, step, G.stepCount));
        // In click mode, LblNuritubusi7 sits right above the confirm button, LblNuritubusi2 above
        // that, and LblNuritubusi6 at the button's top.
        const int buttonTop = CmdNuritubusikakunin->y();
        LblNuritubusi7->move(LblNuritubusi7->x(), buttonTop - LblNuritubusi7->height());
        LblNuritubusi2->move(LblNuritubusi2->x(), LblNuritubusi7->y() - LblNuritubusi2->height());
        LblNuritubusi6->move(LblNuritubusi6->x(), buttonTop);
        LblNuritubusi6->show();
        LblNuritubusi2->show();
        setLabelBackground(LblNuritubusi4, kFillClicked);
        setLabelBackground(Lblnuritubusi9, kFillClicked);
        break;
    }
    case StepMode::Naming:
        LblNuritubusiSiji->setText(QStringLiteral("色の付いているのはどこ"));
        LblNuritubusiSiji->show();
        G.questionCount = qint16(questionCountFor(regions_, step, G.stepCount));
        // In naming mode each question moves the map itself (出題 centres it), and the scroll boxes
        // stay disabled.
        for (ClickBox* b : PicNuritubusiIdou)
            b->setEnabled(false);
        for (ClickBox* b : PicNuritubusiIdou2)
            b->setEnabled(false);
        ListNuritubusi->show();
        ListNuritubusi->setEnabled(true);
        ListNuritubusi2->show();
        ListNuritubusi2->setEnabled(true);
        CmdNuritubusiOK->show();
        break;
    }
    sLabel9->setText(QString::number(G.questionCount));
}

void MainFrm::スタート()
{
    // The start time is seconds since midnight of the drill's day. Penalties later subtract from
    // G.drillStartTime, not from the clock.
    G.drillStartTime = clock_.start();
    sTimer1.start();
}

// ---------------------------------------------------------------------------
// Questions

void MainFrm::問題作成表示()
{
    // No question is made after a timeout or finish, or while an answer is being judged. 判定後処理
    // clears judging before it calls here.
    if (G.timedOut == 1 || G.drillDone == 1 || G.judging == 1)
        return;
    switch (stepMode(G.currentStep)) {
    case StepMode::Click:
        出題();
        CmdNuritubusiOK->hide();
        break;
    case StepMode::Naming:
        CmdNuritubusiOK->show();
        CmdNuritubusiOK->setEnabled(true);
        ListNuritubusi->show();
        ListNuritubusi->setEnabled(true);
        ListNuritubusi2->show();
        ListNuritubusi2->setEnabled(true);
        LblNuritubusi2->setText(QStringLiteral("?"));
        LblNuritubusi7->setText(QString());
        出題();
        break;
    case StepMode::Learning:
        break;
    }
}

void MainFrm::出題()
{
    const int step = G.currentStep;
    if (stepMode(step) == StepMode::Learning)
        return;
    // chooseQuestion returns 0 when no unsolved region is left to ask.
    const int r = chooseQuestion(regions_, step, G.stepCount, G.regionSolved, G.correctCount, G.questionCount,
                                 previousRegion_, [] { return rnd(); });
    if (r == 0) {
        // Nothing is left to ask: every question has its correct answer.
        // The drill ends as after the last correct answer instead of
        // searching for a question that does not exist.
        if (!answersClosed())
            finishAnswered();
        return;
    }
    G.currentRegion = Var(r);
    previousRegion_ = Var(r);

    const bool hasSecond = regions_.hasSecondName(r);
    LblNuritubusi7->setText(hasSecond ? QStringLiteral("?") : QStringLiteral("*"));
    ListNuritubusi2->setEnabled(hasSecond);
    if (stepMode(step) == StepMode::Click) {
        const double u = rnd();
        // A region with a second name is asked by its first name when u < 0.5, otherwise by its
        // second name. Without a second name it is always asked by the first.
        if (!hasSecond || int(2 * u) == 0) {
            LblNuritubusi2->setText(regions_.names[r].toText());
            LblNuritubusi7->setText(QStringLiteral("?"));
        } else {
            LblNuritubusi2->setText(QStringLiteral("?"));
            LblNuritubusi7->setText(regions_.secondNames[r].toText());
        }
        クリア();
    } else {
        // The right names go into hidden labels, which 判定後処理 shows after a wrong answer.
        Lblnuritubusi1->setText(regions_.names[r].toText());
        LblNuritubusi8->setText(regions_.secondNames[r].toText());
        クリア();
        const double x = regions_.x[r].toDouble(), y = regions_.y[r].toDouble();
        const Edition& e = edition();
        moveMap(centreOn(x, y, e.viewportWidth, e.viewportHeight, PicNuritubusiPic->map.width(),
                         PicNuritubusiPic->map.height()));
        // The map is centred on the region's point, and that region is filled with the highlight
        // colour.
        PicNuritubusiPic->map.fill(x, y, kFillHighlight);
        PicNuritubusiPic->refresh();
    }
    // The map was disabled by a click answer; each new question enables it again.
    PicNuritubusiPic->setEnabled(true);
}

void MainFrm::クリア()
{
    PicNuritubusiPic->map.clear();
    PicNuritubusiPic->refresh();
}

// ---------------------------------------------------------------------------
// Answers

void MainFrm::PicNuritubusiPic_MouseDown(int x, int y)
{
    // Clicks are ignored while a wrong answer is on review, outside click mode, and once the drill
    // has ended.
    if (G.reviewingAnswer == 1 || stepMode(G.currentStep) != StepMode::Click || answersClosed())
        return;
    DrillMap& map = PicNuritubusiPic->map;
    const qint64 c = map.colourAt(x, y);
    // Colour 0 or a background colour means no region was hit. The click is dropped and the map
    // stays enabled.
    if (c == 0 || map.isBackgroundColour(regions_, c))
        return;
    PicNuritubusiPic->setEnabled(false);
    const int asked = int(G.currentRegion.toDouble());
    LblNuritubusi2->setText(regions_.names[asked].toText());
    LblNuritubusi7->setText(regions_.secondNames[asked].toText());
    // judgeClick may paint the map, hence the refresh that follows.
    const ClickJudgement j = judgeClick(map, regions_, asked, x, y);
    PicNuritubusiPic->refresh();
    LblNuritubusi4->setText(j.clickedName);
    Lblnuritubusi9->setText(j.clickedSecondName);
    G.answerVerdict = qint16(j.verdict);
    QPointer<MainFrm> self(this);
    // While judging is 1, sTimer1_Timer does not time the drill out, so a judgement is never cut
    // off mid-way. It is cleared here even when 判定後処理 returns early.
    G.judging = 1;
    判定後処理();
    G.judging = 0;
}

void MainFrm::PicNuritubusiPic_MouseMove(int x, int y)
{
    // Hover names appear only on step 1, the learning picture.
    if (G.currentStep != 1)
        return;
    const HoverDisplay h = hoverAt(PicNuritubusiPic->map, regions_, x, y);
    switch (h.action) {
    case HoverDisplay::Nothing:
        return;
    case HoverDisplay::EmptyLabels:
        LblNuritubusi2->clear();
        LblNuritubusi7->clear();
        LblNuritubusi10->clear();
        return;
    case HoverDisplay::Show:
        PicNuritubusiPic->refresh();
        LblNuritubusi2->setText(h.name);
        LblNuritubusi7->setText(h.secondName);
        LblNuritubusi10->setText(h.groupText);
        return;
    }
}

void MainFrm::PicNuritubusiIdou_Click(int index)
{
    const Edition& e = edition();
    moveMap(scrollStrip(index, mapPos_, e.viewportWidth, e.viewportHeight, PicNuritubusiPic->map.width(),
                        PicNuritubusiPic->map.height()));
}

void MainFrm::PicNuritubusiIdou2_Click(int index)
{
    const Edition& e = edition();
    moveMap(scrollCorner(index, mapPos_, e.viewportWidth, e.viewportHeight, PicNuritubusiPic->map.width(),
                         PicNuritubusiPic->map.height()));
}

void MainFrm::ListNuritubusi_Click() { chooseName(ListNuritubusi, LblNuritubusi2); }
void MainFrm::ListNuritubusi2_Click() { chooseName(ListNuritubusi2, LblNuritubusi7); }
void MainFrm::ListNuritubusi_DblClick() { submitName(ListNuritubusi, LblNuritubusi2); }
void MainFrm::ListNuritubusi2_DblClick() { submitName(ListNuritubusi2, LblNuritubusi7); }

// A name chosen in one of the lists goes into its slot.
void MainFrm::chooseName(QListWidget* list, QLabel* slot)
{
    QListWidgetItem* it = list->currentItem();
    // Only a current item that is also selected is taken.
    if (it && it->isSelected()) {
        slot->setText(it->text().trimmed());
        yieldToEvents();
    }
}

// A double-click puts the name into its slot and answers with it.
void MainFrm::submitName(QListWidget* list, QLabel* slot)
{
    QListWidgetItem* it = list->currentItem();
    // A double-click without an item, or after the drill has ended, does nothing.
    if (!it || answersClosed())
        return;
    ListNuritubusi->hide();
    ListNuritubusi2->hide();
    slot->setText(it->text().trimmed());
    // The double-click answers through the same path as the OK button.
    CmdNuritubusiOK_Click();
}

void MainFrm::CmdNuritubusiOK_Click()
{
    // An answer that comes after the drill has ended counts for nothing.
    if (answersClosed())
        return;
    QPointer<MainFrm> self(this);
    ListNuritubusi->hide();
    ListNuritubusi2->hide();
    yieldToEvents();
    // The form may be unloaded while the hidden lists repaint, so nothing is judged after that.
    if (!self)
        return;
    // 判定 clears judging only on timeout or finish. 判定後処理 clears it after a wrong answer and after
    // a correct one that is not the last.
    G.judging = 1;
    判定();
    判定後処理();
    if (self)
        yieldToEvents();
}

void MainFrm::判定()
{
    if (G.timedOut == 1 || G.drillDone == 1) {
        G.judging = 0;
        return;
    }
    const int r = int(G.currentRegion.toDouble());
    // Both slots must match the region's two names exactly as text.
    const bool right = LblNuritubusi2->text() == regions_.names[r].toText()
        && LblNuritubusi7->text() == regions_.secondNames[r].toText();
    G.answerVerdict = right ? 1 : 2;
}

void MainFrm::判定後処理()
{
    if (answersClosed())
        return;
    QPointer<MainFrm> self(this);
    const StepMode mode = stepMode(G.currentStep);
    // Any verdict other than 1 counts as wrong: 2 from 判定, or whatever judgeClick gave.
    if (G.answerVerdict != 1) {
        G.reviewingAnswer = 1;
        CmdNuritubusiOK->hide();
        setLabelBackground(LblNuritubusi2, kFillAsked);
        setLabelBackground(LblNuritubusi7, kFillAsked);
        if (mode == StepMode::Click) {
            LblNuritubusi4->show();
            Lblnuritubusi9->show();
        } else if (mode == StepMode::Naming) {
            Lblnuritubusi1->show();
            LblNuritubusi8->show();
            LblNuritubusi3->show();
            setLabelBackground(LblNuritubusi2, kFillCorrect);
            setLabelBackground(LblNuritubusi7, kFillCorrect);
            LblNuritubusiSiji->setText(QStringLiteral("あなたが選んだのは"));
        }
        // The ten-second penalty: the clock jumps ahead at the next tick.
        G.drillStartTime -= 10;
        CmdNuritubusikakunin->show();
        yieldToEvents();
        if (!self)
            return;
        PlayWrongSound();
        // Judging ends, but the next question waits for CmdNuritubusikakunin_Click to end the
        // review.
        G.judging = 0;
        return;
    }
    G.answerVerdict = 0;
    CmdNuritubusiOK->setEnabled(false);
    yieldToEvents();
    if (!self)
        return;
    PlayCorrectSound();
    yieldToEvents();
    if (!self)
        return;
    G.correctCount += 1;
    G.regionSolved[int(G.currentRegion.toDouble())] = 1;
    // sLabel9 counts down what remains. With 20 questions and 5 correct it shows 15.
    sLabel9->setText(QString::number(G.questionCount - G.correctCount));
    // The last correct answer ends the drill.
    if (G.correctCount >= G.questionCount) {
        finishAnswered();
        return;
    }
    G.judging = 0;
    問題作成表示();
}

bool MainFrm::answersClosed() const
{
    // Any one of the three flags closes answering, whether from a timeout, the last answer, or a
    // finish in progress.
    return G.timedOut == 1 || G.drillDone == 1 || G.finishing == 1;
}

void MainFrm::finishAnswered()
{
    // The clock stops before 終了, so no tick can time out the finished drill.
    sTimer1.stop();
    G.drillDone = 1;
    終了();
}

void MainFrm::CmdNuritubusikakunin_Click()
{
    CmdNuritubusikakunin->hide();
    // The review ends: the slots turn green, the shown answers hide, and asking resumes.
    setLabelBackground(LblNuritubusi2, kAnswerGreen);
    setLabelBackground(LblNuritubusi7, kAnswerGreen);
    if (stepMode(G.currentStep) == StepMode::Click) {
        LblNuritubusi4->hide();
        Lblnuritubusi9->hide();
    } else {
        Lblnuritubusi1->hide();
        LblNuritubusi8->hide();
        LblNuritubusi3->hide();
        CmdNuritubusiOK->show();
        LblNuritubusiSiji->setText(QStringLiteral("色の付いているのはどこ"));
    }
    G.reviewingAnswer = 0;
    問題作成表示();
}

void MainFrm::CmdNuritubusimodoru_Click()
{
    QPointer<MainFrm> self(this);
    lblsss1->hide();
    lblsss2->hide();
    // The cover goes up before the backdrop and the step menu appear.
    sPicture2->raise();
    sPicture2->show();
    yieldToEvents();
    if (!self)
        return;
    Forms::show<BASEFRM>();
    leaveToStepMenu();
}

// ---------------------------------------------------------------------------
// Clock and finish

void MainFrm::sTimer1_Timer()
{
    QPointer<MainFrm> self(this);
    const int step = G.currentStep;
    // Rounding halves to even: 41.5 gives 42 and 42.5 gives 42. Penalties are included through the
    // shifted start time.
    G.elapsedSeconds = elapsedWholeSeconds(clock_.read(), G.drillStartTime);
    const int e = G.elapsedSeconds;

    // The "Pass" row empties in the last ten seconds before the pass time.
    for (int i = 0; i <= lastPassBoxToHide(e, G.standards.passTimeA[step]); ++i)
        sPicture3[30 + i]->hide();
    // The lowest pass time hides one box (30..39) per second in its last ten seconds before it.
    const int lowest = lowestPassBoxToHide(e, G.standards.passTimeB[step]);
    if (lowest >= 0)
        sPicture3[lowest]->hide();

    sLabel10->setText(QString::number(e));
    if (e < G.timeLimit)
        setBarWidth(sShape2, e * G.barScale);
    yieldToEvents();
    if (!self)
        return;
    if (e < G.timeLimit) {
        setBarWidth(sShape2, e * G.barScale);
        return;
    }
    // At or past the limit the bar is shown full.
    setBarWidth(sShape2, sShape5->width());
    // The timeout waits while an answer is being judged. sTimer1 keeps running, so the next tick
    // tries again.
    if (G.finishing == 0 && G.drillDone == 0 && G.judging == 0) {
        G.timedOut = 1;
        sTimer1.stop();
        終了();
    }
    if (self)
        yieldToEvents();
}

void MainFrm::sTimer2_Timer()
{
    sLabel13->setText(QString::number(minutesSinceSignIn(secondsSinceMidnight(), G.learnerStartSeconds)));
}

void MainFrm::終了()
{
    // Only the first call finishes the drill; a timeout racing the last answer cannot finish it
    // twice.
    if (G.finishing == 1)
        return;
    QPointer<MainFrm> self(this);
    G.finishing = 1;
    // One of the two labels shows: timed out, or finished.
    lblsss2->setVisible(G.timedOut == 1);
    lblsss1->setVisible(G.timedOut != 1);
    sPicture2->raise();
    sPicture2->show();
    yieldToEvents();
    if (!self)
        return;

    const int step = G.currentStep;
    // Practice leaves for the menu at once, with no record and no result screen.
    if (isPracticeStep(step)) {
        Forms::show<BASEFRM>();
        yieldToEvents();
        if (self)
            leaveToStepMenu();
        return;
    }
    G.resultTime = G.elapsedSeconds;
    // A clock set back during the drill can leave a negative time: it would
    // score the most points of all and become everyone's best, so it is not
    // recorded.
    if (G.stepEnabled[step] == 1 && G.resultTime >= 0)
        RecordResult(qint16(step));
    sTimer1.stop();
    // Timer2 brings the result screen in a later tick.
    Timer2.start();
}

void MainFrm::Timer2_Timer()
{
    QPointer<MainFrm> self(this);
    // Stopping at once makes Timer2 fire only once. The backdrop is shown before this form unloads
    // and the result screen opens; FrmSyuuryou unloads that backdrop when its activation ends.
    Timer2.stop();
    Forms::show<BASEFRM>();
    yieldToEvents();
    if (!self)
        return;
    Forms::unload(this);
    Forms::show<FrmSyuuryou>();
}
