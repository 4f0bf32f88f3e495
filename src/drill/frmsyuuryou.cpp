#include "frmsyuuryou.h"

#include "foundation/basefrm.h"
#include "foundation/points.h"
#include "foundation/sounds.h"
#include "foundation/startdrill.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

namespace {
QLabel* makeLabel(QWidget* parent, const QString& name, QRect geo, double pt, bool bordered = true,
                  Qt::Alignment align = Qt::AlignCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    l->setFont(uiFont(pt));
    l->setAlignment(align);
    if (bordered)
        l->setFrameShape(QFrame::Box);
    return l;
}

QPixmap backdropPicture()
{
    QPixmap pm(1024, 768);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 768);
    g.setColorAt(0, QColor(0x00, 0xC0, 0xC0));
    g.setColorAt(1, QColor(0x00, 0x80, 0xA0));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < 1024; x += 64)
        p.drawLine(x, 0, x, 768);
    for (int y = 0; y < 768; y += 64)
        p.drawLine(0, y, 1024, y);
    return pm;
}

// The step is cleared when the recent window holds its target points and
// plays.
bool stepCleared(int step, int learner)
{
    const int k = stepLearnerIndex(step, learner);
    return G.recentPoints[k] >= G.standards.targetPoints[step] && G.recentPlays[k] >= G.standards.targetPlays[step];
}

bool anyStepWithoutPlayTarget()
{
    for (int s = 1; s <= kMaxStep; ++s)
        if (G.standards.targetPlays[s] == 9999)
            return true;
    return false;
}
}

QString resultPointsLine(qint32 t, qint32 p, float rate)
{
    const qint32 base = pointsRule(t, p, PointsForm::ResultScreen);
    const qint32 points = ratedPoints(base, rate);
    // The multiplier in its shortest form as a single-precision number:
    // 1.5 reads 1.5, 1 reads 1, 0.7 reads 0.7.
    return QStringLiteral("獲得ポイント：%1点×%2→%3点").arg(base).arg(QString::number(rate, 'g', 7)).arg(points);
}

