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
constexpr quint32 kFormColour = 0x00C0C000;
constexpr quint32 kHeaderColour = 0x00FFC0C0;
constexpr quint32 kPanelColour = 0x0080FF80;
constexpr quint32 kStripColour = 0x00C0FFC0;
constexpr quint32 kAnswerGreen = 0x0000C000;

constexpr int kHeaderHeight = 112;
// The viewport's place in the map panel, and the strips around it.
constexpr int kViewportLeft = 24;
constexpr int kViewportTop = 24;
constexpr int kStrip = 18;
constexpr int kViewportBorder = 2;
// The answer column at the right of the map.
constexpr int kAnswerLeft = 660;
constexpr int kAnswerWidth = 340;
constexpr int kSlotHeight = 40;
constexpr int kNextButtonTop = 520;

bool isPracticeStep(int step)
{
    return step >= 0 && step <= kMaxStep && G.stepNames[step].contains(QStringLiteral("練"));
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geo, double pt,
                  Qt::Alignment align = Qt::AlignCenter)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(geo);
    l->setFont(uiFont(pt));
    l->setAlignment(align);
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, QRect geo, double pt)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geo);
    b->setFont(uiFont(pt, true));
    return b;
}

QFrame* makeBox(QWidget* parent, const QString& name, quint32 colour, QRect geo)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(geo);
    setBackground(f, colour);
    return f;
}

QString plain(double n) { return numberText(n); }
}

MainFrm::MainFrm() : Form(QString::fromUtf8(kName))
{
    setBackground(this, kFormColour);
    resize(1024, 768);
    buildHeader();
    buildMapPanel();
    buildAnswerControls();

    sPicture2 = makeBox(this, QStringLiteral("sPicture2"), kFormColour, QRect(0, 0, 1024, 768));
    lblsss1 = makeLabel(sPicture2, QStringLiteral("lblsss1"), QStringLiteral("成績記録中"), QRect(0, 300, 1024, 70), 36);
    lblsss2 = makeLabel(sPicture2, QStringLiteral("lblsss2"), QStringLiteral("時間切れ"), QRect(0, 390, 1024, 70), 36);
    setForeground(lblsss2, 0x000000FF);
    sPicture2->hide();

    sTimer1.setInterval(1000);
    sTimer2.setInterval(10000);
    Timer2.setInterval(1000);
    connect(&sTimer1, &QTimer::timeout, this, &MainFrm::sTimer1_Timer);
    connect(&sTimer2, &QTimer::timeout, this, &MainFrm::sTimer2_Timer);
    connect(&Timer2, &QTimer::timeout, this, &MainFrm::Timer2_Timer);
}

MainFrm::~MainFrm() = default;

