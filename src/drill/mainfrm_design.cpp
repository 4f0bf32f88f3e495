// The drill form's design: the header with its count boxes, score bar and
// countdown boxes, the map panel with the viewport and its scroll strips, the
// answer column, the finish overlay and the timers, made once when the form
// is made; and the viewport's size, which follows the edition when a drill
// is set up.  What the form does with them is in mainfrm.cpp.
#include "mainfrm.h"

#include "platform/colour.h"
#include "platform/fonts.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Colours are written as 0x00BBGGRR, which the header's comments bear out: 0x00FF0000 is the blue
// bar and 0x0000FF00 the green one. The form colour is also the finish overlay's colour, so the
// overlay blends into the form.
constexpr quint32 kFormColour = 0x00C0C000;
constexpr quint32 kHeaderColour = 0x00FFC0C0;
constexpr quint32 kPanelColour = 0x0080FF80;
constexpr quint32 kStripColour = 0x00C0FFC0;

// The map panel starts directly under the header at y = 112 and is 768 - 112 = 656 pixels high.
constexpr int kHeaderHeight = 112;
// The viewport's place in the map panel, and the strips around it.
constexpr int kViewportLeft = 24;
// These offsets are inside the map panel, not the form, so the viewport's top-left corner is at
// (24, 112 + 24) on the form.
constexpr int kViewportTop = 24;
// Each strip is 18 pixels thick and sits 2 pixels from the viewport, so the left strip starts at x
// = 24 - 18 - 2 = 4, just inside the panel.
constexpr int kStrip = 18;
constexpr int kViewportBorder = 2;
// The answer column at the right of the map.
constexpr int kAnswerLeft = 660;
// The two name lists share this width: each is 340 / 2 - 5 = 165 wide, the second starting at 660
// + 175 = 835 and ending at 1000.
constexpr int kAnswerWidth = 340;
// Stacked slots are placed 42 pixels apart (90 and 132, 224 and 266), leaving a 2-pixel gap
// between 40-pixel slots.
constexpr int kSlotHeight = 40;
// "次へ" and "を押せ" both take this row at x = 660, and O.K. sits 180 pixels to their right.
constexpr int kNextButtonTop = 520;

// An empty name leaves the object name unset, so the unnamed header captions cannot be found by
// name.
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
}

// Order matters: the answer controls are children of the map panel, so buildMapPanel must run
// before buildAnswerControls. The overlay is made last, and Qt stacks later siblings above earlier
// ones, so when it is shown it covers everything else.
void MainFrm::buildDesign()
{
    setBackground(this, kFormColour);
    // The form has a fixed 1024 x 768 design, and every geometry constant in this file assumes
    // that size.
    resize(1024, 768);
    buildHeader();
    buildMapPanel();
    buildAnswerControls();

    // The overlay covers the whole form and stays hidden until the drill finishes. Its two labels
    // sit at y = 300 and y = 390 so both can show at once.
    sPicture2 = makeBox(this, QStringLiteral("sPicture2"), kFormColour, QRect(0, 0, 1024, 768));
    lblsss1 = makeLabel(sPicture2, QStringLiteral("lblsss1"), QStringLiteral("成績記録中"), QRect(0, 300, 1024, 70), 36);
    lblsss2 = makeLabel(sPicture2, QStringLiteral("lblsss2"), QStringLiteral("時間切れ"), QRect(0, 390, 1024, 70), 36);
    setForeground(lblsss2, 0x000000FF);
    sPicture2->hide();

    // Only the intervals and connections are set here, and no timer is started. Timer2 also gets a
    // 1 s interval, even though the header describes it as firing once.
    sTimer1.setInterval(1000);
    sTimer2.setInterval(10000);
    Timer2.setInterval(1000);
    connect(&sTimer1, &QTimer::timeout, this, &MainFrm::sTimer1_Timer);
    connect(&sTimer2, &QTimer::timeout, this, &MainFrm::sTimer2_Timer);
    connect(&Timer2, &QTimer::timeout, this, &MainFrm::Timer2_Timer);
}

