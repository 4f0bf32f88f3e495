#include "seisekitime1.h"

#include "availability.h"
#include "columns.h"
#include "graphpanel.h"
#include "linetext.h"
#include "sortedlist.h"
#include "teacherpanel.h"
#include "foundation/commonsettings.h"
#include "foundation/edition.h"
#include "foundation/signintime.h"
#include "foundation/startdrill.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
// Design geometry (twips).
constexpr double kBannerTop = 1200;
constexpr double kBannerHeight = 525;
constexpr double kScrollTop = 10680;
constexpr double kScrollHeight = 255;
constexpr double kNumberRowHeight = 420;
constexpr double kStartRowHeight = 450;
constexpr double kLockBoxHeight = 375;
constexpr double kCountRowHeight = 300;
constexpr double kListHeight = 6690;
constexpr double kTargetRowHeight = 300;
constexpr double kDesignWidth = 15360;

const QString kLockText = QStringLiteral("やりすぎ禁止");

void fill(QWidget* w, quint32 bgr)
{
    w->setAutoFillBackground(true);
    setBackground(w, bgr);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, double points = 10,
                  bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(uiFont(points, bold));
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, double points = 10)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(uiFont(points));
    return b;
}

QString elementName(const QString& array, int i)
{
    return array + u'_' + QString::number(i);
}

// A created element takes every property of its template but visibility.
void copyCommon(const QWidget* from, QWidget* to)
{
    to->setFont(from->font());
    to->setPalette(from->palette());
    to->setAutoFillBackground(from->autoFillBackground());
    to->setToolTip(from->toolTip());
    to->setFocusPolicy(from->focusPolicy());
    to->setEnabled(from->isEnabled());
    to->setStyleSheet(from->styleSheet());
    twips::copyRect(from, to);
}

template <class T>
T* cloneLabel(T* tmpl, QWidget* parent, const QString& array, int i)
{
    auto* l = new T(tmpl->text(), parent);
    l->setObjectName(elementName(array, i));
    copyCommon(tmpl, l);
    l->setAlignment(tmpl->alignment());
    l->setFrameShape(tmpl->frameShape());
    l->setFrameShadow(tmpl->frameShadow());
    l->setWordWrap(tmpl->wordWrap());
    return l;
}

// A plain bar: the progress shows often while the listings are built, and a
// flat chunk is quick to draw.
void plainBar(QProgressBar* bar)
{
    bar->setTextVisible(false);
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #404040; background: white; }"
                                      "QProgressBar::chunk { background: #2060C0; }"));
}

QPushButton* cloneButton(QPushButton* tmpl, QWidget* parent, const QString& array, int i)
{
    auto* b = new QPushButton(tmpl->text(), parent);
    b->setObjectName(elementName(array, i));
    copyCommon(tmpl, b);
    return b;
}

QLineEdit* cloneLineEdit(QLineEdit* tmpl, QWidget* parent, const QString& array, int i)
{
    auto* e = new QLineEdit(tmpl->text(), parent);
    e->setObjectName(elementName(array, i));
    copyCommon(tmpl, e);
    e->setReadOnly(tmpl->isReadOnly());
    e->setAlignment(tmpl->alignment());
    e->setFrame(tmpl->hasFrame());
    return e;
}

SortedListBox* cloneList(SortedListBox* tmpl, QWidget* parent, const QString& array, int i)
{
    auto* l = new SortedListBox(parent);
    l->setObjectName(elementName(array, i));
    copyCommon(tmpl, l);
    l->setSelectionMode(tmpl->selectionMode());
    l->setHorizontalScrollBarPolicy(tmpl->horizontalScrollBarPolicy());
    l->setUniformItemSizes(tmpl->uniformItemSizes());
    return l;
}

}

int seisekitime1::stepCount() { return G.stepCount; }

seisekitime1::seisekitime1() : Form(QString::fromUtf8(kName))
{
    setFont(uiFont(10));
    buildDesign();
}

seisekitime1::~seisekitime1() = default;

void seisekitime1::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // Key preview: every key typed anywhere on the form reaches the form's
    // handler first, before the control that has the focus.
    if (!keyFilterInstalled_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        keyFilterInstalled_ = true;
    }
}