void MainFrm::buildHeader()
{
    sPicture1 = makeBox(this, QStringLiteral("sPicture1"), kHeaderColour, QRect(0, 0, 1024, kHeaderHeight));
    // The header takes no clicks.
    sPicture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget* h = sPicture1;

    sLabel2 = makeLabel(h, QStringLiteral("sLabel2"), QString(), QRect(8, 4, 400, 34), 16.8, Qt::AlignLeft | Qt::AlignVCenter);
    sLabel14 = makeLabel(h, QStringLiteral("sLabel14"), QString(), QRect(420, 8, 260, 28), 12);
    sLabel7 = makeLabel(h, QStringLiteral("sLabel7"), QString(), QRect(690, 4, 326, 34), 16.8, Qt::AlignRight | Qt::AlignVCenter);

    // Second row: "起動後" n "分", "本日" n "回目", "このレベル" n "回目",
    // the step name, "残り" n "問", "タイム" n.
    const int y = 42, hgt = 28;
    auto caption = [&](const QString& t, int x, int w) { makeLabel(h, QString(), t, QRect(x, y, w, hgt), 12); };
    auto box = [&](const QString& name, int x, int w) {
        QLabel* l = makeLabel(h, name, QString(), QRect(x, y, w, hgt), 14);
        l->setFrameShape(QFrame::Box);
        setBackground(l, 0x00FFFFFF);
        return l;
    };
    caption(QStringLiteral("起動後"), 8, 56);
    sLabel13 = box(QStringLiteral("sLabel13"), 66, 40);
    caption(QStringLiteral("分"), 108, 24);
    caption(QStringLiteral("本日"), 140, 44);
    sLabel12 = box(QStringLiteral("sLabel12"), 186, 44);
    caption(QStringLiteral("回目"), 232, 40);
    caption(QStringLiteral("このレベル"), 280, 92);
    sLabel11 = box(QStringLiteral("sLabel11"), 374, 44);
    caption(QStringLiteral("回目"), 420, 40);
    sLabel8 = box(QStringLiteral("sLabel8"), 470, 170);
    caption(QStringLiteral("残り"), 650, 44);
    sLabel9 = box(QStringLiteral("sLabel9"), 696, 44);
    caption(QStringLiteral("問"), 742, 24);
    caption(QStringLiteral("タイム"), 776, 60);
    sLabel10 = box(QStringLiteral("sLabel10"), 838, 70);

    // Score bar, back to front: white, lowest pass time, pass time, elapsed.
    const QRect bar(8, 80, 560, 22);
    sShape5 = makeBox(h, QStringLiteral("sShape5"), 0x00FFFFFF, bar);
    sShape5->setFrameShape(QFrame::Box);
    sShape4 = makeBox(h, QStringLiteral("sShape4"), 0x0080FF80, QRect(bar.topLeft(), QSize(0, bar.height())));
    sShape3 = makeBox(h, QStringLiteral("sShape3"), 0x0000FF00, QRect(bar.topLeft(), QSize(0, bar.height())));
    sShape2 = makeBox(h, QStringLiteral("sShape2"), 0x00FF0000, QRect(bar.topLeft(), QSize(0, bar.height())));

    // Countdown boxes: "Best" 10..19, "YourBest" 20..29, "Pass" 30..39.
    sLabel17.resize(3);
    const int rowTop[3] = {88, 76, 100};   // YourBest, Best, Pass
    const QString names[3] = {QStringLiteral("YourBest"), QStringLiteral("Best"), QStringLiteral("Pass")};
    for (int k = 0; k < 3; ++k)
        sLabel17[k] = makeLabel(h, QStringLiteral("sLabel17_%1").arg(k), names[k], QRect(600, rowTop[k] - 2, 84, 12), 7,
                                Qt::AlignRight | Qt::AlignVCenter);
    sPicture3.assign(40, nullptr);
    for (int i = 10; i <= 39; ++i) {
        const int row = i / 10 == 1 ? 1 : i / 10 == 2 ? 0 : 2;
        const quint32 colour = i < 20 ? 0x00008000 : i < 30 ? 0x0000C0C0 : 0x000000C0;
        sPicture3[i] = makeBox(h, QStringLiteral("sPicture3_%1").arg(i), colour,
                               QRect(690 + (i % 10) * 14, rowTop[row], 12, 9));
    }
}

void MainFrm::buildMapPanel()
{
    PicNuritubusiBase = makeBox(this, QStringLiteral("PicNuritubusiBase"), kPanelColour,
                                QRect(0, kHeaderHeight, 1024, 768 - kHeaderHeight));
    PicNuritubusiBase->hide();

    BasePictureBox = new QFrame(PicNuritubusiBase);
    BasePictureBox->setObjectName(QStringLiteral("BasePictureBox"));
    BasePictureBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BasePictureBox->setLineWidth(kViewportBorder);
    setBackground(BasePictureBox, 0x00FFFFFF);
    viewportClient = new QWidget(BasePictureBox);
    viewportClient->setObjectName(QStringLiteral("viewportClient"));
    setBackground(viewportClient, 0x00FFFFFF);

    PicNuritubusiPic = new MapBox(viewportClient);
    PicNuritubusiPic->setObjectName(QStringLiteral("PicNuritubusiPic"));
    PicNuritubusiPic->onMouseDown = [this](int x, int y) { PicNuritubusiPic_MouseDown(x, y); };
    PicNuritubusiPic->onMouseMove = [this](int x, int y) { PicNuritubusiPic_MouseMove(x, y); };

    static const char* stripArrows[4] = {"◀", "▶", "▲", "▼"};
    for (int i = 0; i < 4; ++i) {
        auto* s = new ClickBox(PicNuritubusiBase);
        s->setObjectName(QStringLiteral("PicNuritubusiIdou_%1").arg(i));
        setBackground(s, kStripColour);
        auto* arrow = new QLabel(QString::fromUtf8(stripArrows[i]), s);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        s->onClick = [this, i] { PicNuritubusiIdou_Click(i); };
        PicNuritubusiIdou.push_back(s);
        auto* c = new ClickBox(PicNuritubusiBase);
        c->setObjectName(QStringLiteral("PicNuritubusiIdou2_%1").arg(i));
        setBackground(c, kStripColour);
        c->onClick = [this, i] { PicNuritubusiIdou2_Click(i); };
        PicNuritubusiIdou2.push_back(c);
    }
}