void MainFrm::buildHeader()
{
    sPicture1 = makeBox(this, QStringLiteral("sPicture1"), kHeaderColour, QRect(0, 0, 1024, kHeaderHeight));
    // The header takes no clicks.
    sPicture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Everything in the header belongs to sPicture1, so it all inherits that box's transparency to
    // mouse events.
    QWidget* h = sPicture1;

    sLabel2 = makeLabel(h, QStringLiteral("sLabel2"), QString(), QRect(8, 4, 400, 34), 16.8, Qt::AlignLeft | Qt::AlignVCenter);
    sLabel14 = makeLabel(h, QStringLiteral("sLabel14"), QString(), QRect(420, 8, 260, 28), 12);
    sLabel7 = makeLabel(h, QStringLiteral("sLabel7"), QString(), QRect(690, 4, 326, 34), 16.8, Qt::AlignRight | Qt::AlignVCenter);

    // Second row: "起動後" n "分", "本日" n "回目", "このレベル" n "回目",
    // the step name, "残り" n "問", "タイム" n.
    const int y = 42, hgt = 28;
    // Captions are fixed text with no name. Only the boxes that the form writes into are named.
    auto caption = [&](const QString& t, int x, int w) { makeLabel(h, QString(), t, QRect(x, y, w, hgt), 12); };
    // Value boxes are framed and white so the numbers stand out from the header colour. The lambda
    // returns the label so it can be stored in its member.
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
    // Creation order is also stacking order, so the elapsed bar (sShape2) is drawn over the pass
    // bars, and they are drawn over the white limit. Every bar except the white one starts 0 wide,
    // and setBarWidth grows it from the bar's left end.
    sShape5 = makeBox(h, QStringLiteral("sShape5"), 0x00FFFFFF, bar);
    sShape5->setFrameShape(QFrame::Box);
    sShape4 = makeBox(h, QStringLiteral("sShape4"), 0x0080FF80, QRect(bar.topLeft(), QSize(0, bar.height())));
    sShape3 = makeBox(h, QStringLiteral("sShape3"), 0x0000FF00, QRect(bar.topLeft(), QSize(0, bar.height())));
    sShape2 = makeBox(h, QStringLiteral("sShape2"), 0x00FF0000, QRect(bar.topLeft(), QSize(0, bar.height())));

    // Countdown boxes: "Best" 10..19, "YourBest" 20..29, "Pass" 30..39.
    sLabel17.resize(3);
    // The entries follow the sLabel17 order (YourBest, Best, Pass). Visually Best is the top row
    // at 76, YourBest the middle at 88 and Pass the bottom at 100. Each caption is drawn 2 pixels
    // above its row.
    const int rowTop[3] = {88, 76, 100};   // YourBest, Best, Pass
    const QString names[3] = {QStringLiteral("YourBest"), QStringLiteral("Best"), QStringLiteral("Pass")};
    for (int k = 0; k < 3; ++k)
        sLabel17[k] = makeLabel(h, QStringLiteral("sLabel17_%1").arg(k), names[k], QRect(600, rowTop[k] - 2, 84, 12), 7,
                                Qt::AlignRight | Qt::AlignVCenter);
    // Sizing the vector to 40 lets index i be used directly for boxes 10..39. Entries 0..9 stay
    // null.
    sPicture3.assign(40, nullptr);
    for (int i = 10; i <= 39; ++i) {
        // The tens digit chooses the row. For example, i = 15 gives 15 / 10 = 1, so row 1 (Best,
        // top 76) at x = 690 + 5 * 14 = 760. i = 25 gives row 0 (YourBest, 88), and i = 35 gives
        // row 2 (Pass, 100).
        const int row = i / 10 == 1 ? 1 : i / 10 == 2 ? 0 : 2;
        const quint32 colour = i < 20 ? 0x00008000 : i < 30 ? 0x0000C0C0 : 0x000000C0;
        sPicture3[i] = makeBox(h, QStringLiteral("sPicture3_%1").arg(i), colour,
                               QRect(690 + (i % 10) * 14, rowTop[row], 12, 9));
    }
}