bool seisekitime1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == windowHandle()) {
        const QString typed = static_cast<QKeyEvent*>(e)->text();
        if (!typed.isEmpty()) {
            QPointer<seisekitime1> self(this);
            Form_KeyPress(typed);
            if (!self)
                return true;
        }
    }
    return Form::eventFilter(watched, e);
}

// --- Design --------------------------------------------------------------

void seisekitime1::buildDesign()
{
    // Header.
    Label11 = makeLabel(this, "Label11", QString(), 24, true);
    twips::setRect(Label11, 120, 60, 3300, 600);
    Label12 = makeLabel(this, "Label12", QString(), 15, true);
    twips::setRect(Label12, 3500, 120, 3900, 480);
    Label13 = makeLabel(this, "Label13", QString(), 11);
    twips::setRect(Label13, 7500, 180, 2400, 360);
    Label17 = makeLabel(this, "Label17", QString(), 11);
    twips::setRect(Label17, 10000, 180, 1500, 360);
    Label18 = makeLabel(this, "Label18", QString(), 11);
    twips::setRect(Label18, 11600, 180, 1900, 360);
    Command27 = makeButton(this, "Command27", QStringLiteral("印刷"));
    twips::setRect(Command27, 13550, 90, 780, 510);
    Command27->hide();
    Command1 = makeButton(this, "Command1", QStringLiteral("戻る(0)"), 11);
    twips::setRect(Command1, 14400, 90, 900, 510);

    Picture1 = new QFrame(this);
    Picture1->setObjectName("Picture1");
    twips::setRect(Picture1, 120, 720, 4500, 420);
    const std::array<QString, 4> option1Captions{QString(), QStringLiteral("BEST表示"), QStringLiteral("本日のみ"),
                                                 QStringLiteral("オール表示")};
    for (int i = 1; i <= 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(option1Captions[size_t(i)], Picture1);
        Option1[size_t(i)]->setObjectName(elementName("Option1", i));
        twips::setRect(Option1[size_t(i)], 60 + (i - 1) * 1480, 30, 1450, 360);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option2Frame = new QFrame(this);
    Option2Frame->setObjectName("Option2Frame");
    twips::setRect(Option2Frame, 4700, 720, 4300, 420);
    const std::array<QString, 3> option2Captions{QStringLiteral("ﾀｲﾑ表示"), QStringLiteral("ﾎﾟｲﾝﾄ表示"),
                                                 QStringLiteral("個人ﾀｲﾑ")};
    for (int i = 0; i <= 2; ++i) {
        Option2[size_t(i)] = new QRadioButton(option2Captions[size_t(i)], Option2Frame);
        Option2[size_t(i)]->setObjectName(elementName("Option2", i));
        twips::setRect(Option2[size_t(i)], 60 + i * 1410, 30, 1380, 360);
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }

    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setToolTip(QStringLiteral("表示する学年を選びます"));
    twips::setRect(Combo1, 9100, 740, 1700, 380);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    Combo2 = new QComboBox(this);
    Combo2->setObjectName("Combo2");
    twips::setRect(Combo2, 10900, 740, 2500, 380);
    Combo2->hide();
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    Command8 = makeButton(this, "Command8", QStringLiteral("データ処理"));
    twips::setRect(Command8, 13500, 720, 1700, 420);
    Command8->hide();
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Picture11 = new GraphPanel(this);
    Command17 = Picture11->Command17;
    connect(Command27, &QPushButton::clicked, this, [this] { Command27_Click(); });

    Label5 = makeLabel(this, "Label5", QStringLiteral("ベスト成績"), 18, true);
    Label5->setAlignment(Qt::AlignCenter);
    twips::setRect(Label5, 0, kBannerTop, kDesignWidth, kBannerHeight);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    HScroll1->setMinimum(1);
    HScroll1->setPageStep(3);
    twips::setRect(HScroll1, 0, kScrollTop, kDesignWidth, kScrollHeight);
    HScroll1->hide();
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    // Column templates (element 0), hidden.
    const double t0 = kBannerTop + 1.05 * kBannerHeight;
    const double startTop = t0 + kNumberRowHeight;
    const double headTop = startTop + kStartRowHeight;
    const double countTop = headTop + kCountRowHeight;
    const double recentTop = countTop + kCountRowHeight;
    const double listTop = recentTop + kCountRowHeight;
    const double targetTop = listTop + kListHeight;

    Label1.push_back(makeLabel(this, "Label1_0", QString(), 14, true));
    Label1[0]->setAlignment(Qt::AlignCenter);
    twips::setRect(Label1[0], 0, t0, 0, kNumberRowHeight);
    Label3.push_back(new ClickLabel(this));
    Label3[0]->setObjectName("Label3_0");
    Label3[0]->setFont(uiFont(12, true));
    Label3[0]->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    Label3[0]->setCursor(Qt::PointingHandCursor);
    twips::setRect(Label3[0], 0, t0, 0, kNumberRowHeight);
    Command4.push_back(makeButton(this, "Command4_0", QString(), 11));
    Command4[0]->setToolTip(QStringLiteral("クリックしてスタートします。番号を押してもよろしい"));
    twips::setRect(Command4[0], 0, startTop, 0, kStartRowHeight);
    auto* lock = new QLineEdit(this);
    lock->setObjectName("Text1_0");
    lock->setReadOnly(true);
    lock->setAlignment(Qt::AlignCenter);
    lock->setFont(uiFont(11, true));
    lock->setFocusPolicy(Qt::NoFocus);
    {
        QPalette p = lock->palette();
        p.setColor(QPalette::Base, colorRef(0x00808080));
        lock->setPalette(p);
    }
    twips::setRect(lock, 0, startTop, 0, kLockBoxHeight);
    Text1.push_back(lock);
    auto countLabel = [this](const char* name, double top, bool boxed) {
        QLabel* l = makeLabel(this, name, QString(), 10);
        l->setAlignment(Qt::AlignCenter);
        if (boxed) {
            l->setFrameShape(QFrame::Box);
            fill(l, 0x00FFFFFF);
        }
        twips::setRect(l, 0, top, 0, kCountRowHeight);
        return l;
    };
    Label9.push_back(countLabel("Label9_0", headTop, false));
    Label10.push_back(countLabel("Label10_0", headTop, false));
    Label14.push_back(countLabel("Label14_0", countTop, true));
    Label15.push_back(countLabel("Label15_0", countTop, true));
    Label8.push_back(countLabel("Label8_0", recentTop, true));
    auto* list = new SortedListBox(this);
    list->setObjectName("List5_0");
    list->setFont(uiFont(10));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    twips::setRect(list, 0, listTop, 0, kListHeight);
    List5.push_back(list);
    Label7.push_back(countLabel("Label7_0", targetTop, true));
    Command3.push_back(makeButton(this, "Command3_0", QStringLiteral("成績表示")));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[0], Label3[0], Command4[0], Text1[0], Label9[0],
                                                      Label10[0], Label14[0], Label15[0], Label8[0], List5[0],
                                                      Label7[0], Command3[0]})
        w->hide();

    // Busy panel over the whole form: visible from load until Activate ends.
    Picture2 = new QFrame(this);
    Picture2->setObjectName("Picture2");
    twips::setRect(Picture2, 0, 0, kDesignWidth, 11520);
    auto* busyCaption = makeLabel(Picture2, "Label19", QStringLiteral("Just a moment, please."), 28, true);
    busyCaption->setAlignment(Qt::AlignCenter);
    twips::setRect(busyCaption, 0, 3600, kDesignWidth, 1200);
    ProgressBar1 = new QProgressBar(Picture2);
    ProgressBar1->setObjectName("ProgressBar1");
    plainBar(ProgressBar1);
    twips::setRect(ProgressBar1, 3000, 5400, kDesignWidth - 6000, 360);

    // Progress panel of the listings, over the column area.
    Picture6 = new QFrame(this);
    Picture6->setObjectName("Picture6");
    fill(Picture6, 0x00C0C0C0);
    auto* progressCaption = makeLabel(Picture6, "Label21", QStringLiteral("Just a momento, please."), 24, true);
    progressCaption->setAlignment(Qt::AlignCenter);
    twips::setRect(progressCaption, 0, 2400, kDesignWidth, 1000);
    ProgressBar2 = new QProgressBar(Picture6);
    ProgressBar2->setObjectName("ProgressBar2");
    plainBar(ProgressBar2);
    twips::setRect(ProgressBar2, 3000, 3800, kDesignWidth - 6000, 360);
    twips::setRect(Picture6, 0, kBannerTop, kDesignWidth, kScrollTop - kBannerTop);
    Picture6->hide();

    // Teacher panel.
    Picture7 = new QFrame(this);
    Picture7->setObjectName("Picture7");
    Picture7->setFrameShape(QFrame::Box);
    fill(Picture7, 0x0000C000);
    twips::setRect(Picture7, (kDesignWidth - 6045) / 2, 3000, 6045, 3945);
    Label28 = makeLabel(Picture7, "Label28", QStringLiteral("データ変更パスワード"), 12, true);
    twips::setRect(Label28, 600, 300, 4845, 420);
    Text3 = new QLineEdit(Picture7);
    Text3->setObjectName("Text3");
    Text3->setEchoMode(QLineEdit::Password);
    Text3->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Text3->setFont(uiFont(12));
    twips::setRect(Text3, 600, 780, 4845, 420);
    Label22 = makeLabel(Picture7, "Label22", QStringLiteral("KeyPassの場所"), 12, true);
    twips::setRect(Label22, 600, 300, 4845, 420);
    Text2 = new QLineEdit(Picture7);
    Text2->setObjectName("Text2");
    Text2->setFont(uiFont(12));
    twips::setRect(Text2, 600, 780, 4845, 420);
    Command10[0] = makeButton(Picture7, "Command10_0", QStringLiteral("データ変更"), 12);
    twips::setRect(Command10[0], 600, 1500, 4845, 540);
    Command10[1] = makeButton(Picture7, "Command10_1", QStringLiteral("合格タイムデータ変更"), 12);
    twips::setRect(Command10[1], 600, 2220, 4845, 540);
    Command12 = makeButton(Picture7, "Command12", QStringLiteral("戻る"), 12);
    twips::setRect(Command12, 3645, 3060, 1800, 480);
    for (int i = 0; i <= 1; ++i)
        connect(Command10[size_t(i)], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    const bool older = edition().older();
    Label28->setVisible(!older);
    Text3->setVisible(!older);
    Label22->setVisible(older);
    Text2->setVisible(older);
    Picture7->hide();
}