void MainFrm::buildAnswerControls()
{
    QWidget* p = PicNuritubusiBase;
    const int x = kAnswerLeft, w = kAnswerWidth;
    LblNuritubusiSiji = makeLabel(p, QStringLiteral("LblNuritubusiSiji"), QString(), QRect(x, 10, w, 36), 16);
    LblNuritubusi10 = makeLabel(p, QStringLiteral("LblNuritubusi10"), QString(), QRect(x, 50, 200, 30), 14);
    LblNuritubusi2 = makeLabel(p, QStringLiteral("LblNuritubusi2"), QString(), QRect(x, 90, w, kSlotHeight), 18);
    LblNuritubusi7 = makeLabel(p, QStringLiteral("LblNuritubusi7"), QString(), QRect(x, 132, w, kSlotHeight), 18);
    setLabelBackground(LblNuritubusi2, kAnswerGreen);
    setLabelBackground(LblNuritubusi7, kAnswerGreen);

    ListNuritubusi = new QListWidget(p);
    ListNuritubusi->setObjectName(QStringLiteral("ListNuritubusi"));
    ListNuritubusi->setGeometry(x, 180, w / 2 - 5, 320);
    ListNuritubusi2 = new QListWidget(p);
    ListNuritubusi2->setObjectName(QStringLiteral("ListNuritubusi2"));
    ListNuritubusi2->setGeometry(x + w / 2 + 5, 180, w / 2 - 5, 320);
    // Sorted lists: filled in Japanese order (answerLists), not by the
    // list widget's own sort, which compares code points.
    for (QListWidget* l : {ListNuritubusi, ListNuritubusi2})
        l->setFont(uiFont(14));
    // A click on an item (also on the one already chosen), or a choice made
    // with the keys.  A list that merely gets the focus chooses nothing.
    connect(ListNuritubusi, &QListWidget::itemClicked, this, &MainFrm::ListNuritubusi_Click);
    connect(ListNuritubusi2, &QListWidget::itemClicked, this, &MainFrm::ListNuritubusi2_Click);
    connect(ListNuritubusi, &QListWidget::itemSelectionChanged, this, &MainFrm::ListNuritubusi_Click);
    connect(ListNuritubusi2, &QListWidget::itemSelectionChanged, this, &MainFrm::ListNuritubusi2_Click);
    connect(ListNuritubusi, &QListWidget::itemDoubleClicked, this, [this] { ListNuritubusi_DblClick(); });
    connect(ListNuritubusi2, &QListWidget::itemDoubleClicked, this, [this] { ListNuritubusi2_DblClick(); });

    LblNuritubusi3 = makeLabel(p, QStringLiteral("LblNuritubusi3"), QStringLiteral("答えは"), QRect(x, 190, 120, 30), 16);
    Lblnuritubusi1 = makeLabel(p, QStringLiteral("Lblnuritubusi1"), QString(), QRect(x, 224, w, kSlotHeight), 18);
    LblNuritubusi8 = makeLabel(p, QStringLiteral("LblNuritubusi8"), QString(), QRect(x, 266, w, kSlotHeight), 18);
    setLabelBackground(Lblnuritubusi1, kAnswerGreen);
    setLabelBackground(LblNuritubusi8, kAnswerGreen);
    LblNuritubusi4 = makeLabel(p, QStringLiteral("LblNuritubusi4"), QString(), QRect(x, 300, w, kSlotHeight), 18);
    Lblnuritubusi9 = makeLabel(p, QStringLiteral("Lblnuritubusi9"), QString(), QRect(x, 342, w, kSlotHeight), 18);
    LblNuritubusi6 = makeLabel(p, QStringLiteral("LblNuritubusi6"), QStringLiteral("を押せ"), QRect(x, kNextButtonTop, 160, 50), 18);

    CmdNuritubusiOK = makeButton(p, QStringLiteral("CmdNuritubusiOK"), QStringLiteral("O.K."), QRect(x + 180, kNextButtonTop, 160, 50), 18);
    CmdNuritubusikakunin = makeButton(p, QStringLiteral("CmdNuritubusikakunin"), QStringLiteral("次へ"), QRect(x, kNextButtonTop, 160, 50), 18);
    CmdNuritubusimodoru = makeButton(p, QStringLiteral("CmdNuritubusimodoru"), QStringLiteral("戻る"), QRect(x, 580, 160, 50), 18);
    CmdNuritubusiSyutudai = makeButton(p, QStringLiteral("CmdNuritubusiSyutudai"), QStringLiteral("出題"), QRect(x + 180, 580, 80, 30), 10);
    CmdNuritubusiPicload = makeButton(p, QStringLiteral("CmdNuritubusiPicload"), QStringLiteral("クリア"), QRect(x + 270, 580, 80, 30), 10);
    connect(CmdNuritubusiOK, &QPushButton::clicked, this, &MainFrm::CmdNuritubusiOK_Click);
    connect(CmdNuritubusikakunin, &QPushButton::clicked, this, &MainFrm::CmdNuritubusikakunin_Click);
    connect(CmdNuritubusimodoru, &QPushButton::clicked, this, &MainFrm::CmdNuritubusimodoru_Click);
    connect(CmdNuritubusiSyutudai, &QPushButton::clicked, this, [this] { 出題(); });
    connect(CmdNuritubusiPicload, &QPushButton::clicked, this, [this] { クリア(); });

    for (QWidget* hidden : std::initializer_list<QWidget*>{
             LblNuritubusiSiji, LblNuritubusi10, CmdNuritubusiOK, ListNuritubusi, ListNuritubusi2, Lblnuritubusi1,
             LblNuritubusi8, LblNuritubusi3, LblNuritubusi4, Lblnuritubusi9, LblNuritubusi6, CmdNuritubusikakunin,
             CmdNuritubusimodoru, CmdNuritubusiSyutudai, CmdNuritubusiPicload})
        hidden->hide();
}