void MainFrm::buildMapPanel()
{
    // The panel holds the viewport, the strips and the answer column, so hiding it hides all of
    // them together.
    PicNuritubusiBase = makeBox(this, QStringLiteral("PicNuritubusiBase"), kPanelColour,
                                QRect(0, kHeaderHeight, 1024, 768 - kHeaderHeight));
    PicNuritubusiBase->hide();

    // The viewport is created with no geometry here. placeViewport sizes it once the edition is
    // known.
    BasePictureBox = new QFrame(PicNuritubusiBase);
    BasePictureBox->setObjectName(QStringLiteral("BasePictureBox"));
    BasePictureBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BasePictureBox->setLineWidth(kViewportBorder);
    setBackground(BasePictureBox, 0x00FFFFFF);
    // The map is a child of this inner widget, so any part of the map moved outside it is clipped,
    // and the sunken border stays visible.
    viewportClient = new QWidget(BasePictureBox);
    viewportClient->setObjectName(QStringLiteral("viewportClient"));
    setBackground(viewportClient, 0x00FFFFFF);

    PicNuritubusiPic = new MapBox(viewportClient);
    PicNuritubusiPic->setObjectName(QStringLiteral("PicNuritubusiPic"));
    PicNuritubusiPic->onMouseDown = [this](int x, int y) { PicNuritubusiPic_MouseDown(x, y); };
    PicNuritubusiPic->onMouseMove = [this](int x, int y) { PicNuritubusiPic_MouseMove(x, y); };

    // The arrow order matches the strip indexes the header lists: 0 left, 1 right, 2 top, 3
    // bottom.
    static const char* stripArrows[4] = {"◀", "▶", "▲", "▼"};
    for (int i = 0; i < 4; ++i) {
        auto* s = new ClickBox(PicNuritubusiBase);
        s->setObjectName(QStringLiteral("PicNuritubusiIdou_%1").arg(i));
        setBackground(s, kStripColour);
        auto* arrow = new QLabel(QString::fromUtf8(stripArrows[i]), s);
        arrow->setAlignment(Qt::AlignCenter);
        // The arrow label fills its strip, so without this attribute it would swallow the clicks
        // meant for the ClickBox.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Capturing i by value gives each strip and corner its own index for the click handlers.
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
    // The answer column is parented to the map panel, so it appears and disappears with the panel.
    QWidget* p = PicNuritubusiBase;
    const int x = kAnswerLeft, w = kAnswerWidth;
    LblNuritubusiSiji = makeLabel(p, QStringLiteral("LblNuritubusiSiji"), QString(), QRect(x, 10, w, 36), 16);
    LblNuritubusi10 = makeLabel(p, QStringLiteral("LblNuritubusi10"), QString(), QRect(x, 50, 200, 30), 14);
    LblNuritubusi2 = makeLabel(p, QStringLiteral("LblNuritubusi2"), QString(), QRect(x, 90, w, kSlotHeight), 18);
    LblNuritubusi7 = makeLabel(p, QStringLiteral("LblNuritubusi7"), QString(), QRect(x, 132, w, kSlotHeight), 18);
    // Each slot starts out kAnswerGreen, the same colour a review gives back when it ends.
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
    // itemClicked also fires for the item that is already chosen. itemSelectionChanged covers
    // choices made with the keys.
    connect(ListNuritubusi2, &QListWidget::itemClicked, this, &MainFrm::ListNuritubusi2_Click);
    connect(ListNuritubusi, &QListWidget::itemSelectionChanged, this, &MainFrm::ListNuritubusi_Click);
    connect(ListNuritubusi2, &QListWidget::itemSelectionChanged, this, &MainFrm::ListNuritubusi2_Click);
    // The lambdas drop the clicked item, because the handlers take no arguments.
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

    // Both O.K. and 次へ are wired here, but like the other answer controls they start hidden.
    CmdNuritubusiOK = makeButton(p, QStringLiteral("CmdNuritubusiOK"), QStringLiteral("O.K."), QRect(x + 180, kNextButtonTop, 160, 50), 18);
    CmdNuritubusikakunin = makeButton(p, QStringLiteral("CmdNuritubusikakunin"), QStringLiteral("次へ"), QRect(x, kNextButtonTop, 160, 50), 18);
    CmdNuritubusimodoru = makeButton(p, QStringLiteral("CmdNuritubusimodoru"), QStringLiteral("戻る"), QRect(x, 580, 160, 50), 18);
    // 出題 and クリア are small buttons that call the procedures directly and are never shown here.
    CmdNuritubusiSyutudai = makeButton(p, QStringLiteral("CmdNuritubusiSyutudai"), QStringLiteral("出題"), QRect(x + 180, 580, 80, 30), 10);
    CmdNuritubusiPicload = makeButton(p, QStringLiteral("CmdNuritubusiPicload"), QStringLiteral("クリア"), QRect(x + 270, 580, 80, 30), 10);
    connect(CmdNuritubusiOK, &QPushButton::clicked, this, &MainFrm::CmdNuritubusiOK_Click);
    connect(CmdNuritubusikakunin, &QPushButton::clicked, this, &MainFrm::CmdNuritubusikakunin_Click);
    connect(CmdNuritubusimodoru, &QPushButton::clicked, this, &MainFrm::CmdNuritubusimodoru_Click);
    connect(CmdNuritubusiSyutudai, &QPushButton::clicked, this, [this] { 出題(); });
    connect(CmdNuritubusiPicload, &QPushButton::clicked, this, [this] { クリア(); });

    // Every answer control starts hidden, and only the two green name slots above 答えは are left
    // visible inside the hidden panel.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             LblNuritubusiSiji, LblNuritubusi10, CmdNuritubusiOK, ListNuritubusi, ListNuritubusi2, Lblnuritubusi1,
             LblNuritubusi8, LblNuritubusi3, LblNuritubusi4, Lblnuritubusi9, LblNuritubusi6, CmdNuritubusikakunin,
             CmdNuritubusimodoru, CmdNuritubusiSyutudai, CmdNuritubusiPicload})
        hidden->hide();
}