// --- Load ----------------------------------------------------------------

void seisekitime1::onLoad()
{
    HandlerScope running(this);
    formWidth_ = twips::screenWidth();
    const double screenHeight = twips::screenHeight();

    // 1.
    G.periodCode = Var(3);
    const quint32 season = quint32(G.seasonColour.toDouble());
    fill(this, season);
    fill(Picture2, season);
    twips::setLeft(Picture2, 0);
    twips::setTop(Picture2, 0);

    // 2. Column width, scroll bar and template widths.
    const int n = stepCount();
    const ColumnLayout layout = columnLayout(n);
    const double w = layout.width;
    HScroll1->setMaximum(layout.scrollMax);
    HScroll1->setVisible(layout.scrollBar);
    twips::setWidth(HScroll1, formWidth_);
    twips::setWidth(Label1[0], 0.2 * w);
    twips::setWidth(Label3[0], w - 0.2 * w);
    for (auto* l : {Label9[0], Label10[0], Label14[0], Label15[0]})
        twips::setWidth(l, w / 2);
    for (QWidget* c : std::initializer_list<QWidget*>{Label7[0], Label8[0], List5[0], Command4[0], Text1[0]})
        twips::setWidth(c, w);

    // 3. The school-year box takes over the sign-in form's filter.
    Combo1->addItems({QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
                      QStringLiteral("中３"), QStringLiteral("中２"), QStringLiteral("中１"), QStringLiteral("小６"),
                      QStringLiteral("小５"), QStringLiteral("小４"), QStringLiteral("小３"), QStringLiteral("小２"),
                      QStringLiteral("小１")});
    const int filterIndex = Combo1->findText(G.gradeFilter.toText());
    Combo1->setCurrentIndex(filterIndex >= 0 ? filterIndex : 0);

    // 4. Periods of the all-results listing.
    const QString sp = wideSpaces(1);
    Combo2->addItems({sp + sp + sp + QStringLiteral("今週の全成績"), sp + sp + QStringLiteral("先週からの全成績"),
                      sp + sp + QStringLiteral("１ヶ月間の全成績"), sp + sp + QStringLiteral("１年間の全成績"),
                      sp + sp + QStringLiteral("今までの全成績\"")});
    Combo2->setCurrentIndex(2);

    // 5.
    twips::setLeft(List5[0], 0.02 * formWidth_);
    yieldToEvents();
    if (unloaded_)
        return;

    // 6. One column per step.
    for (int i = 1; i <= n; ++i)
        createColumn(i, (i - 1) * w + twips::left(List5[0]), w);

    // 7.
    if (!edition().older())
        Picture2->raise();
    twips::setRect(Picture2, 0, 0, std::max(formWidth_, kDesignWidth), screenHeight);
    twips::setRect(Picture6, 0, twips::top(Label5), formWidth_, twips::top(HScroll1) - twips::top(Label5));
    twips::setWidth(Label5, formWidth_);
}

