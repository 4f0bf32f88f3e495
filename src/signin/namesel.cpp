#include "namesel.h"

#include "namedcontrol.h"
#include "listbox.h"
#include "foundation/edition.h"
#include "foundation/frmver.h"
#include "foundation/progselbas.h"
#include "foundation/sounds.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <unistd.h>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <cmath>
#include <memory>

const QString namesel::kPrompt = QStringLiteral("名前を選びなさい");

namespace {
const QString kLineZero = QStringLiteral("－－－－－－");
const QString kSecondCopyText = QStringLiteral(
    "このプログラムと同じプログラムがすでに起動され、完全に終了されていません。"
    "同じプログラムを完全に終了させてから実行してください。");
}

namesel::namesel() : Form(QString::fromUtf8(kName))
{
    Picture8 = control<QLabel>(this, "Picture8");
    Picture8->setText(QStringLiteral("開発中"));
    Picture8->setAlignment(Qt::AlignCenter);
    Picture8->setFont(resized(Picture8->font(), 20, true));
    setBackground(Picture8, 0x000000FF);
    setForeground(Picture8, 0x00FFFFFF);
    Picture8->hide();

    Label4 = control<QLabel>(this, "Label4");
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFont(resized(Label4->font(), 48, true));
    Label4->setCursor(Qt::PointingHandCursor);

    Label1 = control<QLabel>(this, "Label1");
    Label1->setText(kPrompt);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    Label1->setFont(uiFont(24, true));
    Label1->setMargin(6);
    setBackground(Label1, 0x00FFFFFF);

    Label2 = control<QLabel>(this, "Label2");
    Label2->hide();

    Combo1 = control<QComboBox>(this, "Combo1");
    Combo1->setToolTip(QStringLiteral("表示する学年を選びなさい"));
    Combo1->setFont(resized(Combo1->font(), 16));
    setBackground(Combo1, 0x00FFFFFF);
    // The box holds each filter text once; its text starts as "全学年".
    Combo1->addItems(filterTexts());
    Combo1->setCurrentIndex(0);
    Combo1->setMaxVisibleItems(12);
    // activated is emitted only when the user picks an entry, not when the current index is set
    // from code.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });

    const QStringList captions = {QStringLiteral("回数(今日／今まで）"), QStringLiteral("ポイント（今日／今まで）"),
                                  QStringLiteral("本日（ポイント／回数）"), QStringLiteral("今まで（ポイント／回数）")};
    for (int i = 0; i < 4; ++i) {
        // Object names Option1_0 to Option1_3, matching the index passed to Option1_Click.
        auto* o = control<QRadioButton>(this, QStringLiteral("Option1_%1").arg(i).toUtf8().constData());
        o->setText(captions[i]);
        o->setFont(resized(o->font(), 12));
        // clicked comes from the user only; setChecked from code does not emit it, which is why
        // onActivate calls Option1_Click itself.
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1.push_back(o);
    }
    Option1[0]->setChecked(true);

    List1 = control<ListBox>(this, "List1");
    List1->setFont(uiFont(14.25, false));
    setBackground(List1, 0x00FFFFFF);
    // Three newspaper columns, scrolled sideways, as the learners fill them
    // (the cell size follows the form's size in layOut).
    connect(List1, &ListBox::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(List1, &ListBox::clicked, this, [this] { List1_Click(); });
    connect(List1, &ListBox::doubleClicked, this, [this] { List1_DblClick(); });

    Command14 = control<QPushButton>(this, "Command14");
    Command14->setText(QStringLiteral("O.K."));
    Command14->setFont(resized(Command14->font(), 20.25, true));
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });

    Command7 = control<QPushButton>(this, "Command7");
    Command7->setText(QStringLiteral("Parvixへ(0)"));
    Command7->setFont(resized(Command7->font(), 16, true));
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });

    Command1 = control<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("印刷"));
    Command1->setFont(resized(Command1->font(), 16));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // The busy panel covers the form from the start, while the list builds.
    for (QPushButton* b : {Command14, Command7, Command1})
        setBackground(b, 0x00F0F0F0);

    Picture5 = control<QLabel>(this, "Picture5");
    Picture5->setText(QStringLiteral("Just a moment, please."));
    Picture5->setAlignment(Qt::AlignCenter);
    Picture5->setFont(resized(Picture5->font(), 36, true));
    Picture5->raise();

    // The form sees every key before the control that has the focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Places the controls for the starting size straight away rather than waiting for a resize
    // event.
    resize(1024, 768);
    layOut();
}

