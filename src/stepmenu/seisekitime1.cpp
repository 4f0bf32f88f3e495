// The step menu at work: load and activation, scrolling the columns, keys,
// starting a step, leaving, the teacher panel and the availability of the
// steps.  Its controls are made in seisekitime1_design.cpp; the listings are
// in seisekitime1_listings.cpp and seisekitime1_listingmodes.cpp.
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
const QString kLockText = QStringLiteral("やりすぎ禁止");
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

// --- Load ----------------------------------------------------------------

void seisekitime1::onLoad()
{
    HandlerScope running(this);
    formWidth_ = twips::screenWidth();
    const double screenHeight = twips::screenHeight();

    // The all-results listing starts with the month, the period its box
    // shows.  The form and its busy panel take the season's colour; the
    // panel covers the form from its top left corner until Activate ends.
    G.periodCode = Var(3);
    const quint32 season = quint32(G.seasonColour.toDouble());
    fill(this, season);
    fill(Picture2, season);
    twips::setLeft(Picture2, 0);
    twips::setTop(Picture2, 0);

    // A column copies its template's size, so the templates take the
    // column width before any column is made.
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

    // The school-year box takes over the sign-in form's filter.
    Combo1->addItems({QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
                      QStringLiteral("中３"), QStringLiteral("中２"), QStringLiteral("中１"), QStringLiteral("小６"),
                      QStringLiteral("小５"), QStringLiteral("小４"), QStringLiteral("小３"), QStringLiteral("小２"),
                      QStringLiteral("小１")});
    const int filterIndex = Combo1->findText(G.gradeFilter.toText());
    Combo1->setCurrentIndex(filterIndex >= 0 ? filterIndex : 0);

    // Periods of the all-results listing, the month chosen.
    const QString sp = wideSpaces(1);
    Combo2->addItems({sp + sp + sp + QStringLiteral("今週の全成績"), sp + sp + QStringLiteral("先週からの全成績"),
                      sp + sp + QStringLiteral("１ヶ月間の全成績"), sp + sp + QStringLiteral("１年間の全成績"),
                      sp + sp + QStringLiteral("今までの全成績\"")});
    Combo2->setCurrentIndex(2);

    // The first column keeps a margin from the form's left edge.
    twips::setLeft(List5[0], 0.02 * formWidth_);
    yieldToEvents();
    if (unloaded_)
        return;

    // One column per step.
    for (int i = 1; i <= n; ++i)
        createColumn(i, (i - 1) * w + twips::left(List5[0]), w);

    // The busy panel covers the whole screen, in front of the new columns
    // (the older revision leaves their lists showing over it until Activate
    // ends); the listings' progress panel covers the columns between the
    // banner and the scroll bar.
    if (!edition().older())
        Picture2->raise();
    twips::setRect(Picture2, 0, 0, std::max(formWidth_, kDesignWidth), screenHeight);
    twips::setRect(Picture6, 0, twips::top(Label5), formWidth_, twips::top(HScroll1) - twips::top(Label5));
    twips::setWidth(Label5, formWidth_);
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

    // Printing, the teacher panel and the graph's print button are for
    // teacher entries; the older revision knows a teacher by "先生" alone.
    if (edition().older()) {
        Command27->setVisible(name.contains(QStringLiteral("先生")) && printOn);
        Command8->setVisible(name.trimmed() == QStringLiteral("先生"));
        Picture11->Command24[1]->setVisible(name.contains(QStringLiteral("先生")));
    } else {
        Command27->setVisible(isTeacherEntry() && printOn);
        Command8->setVisible(isTeacherEntry());
        Picture11->Command24[1]->setVisible(isTeacherEntry());
    }

    // Minutes since sign-in, written once a visit.
    Label17->setText(QStringLiteral("起動後") + QString::number(minutesSinceSignIn(secondsSinceMidnight(), G.learnerStartSeconds))
                     + QStringLiteral("分"));

    // No key starts anything until the activation is done; the busy panel
    // covers the form meanwhile.
    acceptKeys = 0;
    twips::setWidth(Picture2, std::max(formWidth_, kDesignWidth));
    Picture2->show();
    yieldToEvents();
    if (unloaded_)
        return;

    // Captions of the points listing chosen below.
    Option1[1]->setText(QStringLiteral("累計順"));
    Option1[2]->setText(QStringLiteral("本日順"));

    // The sign-in form is done with; the statistics are counted afresh from
    // the grade file for this visit.
    Forms::unload(FormName::namesel);
    Main1::CountPlays();

    // Plays today over all steps.
    const int L = std::clamp(int(G.currentLearner), 0, kMaxLearner);
    double playsToday = 0;
    for (int s = 1; s <= kMaxStep; ++s)
        playsToday += G.todayPlays[size_t(stepLearnerIndex(s, L))];
    G.todayPlayTotal = qint16(playsToday);
    Label18->setText(QStringLiteral("本日総回数＝") + QString::number(G.todayPlayTotal) + QStringLiteral("回"));

    // The busy panel's bar counts the steps as the default listing ranks
    // them.
    ProgressBar1->setMaximum(n);

    // The default listing: points in total.  Names and school years are
    // taken afresh on every activation.  While the options are locked, the
    // view option's handler only clears the screen for a listing and leaves
    // the rest to the activation.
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

    // Practice steps drill with fixed pass times and list nothing.
    for (int i = 1; i <= n; ++i) {
        if (isPractice(i)) {
            G.standards.passTimeA[size_t(i)] = 600;
            G.standards.passTimeB[size_t(i)] = 600;
        } else {
            List5[size_t(i)]->show();
        }
    }

    Picture6->hide();
    // The header: grade label and name, site and learner number, title.
    Label12->setText(G.currentLearnerGradeLabel + u' ' + name.trimmed());
    // A name as long as the roster's field would run under the site text:
    // a smaller font keeps it whole.
    Label12->setFont(fittedToWidth(uiFont(15, true), Label12->text(), Label12->contentsRect().width()));
    Label13->setText(G.siteText + u':' + QString::number(G.currentLearner));
    Label11->setText(G.regionTitle);
    QFont titleFont = Label11->font();
    titleFont.setPointSizeF(G.regionTitle.size() > 9 ? 20 : 24);
    Label11->setFont(titleFont);

    // The scroll position carries over from the last visit.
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

    // Counts of today and in total.  A practice step shows only its
    // number, name and start button.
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

    // Only the availability routine enables a start button.
    for (int i = 1; i <= n; ++i)
        Command4[size_t(i)]->setEnabled(false);
    Command9_Click();

    // Keys start steps once the busy panel is gone.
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