void seisekitime1::createColumn(int i, double x, double /*columnWidth*/)
{
    const QString num = QString::number(i);
    QLabel* number = cloneLabel(Label1[0], this, "Label1", i);
    twips::setLeft(number, x);
    number->setText(num);
    number->show();
    Label1.push_back(number);

    ClickLabel* name = cloneLabel(Label3[0], this, "Label3", i);
    name->setCursor(Label3[0]->cursor());
    twips::setLeft(name, x + twips::width(Label1[0]));
    name->setText(G.stepNames[size_t(i)]);
    name->setToolTip(G.stepNames[size_t(i)]);
    name->show();
    connect(name, &ClickLabel::clicked, this, [this, i] { Label3_Click(i); });
    Label3.push_back(name);

    QPushButton* start = cloneButton(Command4[0], this, "Command4", i);
    twips::setLeft(start, x);
    start->setText(QStringLiteral("ｽﾀｰﾄ(&") + num + u')');
    start->show();
    connect(start, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    Command4.push_back(start);

    QLineEdit* lock = cloneLineEdit(Text1[0], this, "Text1", i);
    twips::setLeft(lock, x);
    lock->hide();
    Text1.push_back(lock);

    QLabel* today = cloneLabel(Label9[0], this, "Label9", i);
    twips::setLeft(today, x);
    today->setText(num);
    today->show();
    Label9.push_back(today);
    QLabel* total = cloneLabel(Label10[0], this, "Label10", i);
    twips::setLeft(total, x + twips::width(Label9[0]));
    total->setText(num);
    total->show();
    Label10.push_back(total);

    QLabel* todayCounts = cloneLabel(Label14[0], this, "Label14", i);
    twips::setLeft(todayCounts, x);
    todayCounts->show();
    Label14.push_back(todayCounts);
    QLabel* totalCounts = cloneLabel(Label15[0], this, "Label15", i);
    twips::setLeft(totalCounts, x + twips::width(Label14[0]));
    totalCounts->show();
    Label15.push_back(totalCounts);

    // The recent window's counts are written only here, from the
    // statistics as they stand when the menu loads.
    QLabel* recent = cloneLabel(Label8[0], this, "Label8", i);
    twips::setLeft(recent, x);
    const int L = G.currentLearner;
    const size_t k = size_t(stepLearnerIndex(i, std::clamp(L, 0, kMaxLearner)));
    recent->setText(QStringLiteral("最近") + G.standards.passJudgeDays[size_t(i)].toText() + QStringLiteral("日=")
                    + QString::number(G.recentPlays[k]) + QStringLiteral("回 / ") + QString::number(G.recentPoints[k])
                    + QStringLiteral("点"));
    recent->show();
    Label8.push_back(recent);

    SortedListBox* list = cloneList(List5[0], this, "List5", i);
    twips::setLeft(list, x);
    list->show();
    list->raise();
    List5.push_back(list);

    QLabel* target = cloneLabel(Label7[0], this, "Label7", i);
    twips::setLeft(target, x);
    const QString head = QStringLiteral("目標=") + QString::number(G.standards.passTimeA[size_t(i)]) + QStringLiteral("秒");
    if (G.standards.targetPoints[size_t(i)] == 9999)
        target->setText(head + QStringLiteral(" --------"));
    else
        target->setText(head + u' ' + QString::number(G.standards.targetPlays[size_t(i)]) + QStringLiteral("回/")
                        + QString::number(G.standards.targetPoints[size_t(i)]) + QStringLiteral("点(×")
                        + singleText(G.standards.pointRate[size_t(i)]) + u')');
    target->show();
    Label7.push_back(target);

    QPushButton* ranking = cloneButton(Command3[0], this, "Command3", i);
    ranking->hide();
    Command3.push_back(ranking);
}

// --- Activate --------------------------------------------------------------

bool seisekitime1::isPractice(int step) const
{
    return step >= 1 && step < int(Label3.size()) && Label3[size_t(step)]->text().contains(QStringLiteral("練"));
}

bool seisekitime1::isTeacherEntry() const
{
    const QString& name = G.currentLearnerName;
    return name.contains(QStringLiteral("★")) || name.contains(QStringLiteral("先生"));
}

void seisekitime1::onActivate()
{
    HandlerScope running(this);
    const int n = stepCount();
    const QString& name = G.currentLearnerName;
    const bool printOn = G.printEnabled.toDouble() == 1;

    // 1., 2. Teacher buttons.
    if (edition().older()) {
        Command27->setVisible(name.contains(QStringLiteral("先生")) && printOn);
        Command8->setVisible(name.trimmed() == QStringLiteral("先生"));
        Picture11->Command24[1]->setVisible(name.contains(QStringLiteral("先生")));
    } else {
        Command27->setVisible(isTeacherEntry() && printOn);
        Command8->setVisible(isTeacherEntry());
        Picture11->Command24[1]->setVisible(isTeacherEntry());
    }

    // 3. Minutes since sign-in.
    Label17->setText(QStringLiteral("起動後") + QString::number(minutesSinceSignIn(secondsSinceMidnight(), G.learnerStartSeconds))
                     + QStringLiteral("分"));

    // 4.
    acceptKeys = 0;
    twips::setWidth(Picture2, std::max(formWidth_, kDesignWidth));
    Picture2->show();
    yieldToEvents();
    if (unloaded_)
        return;

    // 5.
    Option1[1]->setText(QStringLiteral("累計順"));
    Option1[2]->setText(QStringLiteral("本日順"));

    // 6.
    Forms::unload(FormName::namesel);
    Main1::CountPlays();

    // 7. Plays today over all steps.
    const int L = std::clamp(int(G.currentLearner), 0, kMaxLearner);
    double playsToday = 0;
    for (int s = 1; s <= kMaxStep; ++s)
        playsToday += G.todayPlays[size_t(stepLearnerIndex(s, L))];
    G.todayPlayTotal = qint16(playsToday);
    Label18->setText(QStringLiteral("本日総回数＝") + QString::number(G.todayPlayTotal) + QStringLiteral("回"));

    // 8.
    ProgressBar1->setMaximum(n);

    // 9. The default listing: points in total.  Names and school years are
    // taken afresh on every activation.
    viewer_.reset();
    listKind = Var(2);
    optionsLocked = 1;
    selectOption1(1);
    if (unloaded_)
        return;
    Option2_Click(1);
    selectOption2(1);
    if (unloaded_)
        return;
    Command1->setEnabled(true);
    optionsLocked = 0;

    // 10. Practice steps drill with fixed pass times and list nothing.
    for (int i = 1; i <= n; ++i) {
        if (isPractice(i)) {
            G.standards.passTimeA[size_t(i)] = 600;
            G.standards.passTimeB[size_t(i)] = 600;
        } else {
            List5[size_t(i)]->show();
        }
    }

    // 11., 12.
    Picture6->hide();
    Label12->setText(G.currentLearnerGradeLabel + u' ' + name.trimmed());
    // A name as long as the roster's field would run under the site text:
    // a smaller font keeps it whole.
    Label12->setFont(fittedToWidth(uiFont(15, true), Label12->text(), Label12->contentsRect().width()));
    Label13->setText(G.siteText + u':' + QString::number(G.currentLearner));
    Label11->setText(G.regionTitle);
    QFont titleFont = Label11->font();
    titleFont.setPointSizeF(G.regionTitle.size() > 9 ? 20 : 24);
    Label11->setFont(titleFont);

    // 13. The scroll position carries over from the last visit.
    double first = G.firstVisibleStep.toDouble();
    if (first == 0 || first > HScroll1->maximum())
        first = 1;
    G.firstVisibleStep = Var(first);
    HScroll1->setValue(int(first));
    G.firstVisibleStep = Var(first);
    placeColumns(true);
    yieldToEvents();
    if (unloaded_)
        return;

    // 14. Counts of today and in total.
    for (int i = 1; i <= n; ++i) {
        fill(Label7[size_t(i)], 0x00E0E0E0);
        fill(Label8[size_t(i)], 0x00E0E0E0);
        if (isPractice(i)) {
            for (QWidget* c : std::initializer_list<QWidget*>{List5[size_t(i)], Label7[size_t(i)], Label8[size_t(i)],
                                                              Label14[size_t(i)], Label15[size_t(i)], Label9[size_t(i)],
                                                              Label10[size_t(i)]})
                c->hide();
        }
        const size_t k = size_t(stepLearnerIndex(i, L));
        if (G.totalPlays[k] != 0)
            Label15[size_t(i)]->setText(QString::number(G.totalPlays[k]) + QStringLiteral("回/")
                                        + QString::number(G.totalPoints[k]) + QStringLiteral("点"));
        else
            Label15[size_t(i)]->setText(QStringLiteral("------"));
        if (G.todayPlays[k] != 0)
            Label14[size_t(i)]->setText(numberText(G.todayPlays[k]) + QStringLiteral("回/")
                                        + QString::number(G.todayPoints[k]) + QStringLiteral("点"));
        else
            Label14[size_t(i)]->setText(QStringLiteral("-----"));
    }

    // 15.
    for (int i = 1; i <= n; ++i)
        Command4[size_t(i)]->setEnabled(false);
    Command9_Click();

    // 16., 17.
    Picture2->hide();
    ProgressBar1->hide();
    yieldToEvents();
    if (unloaded_)
        return;
    acceptKeys = 1;
}

void seisekitime1::onUnload()
{
    unloaded_ = true;
    acceptKeys = 0;
}

void seisekitime1::showBusyPanel()
{
    twips::setWidth(Picture2, std::max(formWidth_, kDesignWidth));
    Picture2->raise();
    Picture2->show();
}

// --- Columns -------------------------------------------------------------

void seisekitime1::placeColumns(bool wholeTwips)
{
    const double margin = twips::left(List5[0]);
    const double first = G.firstVisibleStep.toDouble();
    const double label1Width = twips::width(Label1[0]);
    for (int i = 1; i < int(List5.size()); ++i) {
        const size_t k = size_t(i);
        double l = columnLeft(i, first, margin, twips::width(List5[k]), formWidth_);
        if (wholeTwips)
            l = std::nearbyint(l);
        for (QWidget* c : std::initializer_list<QWidget*>{List5[k], Command4[k], Text1[k], Label1[k], Label7[k],
                                                          Label8[k], Label9[k], Label14[k]})
            twips::setLeft(c, l);
        twips::setLeft(Label3[k], l + label1Width);
        twips::setLeft(Label10[k], l + twips::width(Label9[k]));
        twips::setLeft(Label15[k], l + twips::width(Label14[k]));
    }
}

void seisekitime1::HScroll1_Change()
{
    HandlerScope running(this);
    double first = HScroll1->value();
    if (first > stepCount())
        first = 1;
    G.firstVisibleStep = Var(first);
    placeColumns(false);
}

// --- Keys and starting a step ----------------------------------------------

void seisekitime1::Form_KeyPress(const QString& typed)
{
    HandlerScope running(this);
    if (acceptKeys == 0 || typed.size() != 1)
        return;
    const QChar c = typed[0];
    int step = 0;
    if (c >= u'1' && c <= u'9')
        step = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'd')
        step = 10 + (c.unicode() - u'a');
    else if (c == u'0') {
        if (Command1->isEnabled())
            Command1_Click();
        return;
    }
    if (step >= 1 && step <= stepCount())
        Command4_Click(step);
}