void namesel::layOut()
{
    const int w = width(), h = height();
    Picture8->setGeometry(10, 10, 150, 44);
    Label4->setGeometry(170, 4, w - 340, 86);
    Label1->setGeometry(30, 98, w - 400, 60);
    Combo1->setGeometry(w - 340, 108, 310, 42);
    for (int i = 0; i < 4; ++i)
        Option1[i]->setGeometry(30 + i * (w - 60) / 4, 166, (w - 60) / 4 - 6, 30);
    List1->setGeometry(10, 204, w - 20, h - 204 - 88);
    // From the list's own new size: its viewport follows only later.
    const int columnWidth = std::max(60, (List1->contentsRect().width() - 2) / 3);
    List1->setCellSize(QSize(columnWidth, List1->fontMetrics().height() + 4));
    Command1->setGeometry(30, h - 76, 150, 64);
    Command14->setGeometry(w - 430, h - 78, 200, 68);
    Command7->setGeometry(w - 220, h - 78, 200, 68);
    Picture5->setGeometry(0, 0, w, h);
}

void namesel::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    layOut();
}

bool namesel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Return and Enter become 13 and a single ASCII character becomes its code; anything else
        // stays 0 and goes on to the control.
        int ascii = 0;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            ascii = 13;
        else if (k->text().size() == 1 && k->text().at(0).unicode() < 128)
            ascii = k->text().at(0).unicode();
        if (ascii != 0) {
            // The form's shortcuts are tried first, and Enter or Space on the list only after
            // them.
            if (Form_KeyPress(ascii))
                return true;
            if (watched == List1 && List1_KeyPress(ascii))
                return true;
        }
    } else if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Label4_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void namesel::setBusy(bool busy)
{
    Picture5->setVisible(busy);
    if (busy)
        Picture5->raise();
}

void namesel::onLoad()
{
    // The season colour is held as a variant and read through a double.
    const quint32 colour = quint32(G.seasonColour.toDouble());
    setBackground(this, colour);
    setBackground(Picture5, colour);
    Picture5->move(0, 0);
    setBusy(true);

    // The random generator is seeded from the seconds since midnight.
    services().seedRandom(quint32(secondsSinceMidnight()));
    // Only older editions check for a second running copy and end the program when one holds the
    // lock.
    if (edition().older() && anotherCopyRunning()) {
        msgBox(kSecondCopyText, QStringLiteral("注意"), int(MsgOk) | MsgCritical);
        endProgram();
    }

    // Shown here, under the busy panel; its activation follows the load.
    setWindowFlag(Qt::FramelessWindowHint, true);
    // Maximizing resizes the form, and resizeEvent lays the controls out again for the new size.
    showMaximized();
    名簿表示();
    Label4->setText(G.regionTitle);
    Label4->setFont(resized(Label4->font(), 48, true));
    selectLineZero();
    // If the form was unloaded while events ran, nothing more may touch it.
    if (!yieldAndStay())
        return;
    setBusy(false);
}

bool namesel::yieldAndStay()
{
    // The QPointer turns null if the form is deleted during the yield; the name lookup also fails
    // once another form has taken its place.
    QPointer<namesel> self(this);
    yieldToEvents();
    return self && Forms::find(QString::fromUtf8(kName)) == self;
}

void namesel::onActivate()
{
    if (edition().older())
        Command1->setVisible(G.printEnabled.toDouble() == 1);
    if (!yieldAndStay())
        return;
    Picture8->setVisible(G.devFolderMode == 1);
    if (!yieldAndStay())
        return;

    // Each activation returns to mode 1; setChecked emits no clicked, so Option1_Click is called
    // directly to rebuild the list, and a form that is gone afterwards is left alone.
    displayMode = 1;
    if (!Option1[1]->isChecked()) {
        Option1[1]->setChecked(true);
        Option1_Click(1);
        if (Forms::find(QString::fromUtf8(kName)) != this)
            return;
    }
    G.gradeFilter = Var(QStringLiteral("全学年"));
    Forms::unload(FormName::seisekitime1);

    if (!yieldAndStay())
        return;
    Label1->setText(kPrompt);
    Label1->hide();
    Label1->show();
    if (!yieldAndStay())
        return;
    setBusy(false);
}