// The viewport of the edition's size and the strips and corners around it.
void MainFrm::placeViewport(int wv, int hv)
{
    // For example, an edition with wv = 600 and hv = 480 gives a viewport at (24, 24) in the panel
    // and an inner client of 596 x 476, inset 2 pixels on each side for the border.
    BasePictureBox->setGeometry(kViewportLeft, kViewportTop, wv, hv);
    viewportClient->setGeometry(kViewportBorder, kViewportBorder, wv - 2 * kViewportBorder, hv - 2 * kViewportBorder);
    const int right = kViewportLeft + wv, bottom = kViewportTop + hv;
    // Continuing that example: the left strip is at x = 4, the right strip at 24 + 600 + 2 = 626,
    // the top strip at y = 4 and the bottom strip at 24 + 480 + 2 = 506. The side strips are as
    // tall as the viewport, and the top and bottom strips are as wide as it.
    PicNuritubusiIdou[0]->setGeometry(kViewportLeft - kStrip - 2, kViewportTop, kStrip, hv);
    PicNuritubusiIdou[1]->setGeometry(right + 2, kViewportTop, kStrip, hv);
    PicNuritubusiIdou[2]->setGeometry(kViewportLeft, kViewportTop - kStrip - 2, wv, kStrip);
    PicNuritubusiIdou[3]->setGeometry(kViewportLeft, bottom + 2, wv, kStrip);
    for (int i = 0; i < 4; ++i)
        PicNuritubusiIdou[i]->findChild<QLabel*>()->setGeometry(PicNuritubusiIdou[i]->rect());
    const int l = kViewportLeft - kStrip - 2, r = right + 2, t = kViewportTop - kStrip - 2, b = bottom + 2;
    // Corner indexes are 0 top-left, 1 bottom-left, 2 top-right and 3 bottom-right. Each corner
    // fills the 18 x 18 square where its two strips meet.
    PicNuritubusiIdou2[0]->setGeometry(l, t, kStrip, kStrip);
    PicNuritubusiIdou2[1]->setGeometry(l, b, kStrip, kStrip);
    PicNuritubusiIdou2[2]->setGeometry(r, t, kStrip, kStrip);
    PicNuritubusiIdou2[3]->setGeometry(r, b, kStrip, kStrip);
}