void seisekitime1::Command4_Click(int index)
{
    HandlerScope running(this);
    if (index < 1 || index >= int(Command4.size()))
        return;
    if (!Picture7->isHidden() || !Command4[size_t(index)]->isEnabled())
        return;
    showBusyPanel();
    G.currentStep = qint16(index);
    yieldToEvents();
    acceptKeys = 0;
    if (unloaded_)
        return;
    Main1::StartDrill();
}

void seisekitime1::Label3_Click(int index)
{
    HandlerScope running(this);
    if (index < 1 || index >= int(Command4.size()) || !Picture7->isHidden())
        return;
    if (!Command4[size_t(index)]->isEnabled())
        return;
    G.currentStep = qint16(index);
    Main1::StartDrill();
    Forms::unload(this);
}

void seisekitime1::Command1_Click()
{
    HandlerScope running(this);
    if (!Forms::isRegistered(FormName::namesel)) {
        msgBox(QStringLiteral("名前を選ぶ画面が見つかりません。"));
        return;
    }
    showBusyPanel();
    yieldToEvents();
    if (unloaded_)
        return;
    // The learner's session ends here: the next one tells the roster's
    // problems afresh.
    G.graphRosterProblemsTold.clear();
    Forms::show(FormName::namesel);
    yieldToEvents();
}