void namesel::名簿表示()
{
    // The school year comes from today's date and the month the year starts in.
    const int schoolYear = schoolYearOn(today(), G.schoolYearStartMonth);
    G.schoolYear = Var(schoolYear);
    // The counts must be filled before storeRoster, which reads the statistics tables for the
    // counts of each work line.
    Main1::CountPlays();
    if (!yieldAndStay())
        return;

    std::shared_ptr<const RosterFile> file = readRosterFile(rosterPath(G.dataRoot));
    StoredRoster stored = storeRoster(file, displayMode);
    // The list owns its work lines; line r of List1 shows work line listed_[r - 1], one past the
    // dash line.
    List2 = std::move(stored.work);
    listed_ = listOrder(List2, schoolYear, Combo1->currentText());
    // Texts are put together only when List1 paints or asks for a line, so a rebuild makes none.
    List1->setLines(int(listed_.size()) + 1, [this](int row) {
        return row == 0 ? kLineZero : visibleLine(List2[listed_[row - 1]]);
    });
    selectLineZero();

    // A roster that needs mending is reported once per run, not at every
    // rebuild of the list.
    const QString problems = rosterProblemsMessage(file->path, stored.problems, RosterReader::SignIn);
    // G.rosterProblemsShown outlives rebuilds, so only a message that differs from the last one
    // shown is reported.
    if (!problems.isEmpty() && problems != G.rosterProblemsShown) {
        G.rosterProblemsShown = problems;
        showRosterProblems(problems);
    }
}

QString namesel::List3Line(int index) const
{
    // index counts from the first learner line, that is, list row minus one; outside listed_ it
    // gives an empty string.
    return index >= 0 && index < int(listed_.size()) ? parallelLine(List2[listed_[index]]) : QString();
}

void namesel::selectLineZero()
{
    {
        const QSignalBlocker block(List1);
        List1->setCurrentRow(0);
    }
    List1_Click();
}

void namesel::Combo1_Click()
{
    // The global filter follows the box before the rebuild reads the box's text.
    G.gradeFilter = Var(Combo1->currentText());
    名簿表示();
    List1->setFocus();
}

void namesel::Option1_Click(int index)
{
    displayMode = index;
    名簿表示();
}

bool namesel::takeNumberOfCurrentLine()
{
    const int k = List1->currentRow();
    if (k < 1)
        return false;
    // Label2 holds the number as text; Command14_Click reads and checks it.
    Label2->setText(numberAfterStar(List3Line(k - 1)));
    return true;
}

void namesel::List1_Click()
{
    const int k = List1->currentRow();
    if (k < 0)
        return;
    if (!takeNumberOfCurrentLine()) {
        Label1->setText(kPrompt);
        return;
    }
    // The name shown is the first 10 characters of the trimmed line, trimmed again so trailing
    // fill blanks drop.
    Label1->setText(trimBlanks(trimBlanks(List1->text(k)).left(10)));
}

void namesel::List1_DblClick()
{
    if (!takeNumberOfCurrentLine()) {
        Label1->setText(kPrompt);
        return;
    }
    // The text up to the first '/' is kept, trimmed, as the shown choice before confirming.
    QString line = trimBlanks(List1->text(List1->currentRow()));
    const qsizetype slash = line.indexOf(u'/');
    if (slash >= 0)
        line.truncate(slash);
    Label1->setText(trimBlanks(line));
    Command14_Click();
}

bool namesel::List1_KeyPress(int keyAscii)
{
    // Only Enter (13) and Space (32) confirm from the list; other keys reach the list itself.
    if (keyAscii != 13 && keyAscii != 32)
        return false;
    Command14_Click();
    return true;
}

bool namesel::Form_KeyPress(int keyAscii)
{
    // The '1' and '0' keys press the two buttons, but only while each is shown.
    if (keyAscii == '1' && !Command14->isHidden()) {
        Command14_Click();
        return true;
    }
    if (keyAscii == '0' && !Command7->isHidden()) {
        Command7_Click();
        return true;
    }
    return false;
}