void MainFrm::setLabelBackground(QLabel* l, quint32 bgr)
{
    setBackground(l, bgr);
}

void MainFrm::resizeEvent(QResizeEvent* e)
{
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
    services().seedRandom(quint32(secondsSinceMidnight()));
    sPicture1->move(0, sPicture1->y());
    sPicture2->move(0, 0);
    sTimer2.start();
}

void MainFrm::onUnload()
{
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
    setUp_ = true;

    // The map picture, the emptied answer lists, the placement.
    ListNuritubusi->clear();
    ListNuritubusi2->clear();
    placeMapPanel();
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
    BasePictureBox->setGeometry(kViewportLeft, kViewportTop, wv, hv);
    viewportClient->setGeometry(kViewportBorder, kViewportBorder, wv - 2 * kViewportBorder, hv - 2 * kViewportBorder);
    const int right = kViewportLeft + wv, bottom = kViewportTop + hv;
    PicNuritubusiIdou[0]->setGeometry(kViewportLeft - kStrip - 2, kViewportTop, kStrip, hv);
    PicNuritubusiIdou[1]->setGeometry(right + 2, kViewportTop, kStrip, hv);
    PicNuritubusiIdou[2]->setGeometry(kViewportLeft, kViewportTop - kStrip - 2, wv, kStrip);
    PicNuritubusiIdou[3]->setGeometry(kViewportLeft, bottom + 2, wv, kStrip);
    for (int i = 0; i < 4; ++i)
        PicNuritubusiIdou[i]->findChild<QLabel*>()->setGeometry(PicNuritubusiIdou[i]->rect());
    const int l = kViewportLeft - kStrip - 2, r = right + 2, t = kViewportTop - kStrip - 2, b = bottom + 2;
    PicNuritubusiIdou2[0]->setGeometry(l, t, kStrip, kStrip);
    PicNuritubusiIdou2[1]->setGeometry(l, b, kStrip, kStrip);
    PicNuritubusiIdou2[2]->setGeometry(r, t, kStrip, kStrip);
    PicNuritubusiIdou2[3]->setGeometry(r, b, kStrip, kStrip);

    // 1. The viewport's picture: the learning picture for step 1.
    QImage picture(G.currentStep == 1 ? e.learnPicture : e.drillPicture);
    PicNuritubusiPic->map.setPicture(picture);
    // Where the map leaves the viewport uncovered (a placement that moves
    // it, a map smaller than the viewport), the sea goes on.
    setBackground(viewportClient, PicNuritubusiPic->map.edgeColour());
    // 2. The panel goes under the header.
    PicNuritubusiBase->move(0, sPicture1->y() + sPicture1->height());
    PicNuritubusiBase->resize(width(), std::max(0, height() - PicNuritubusiBase->y()));
    // 3. The working map shows the chosen picture.
    クリア();
    // 4. Its place by the edition's rule.
    moveMap(placeMap(e, G.currentStep, G.stepCount, wv, hv, PicNuritubusiPic->map.width(),
                     PicNuritubusiPic->map.height()));
    // 5.
    PicNuritubusiBase->show();
}