FrmSyuuryou::FrmSyuuryou() : Form(QString::fromUtf8(kName))
{
    setBackground(this, 0x00C0C000);
    resize(1024, 768);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(backdropPicture());

    Label15 = makeLabel(this, QStringLiteral("Label15"), QRect(112, 16, 800, 80), 48);
    setBackground(Label15, 0x00C0E0FF);
    Label14 = makeLabel(this, QStringLiteral("Label14"), QRect(662, 98, 250, 26), 11, false, Qt::AlignRight | Qt::AlignVCenter);
    Label16 = makeLabel(this, QStringLiteral("Label16"), QRect(112, 126, 800, 64), 36);
    setBackground(Label16, 0x00C0FFFF);
    Label13 = makeLabel(this, QStringLiteral("Label13"), QRect(612, 192, 300, 26), 11, false, Qt::AlignRight | Qt::AlignVCenter);
    Label17 = makeLabel(this, QStringLiteral("Label17"), QRect(112, 220, 800, 80), 48);
    setBackground(Label17, 0x00C0FFC0);
    Label18 = makeLabel(this, QStringLiteral("Label18"), QRect(112, 312, 800, 64), 36);
    setBackground(Label18, 0x00FFFFFF);
    Label19 = makeLabel(this, QStringLiteral("Label19"), QRect(32, 388, 960, 64), 36);
    setBackground(Label19, 0x00FFFFFF);
    Label20 = makeLabel(this, QStringLiteral("Label20"), QRect(162, 464, 700, 56), 27.75);
    setBackground(Label20, 0x00FFFFFF);
    Label20->hide();
    Label2 = makeLabel(this, QStringLiteral("Label2"), QRect(212, 530, 600, 50), 24);
    setBackground(Label2, 0x0000C000);
    Label2->setText(QStringLiteral("このレベルクリア"));
    Label2->hide();
    for (QLabel* l : {Label14, Label13}) {
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }

    Command4 = new QPushButton(QStringLiteral("メニューへ"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(212, 610, 280, 64);
    Command5 = new QPushButton(QStringLiteral("もう一度"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(532, 610, 280, 64);
    for (QPushButton* b : {Command4, Command5}) {
        b->setFont(resized(b->font(), 24, true));
        b->hide();
    }
    connect(Command4, &QPushButton::clicked, this, &FrmSyuuryou::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FrmSyuuryou::Command5_Click);

    // The goal banner lies over the row of the two buttons.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(162, 596, 700, 92);
    setBackground(Picture1, 0x0000FFFF);
    Label1 = makeLabel(Picture1, QStringLiteral("Label1"), QRect(8, 8, 684, 76), 28);
    Label1->setText(QStringLiteral("目標レベルクリア。おめでとう！"));
    setForeground(Label1, 0x000000FF);
    Picture1->hide();

    Timer1.setInterval(500);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &FrmSyuuryou::Timer1_Timer);
}

void FrmSyuuryou::resizeEvent(QResizeEvent* e)
{
    Image1->setGeometry(0, 0, e->size().width(), e->size().height());
}

void FrmSyuuryou::onLoad()
{
    Image1->move(0, 0);
    Image1->resize(1024, 768);
    Image1->lower();
}

void FrmSyuuryou::onActivate()
{
    if (activated_)
        return;
    activated_ = true;
    QPointer<FrmSyuuryou> self(this);
    const int step = G.currentStep;
    const int learner = G.currentLearner;
    const int k = stepLearnerIndex(step, learner);
    const bool qualifying = step == int(G.qualifyingStep.toDouble());

    // The statistics, now with this drill's record.
    Main1::CountPlays();
    const bool cleared = stepCleared(step, learner);
    // A cleared step says so.  The goal banner (the qualifying step
    // cleared) stays hidden while any step has no play target.
    if (cleared) {
        Label2->show();
        if (qualifying && !anyStepWithoutPlayTarget()) {
            Picture1->raise();
            Picture1->show();
        }
    }
    yieldToEvents();
    if (!self)
        return;
    // The buttons come half a second from here (Timer1_Timer).
    Timer1.start();
    // The result: points, time, the names, and today's plays of the step
    // and of all steps, this drill included.
    Label19->setText(resultPointsLine(G.resultTime, G.standards.passTimeA[step], G.standards.pointRate[step]));
    Label18->setText(QStringLiteral("今の成績：%1秒").arg(G.resultTime));
    Label17->setText(G.currentLearnerName.trimmed());
    // A name as long as the roster's field gets a smaller font, not a cut.
    Label17->setFont(fittedToWidth(uiFont(48), Label17->text(), Label17->contentsRect().width()));
    Label15->setText(G.regionTitle);
    Label16->setText(G.stepNames[step]);
    Label13->setText(QStringLiteral(" (このレベル　%1回目)").arg(numberText(G.todayPlays[k])));
    qint16 total = 0;
    for (int s = 1; s <= kMaxStep; ++s)
        total = qint16(std::nearbyint(total + G.todayPlays[stepLearnerIndex(s, learner)]));
    G.todayPlayTotal = total;
    Label14->setText(QStringLiteral("（%1回目)").arg(G.todayPlayTotal));
    yieldToEvents();
    if (!self)
        return;

    // Banner and sound, first match wins.
    if (G.timedOut == 1) {
        Label20->setText(QStringLiteral("時間切れ"));
        Label20->show();
    } else if (G.newStepBest == 1) {
        Label20->setText(QStringLiteral("！！！最高新記録！！！"));
        Label20->show();
        yieldToEvents();
        Main1::PlayBestSound();
        yieldToEvents();
    } else if (G.newPersonalBest == 1) {
        Label20->setText(QStringLiteral("新記録おめでとう"));
        Label20->show();
        yieldToEvents();
        Main1::PlayPersonalBestSound();
        yieldToEvents();
    } else if (G.resultTime <= G.standards.passTimeB[step]) {
        Main1::PlayFailSound();
    }
    if (!self)
        return;
    // The pass sound greets the qualifying step cleared for the first time;
    // a step cleared before loses the goal banner instead.
    if (cleared && qualifying) {
        if (G.stepClearedBefore == 0)
            Main1::PlayPassSound();
        else
            Picture1->hide();
    }
    // The buttons may come now, right after the last sound.
    soundsOver_ = true;
    if (revealDue_)
        Timer1.start(0);
    // The record flags are used up; the backdrop behind the screen goes.
    G.newPersonalBest = 0;
    G.newStepBest = 0;
    yieldToEvents();
    if (!self)
        return;
    Forms::unload(QString::fromUtf8(BASEFRM::kName));
}

void FrmSyuuryou::Timer1_Timer()
{
    // The result sounds play to their end before the screen goes on: a
    // reveal that falls due before the activation has played its last sound
    // comes right after that sound.  So the goal banner stays for the
    // sounds, and no button shows while a second sound has still to play
    // (it would not answer until that sound had ended).
    if (!soundsOver_) {
        Timer1.stop();
        revealDue_ = true;
        return;
    }
    QPointer<FrmSyuuryou> self(this);
    Picture1->hide();
    Command4->show();
    yieldToEvents();
    if (!self)
        return;
    Command4->setFocus();
    Timer1.stop();

    const int step = G.currentStep;
    const int learner = G.currentLearner;
    const int k = stepLearnerIndex(step, learner);
    const double playLimit = G.standards.overdoPlayLimit[step].toDouble();
    const double pointLimit = G.standards.overdoPointLimit[step].toDouble();
    const bool overdone = (playLimit != 0 && G.overdoPlays[k] >= playLimit)
        || (pointLimit != 0 && G.overdoPoints[k] >= pointLimit);
    if (overdone && stepCleared(step, learner)) {
        if (step == int(G.qualifyingStep.toDouble())) {
            Label2->clear();
            Label2->hide();
        } else if (G.qualifyingStepCleared.toDouble() == 0) {
            Label2->setText(QStringLiteral("次のレベルへ進みましょう"));
            Label2->show();
            return;
        }
    }
    Command5->show();
}

void FrmSyuuryou::Command4_Click()
{
    Command4->setEnabled(false);
    Forms::show(FormName::seisekitime1);
    Forms::unload(this);
    yieldToEvents();
}

void FrmSyuuryou::Command5_Click()
{
    Command4->setEnabled(false);
    Forms::show<BASEFRM>();
    Forms::unload(this);
    yieldToEvents();
    Main1::StartDrill();
}