void namesel::Command14_Click()
{
    // Once confirmed, the step menu is opening: a second confirmation (a
    // queued Enter or double-click) must not sign in twice.
    if (Command14->isHidden())
        return;
    const QString chosen = Label1->text();
    bool isNumber = false;
    const int learner = Label2->text().toInt(&isNumber);
    // Signing in needs a chosen name other than the prompt and a number in 1..kMaxLearner;
    // anything else only sounds the wrong tone.
    if (chosen == kPrompt || chosen.isEmpty() || !isNumber || learner < 1 || learner > kMaxLearner) {
        PlayWrongSound();
        return;
    }
    // Whole seconds, halves rounding to even (30.5 is 30, 31.5 is 32).
    G.learnerStartSeconds = qint32(std::nearbyint(secondsSinceMidnight()));
    // Name and grade label come from the tables storeRoster filled, indexed by learner number.
    G.currentLearner = qint16(learner);
    G.currentLearnerName = G.learnerNames[learner];
    G.currentLearnerGradeLabel = G.learnerGradeLabels[learner];

    // Hiding the button before yielding makes any queued confirmation return at the check above.
    Command14->hide();
    setBusy(true);
    if (!yieldAndStay())
        return;
    progselbas::InitStepCatalogue();
    // The step menu unloads this form when it activates.  Should it not
    // have opened, the form stays usable instead of hiding behind its panel.
    if (Forms::find(QString::fromUtf8(kName)) == this && !Forms::isLoaded(FormName::seisekitime1)) {
        Command14->show();
        setBusy(false);
    }
}

void namesel::Command7_Click()
{
    // The program ends whether or not the launcher started; a failure is only reported first.
    const LauncherCommand c = launcherCommand(services().programFolder, G.devFolderMode);
    if (!services().startProgram(c.program, c.args, c.workDir)) {
        msgBox(QStringLiteral("Parvix を起動できませんでした。\r\n「%1」がないか、起動できません。\r\n"
                              "このプログラムを終了します。")
                   .arg(QDir::toNativeSeparators(c.program)),
               QStringLiteral("Parvixへ"), int(MsgOk) | MsgExclamation);
    }
    endProgram();
}

void namesel::Label4_Click()
{
    frmver* about = Forms::load<frmver>();
    if (!about)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    about->move(origin.x() + (width() - about->width()) / 2, origin.y() + (height() - about->height()) / 2);
    Forms::showModal(about);
}

void namesel::Command1_Click()
{
    Forms::show(FormName::FormPrint0);
}

// cleanPath resolves the "..": a program folder /opt/p/bin gives /opt/起動/起動/ in development mode
// and /opt/p/起動/ otherwise, and only the latter gets the "001" argument.
LauncherCommand launcherCommand(const QString& programFolder, int devFolderMode)
{
    const QString base = QDir::cleanPath(programFolder);
    LauncherCommand c;
    if (devFolderMode != 0) {
        c.program = QDir::cleanPath(base + QStringLiteral("/../../起動/起動/Parvix.exe"));
    } else {
        c.program = QDir::cleanPath(base + QStringLiteral("/../起動/Parvixc.exe"));
        c.args << QStringLiteral("001");
    }
    // The started program runs in its own folder.
    c.workDir = QFileInfo(c.program).absolutePath();
    return c;
}

// The lock name joins the edition, the user id and the first 16 hex characters of the SHA-1 of the
// program's path, so other users or copies in other folders each get their own lock.
QString secondCopyLockPath(unsigned user)
{
    const QString program = QDir::cleanPath(services().programFolder) + u'/' + edition().name;
    const QByteArray key = QCryptographicHash::hash(program.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + u'/' + edition().name + u'-' + QString::number(user) + u'-' + QString::fromLatin1(key)
        + QStringLiteral(".lock");
}

QString secondCopyLockPath()
{
    return secondCopyLockPath(unsigned(::getuid()));
}

bool anotherCopyRunning()
{
    // The statics keep the lock for the rest of the process; a later call with the same path finds
    // it held and reports no other copy.
    static std::unique_ptr<QLockFile> held;
    static QString heldPath;
    const QString path = secondCopyLockPath();
    if (held && heldPath == path)
        return false;
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a copy that is no longer running (its
    // process gone) leaves a stale lock, never an old one.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: a held lock fails at once.
    if (!lock->tryLock(0))
        // A lock that cannot be made at all (no temporary folder) says
        // nothing about another copy; only a held lock refuses the start.
        return lock->error() == QLockFile::LockFailedError;
    // Kept until the process ends, so the lock file stays while this copy runs.
    held = std::move(lock);
    heldPath = path;
    return false;
}