void MainFrm::moveMap(QPointF pos)
{
    mapPos_ = pos;
    PicNuritubusiPic->move(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

bool MainFrm::readRegions()
{
    const QString path = QDir(services().programFolder).filePath(regionFileName());
    try {
        regions_ = readRegionFile(path);
    } catch (const DataFileError& e) {
        cannotStart(e.message());
        return false;
    }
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
    const QSignalBlocker b1(ListNuritubusi), b2(ListNuritubusi2);
    ListNuritubusi->addItems(names);
    ListNuritubusi2->addItems(seconds);
    return true;
}

// Why the drill cannot run with the data it has, or empty.
QString MainFrm::startProblem() const
{
    const int step = G.currentStep;
    if (!isPracticeStep(step) && G.standards.passTimeB[step] <= 0) {
        const QString table = QDir::toNativeSeparators(standardsTablePath());
        return QStringLiteral("「%1」の最低タイムが%2秒なので、制限時間を決められません。\r\n"
                              "ファイル「%3」の%4行目を直してください。")
            .arg(G.stepNames[step]).arg(G.standards.passTimeB[step]).arg(table).arg(step + 1);
    }
    if (stepMode(step) == StepMode::Learning)
        return QString();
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
    Forms::unload(this);
    Forms::show(FormName::seisekitime1);
}

// ---------------------------------------------------------------------------
// Set-up

void MainFrm::初期設定()
{
    Forms::unload(FormName::seisekitime1);
    Forms::unload(QString::fromUtf8(BASEFRM::kName));
    G.drillDone = 0;
    G.finishing = 0;
    G.answerVerdict = 0;
    const int step = G.currentStep;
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
    sLabel11->setText(plain(plays + 1));

    qint16 total = 0;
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
    shape->resize(std::max(0, int(std::lround(w))), sShape5->height());
}

void MainFrm::レベル別設定()
{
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
        return;
    case StepMode::Click: {
        G.questionCount = qint16(questionCountFor(regions_, step, G.stepCount));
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
    G.drillStartTime = clock_.start();
    sTimer1.start();
}

// ---------------------------------------------------------------------------
// Questions

void MainFrm::問題作成表示()
{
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
        if (!hasSecond || int(2 * u) == 0) {
            LblNuritubusi2->setText(regions_.names[r].toText());
            LblNuritubusi7->setText(QStringLiteral("?"));
        } else {
            LblNuritubusi2->setText(QStringLiteral("?"));
            LblNuritubusi7->setText(regions_.secondNames[r].toText());
        }
        クリア();
    } else {
        Lblnuritubusi1->setText(regions_.names[r].toText());
        LblNuritubusi8->setText(regions_.secondNames[r].toText());
        クリア();
        const double x = regions_.x[r].toDouble(), y = regions_.y[r].toDouble();
        const Edition& e = edition();
        moveMap(centreOn(x, y, e.viewportWidth, e.viewportHeight, PicNuritubusiPic->map.width(),
                         PicNuritubusiPic->map.height()));
        PicNuritubusiPic->map.fill(x, y, kFillHighlight);
        PicNuritubusiPic->refresh();
    }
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
    if (G.reviewingAnswer == 1 || stepMode(G.currentStep) != StepMode::Click || answersClosed())
        return;
    DrillMap& map = PicNuritubusiPic->map;
    const qint64 c = map.colourAt(x, y);
    if (c == 0 || map.isBackgroundColour(regions_, c))
        return;
    PicNuritubusiPic->setEnabled(false);
    const int asked = int(G.currentRegion.toDouble());
    LblNuritubusi2->setText(regions_.names[asked].toText());
    LblNuritubusi7->setText(regions_.secondNames[asked].toText());
    const ClickJudgement j = judgeClick(map, regions_, asked, x, y);
    PicNuritubusiPic->refresh();
    LblNuritubusi4->setText(j.clickedName);
    Lblnuritubusi9->setText(j.clickedSecondName);
    G.answerVerdict = qint16(j.verdict);
    QPointer<MainFrm> self(this);
    G.judging = 1;
    判定後処理();
    G.judging = 0;
}

void MainFrm::PicNuritubusiPic_MouseMove(int x, int y)
{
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
    if (it && it->isSelected()) {
        slot->setText(it->text().trimmed());
        yieldToEvents();
    }
}

// A double-click puts the name into its slot and answers with it.
void MainFrm::submitName(QListWidget* list, QLabel* slot)
{
    QListWidgetItem* it = list->currentItem();
    if (!it || answersClosed())
        return;
    ListNuritubusi->hide();
    ListNuritubusi2->hide();
    slot->setText(it->text().trimmed());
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
    if (!self)
        return;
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
    sLabel9->setText(QString::number(G.questionCount - G.correctCount));
    if (G.correctCount >= G.questionCount) {
        finishAnswered();
        return;
    }
    G.judging = 0;
    問題作成表示();
}

bool MainFrm::answersClosed() const
{
    return G.timedOut == 1 || G.drillDone == 1 || G.finishing == 1;
}

void MainFrm::finishAnswered()
{
    sTimer1.stop();
    G.drillDone = 1;
    終了();
}

void MainFrm::CmdNuritubusikakunin_Click()
{
    CmdNuritubusikakunin->hide();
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
    G.elapsedSeconds = elapsedWholeSeconds(clock_.read(), G.drillStartTime);
    const int e = G.elapsedSeconds;

    // The "Pass" row empties in the last ten seconds before the pass time.
    for (int i = 0; i <= lastPassBoxToHide(e, G.standards.passTimeA[step]); ++i)
        sPicture3[30 + i]->hide();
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
    setBarWidth(sShape2, sShape5->width());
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
    if (G.finishing == 1)
        return;
    QPointer<MainFrm> self(this);
    G.finishing = 1;
    lblsss2->setVisible(G.timedOut == 1);
    lblsss1->setVisible(G.timedOut != 1);
    sPicture2->raise();
    sPicture2->show();
    yieldToEvents();
    if (!self)
        return;

    const int step = G.currentStep;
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
    Timer2.start();
}

void MainFrm::Timer2_Timer()
{
    QPointer<MainFrm> self(this);
    Timer2.stop();
    Forms::show<BASEFRM>();
    yieldToEvents();
    if (!self)
        return;
    Forms::unload(this);
    Forms::show<FrmSyuuryou>();
}