void seisekitime1::Command27_Click()
{
    HandlerScope running(this);
    Forms::show(FormName::FormPrint0);
}

// --- Teacher panel ---------------------------------------------------------

void seisekitime1::Command8_Click()
{
    HandlerScope running(this);
    Picture7->show();
    Picture7->raise();
    if (!edition().older()) {
        Text3->setFocus();
        const QString problem = teacherpanel::untypablePasswordMessage(G.teacherPassword);
        if (!problem.isEmpty())
            msgBox(problem, QStringLiteral("注意"));
        return;
    }
    try {
        keyFileFolder = readKeyFileFolder(G.dataRoot);
    } catch (const DataFileError& e) {
        msgBox(e.message(), QStringLiteral("注意"));
        keyFileFolder.clear();
    }
    Text2->setText(keyFileFolder);
    Text2->setFocus();
}

void seisekitime1::Command10_Click(int index)
{
    HandlerScope running(this);
    if (index < 0 || index > 1)
        return;
    if (!edition().older()) {
        if (!teacherpanel::passwordAccepts(Text3->text(), G.teacherPassword)) {
            msgBox(QStringLiteral("パスワードを入力して下さい"));
            return;
        }
        openTool(index);
        return;
    }
    const QString folder = Text2->text();
    const QString notFound = QStringLiteral("キーフロッピーが見つかりません。");
    if (!teacherpanel::keyFileReadable(folder)) {
        msgBox(notFound, QStringLiteral("注意"));
        return;
    }
    if (folder != keyFileFolder) {
        if (!teacherpanel::folderCanBeRemembered(folder)) {
            msgBox(QStringLiteral("「\"」を含むフォルダは記憶できません。別のフォルダを指定して下さい。"),
                   QStringLiteral("注意"));
            return;
        }
        try {
            keyFileFolder = readKeyFileFolder(G.dataRoot);
            writeKeyFileFolder(G.dataRoot, folder);
        } catch (const DataFileError&) {
            msgBox(notFound, QStringLiteral("注意"));
            return;
        }
    }
    openTool(index);
}

void seisekitime1::openTool(int index)
{
    Forms::show(index == 0 ? FormName::FrmData : FormName::FrmTimeData);
    Forms::unload(this);
}

void seisekitime1::Command12_Click()
{
    HandlerScope running(this);
    Picture7->hide();
}

// --- Availability ----------------------------------------------------------

void seisekitime1::Command9_Click()
{
    HandlerScope running(this);
    const Availability a = computeAvailability(availabilityInputFromState());
    G.qualifyingStepCleared = Var(a.qualifyingStepCleared ? 1 : 0);
    for (int i = 1; i <= stepCount() && i < int(Command4.size()); ++i) {
        const size_t k = size_t(i);
        if (a.enabled[k])
            Command4[k]->setEnabled(true);
        if (!a.lockBox[k].has_value())
            continue;
        if (*a.lockBox[k]) {
            Command4[k]->setEnabled(false);
            Text1[k]->setText(kLockText);
            Text1[k]->raise();
            Text1[k]->show();
        } else {
            Text1[k]->hide();
        }
    }
    Picture6->raise();
}
