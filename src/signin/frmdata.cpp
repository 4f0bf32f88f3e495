#include "frmdata.h"

#include "namedcontrol.h"
#include "foundation/gradefile.h"
#include "foundation/rosterfile.h"
#include "foundation/state.h"
#include "platform/dates.h"
#include "platform/fonts.h"
#include "platform/inputhold.h"
#include "platform/services.h"
#include "platform/variant.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <functional>

// The list's lines, made only when the view asks for them.
class RecordListModel : public QAbstractListModel {
public:
    RecordListModel(const RecordListing& listing, const BrowserRoster& roster, const SiteMark& site, QObject* parent)
        : QAbstractListModel(parent), listing_(listing), roster_(roster), site_(site)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : listing_.count();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= listing_.count())
            return QVariant();
        return listing_.line(index.row(), roster_, site_);
    }
    void reset(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const RecordListing& listing_;
    const BrowserRoster& roster_;
    const SiteMark& site_;
};

namespace {
const QString kTitle = QStringLiteral("注意");

// What failed on the first line, the system's reason under it.
const QString kCannotRead = QStringLiteral("成績ファイルを読めません。");
const QString kCannotChange = QStringLiteral("成績の記録を変更できません。");
const QString kCannotDelete = QStringLiteral("成績の記録を消去できません。");

void showGradeFileError(const QString& heading, const GradeFileError& e)
{
    msgBox(heading + u'\n' + e.description(), kTitle);
}
}

FrmData::FrmData() : Form(QString::fromUtf8(kName))
{
    setStyle(Style::MaximisedBorderless);
    setAutoFillBackground(true);

    Label5 = control<QLabel>(this, "Label5");
    Label5->setText(QStringLiteral("ダブルクリックすると変更、消去できます"));
    Label5->setFont(uiFont(14, true));

    List1 = control<QListView>(this, "List1");
    List1->setFont(uiFont(18));
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new RecordListModel(listing_, roster_, site_, this);
    List1->setModel(model_);
    // A click, and any other change of the selected line (the arrow keys,
    // the program), closes the edit panel.
    connect(List1, &QListView::clicked, this, [this] { List1_Click(); });
    connect(List1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { List1_Click(); });
    connect(List1, &QListView::doubleClicked, this, [this] { List1_DblClick(); });

    Command4 = control<QPushButton>(this, "Command4");
    Command4->setText(QStringLiteral("戻る"));
    Command4->setFont(uiFont(14, true));
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    Picture3 = control<QFrame>(this, "Picture3");
    Picture3->setFrameShape(QFrame::Box);
    Picture3->setAutoFillBackground(true);
    Label1 = control<QLabel>(Picture3, "Label1");
    Label2.resize(5, nullptr);
    for (int i : {0, 1, 2, 4}) {
        const QByteArray name = "Label2_" + QByteArray::number(i);
        Label2[size_t(i)] = control<QLabel>(Picture3, name.constData());
        Label2[size_t(i)]->setFont(uiFont(14));
    }
    Label1->setFont(uiFont(14, true));
    Label2[0]->setText(QStringLiteral("秒"));
    Combo1 = control<QComboBox>(Picture3, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(uiFont(14));
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    Text1_1 = control<QLineEdit>(Picture3, "Text1_1");
    Text1_1->setFont(uiFont(14));
    Text1_1->setAlignment(Qt::AlignRight);
    VScroll1 = control<QScrollBar>(Picture3, "VScroll1");
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(0, 6000);
    VScroll1->setPageStep(10);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    Command2 = control<QPushButton>(Picture3, "Command2");
    Command2->setText(QStringLiteral("変更して記録"));
    Command2->setFont(uiFont(12, true));
    Command2->setEnabled(false);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Command3 = control<QPushButton>(Picture3, "Command3");
    Command3->setText(QStringLiteral("消去"));
    Command3->setFont(uiFont(12, true));
    Command3->setEnabled(false);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Picture3->hide();

    Picture1 = control<QLabel>(this, "Picture1");
    Picture1->setAutoFillBackground(true);
    Picture1->hide();

    resize(1024, 768);
    layoutControls();
}

void FrmData::layoutControls()
{
    const int w = width(), h = height();
    Label5->setGeometry(16, 8, w - 32, 32);
    List1->setGeometry(16, 44, w - 32, h - 124);
    // The edit panel stands over the right end of the list while it is open.
    Picture3->setGeometry(w - 340, 60, 296, 360);
    Label1->setGeometry(12, 8, 270, 28);
    Label2[1]->setGeometry(12, 40, 130, 28);
    Label2[2]->setGeometry(12, 72, 270, 28);
    Label2[4]->setGeometry(150, 40, 130, 28);
    Combo1->setGeometry(12, 108, 270, 32);
    Text1_1->setGeometry(12, 152, 120, 32);
    VScroll1->setGeometry(136, 148, 20, 40);
    Label2[0]->setGeometry(162, 152, 40, 32);
    Command2->setGeometry(12, 220, 270, 48);
    Command3->setGeometry(12, 290, 270, 48);
    Command4->setGeometry(w - 200, h - 80, 184, 56);
    // The cover: 15360 × 11520 twips from the top left corner.
    Picture1->setGeometry(0, 0, 1024, 768);
}

void FrmData::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    layoutControls();
}

void FrmData::onLoad()
{
    List1->show();
    ListRecords();
    // Told once a visit: the listing after every change reads the roster
    // again, and it has not changed.
    if (!roster_.problems.isEmpty())
        showRosterProblems(roster_.problems);
}

void FrmData::LoadRoster()
{
    const int schoolYear = schoolYearOn(today(), G.schoolYearStartMonth);
    roster_ = readBrowserRoster(rosterPath(G.dataRoot), schoolYear);
    QSignalBlocker quiet(Combo1);
    Combo1->clear();
    Combo1->addItems(roster_.chooser);
}

void FrmData::ListRecords()
{
    QByteArray records;
    try {
        records = readWholeGradeFile();
    } catch (const GradeFileError& e) {
        showGradeFileError(kCannotRead, e);
    }
    model_->reset([&] {
        LoadRoster();
        site_ = siteMarkFromState();
        listing_.setRecords(std::move(records));
    });
}

int FrmData::lineCount() const
{
    return listing_.count();
}

QString FrmData::lineText(int line) const
{
    return listing_.line(line, roster_, site_);
}

int FrmData::currentLine() const
{
    const QModelIndex i = List1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void FrmData::selectLine(int line)
{
    if (line < 0 || line >= lineCount())
        List1->setCurrentIndex(QModelIndex());
    else
        List1->setCurrentIndex(model_->index(line));
    List1_Click();
}

void FrmData::List1_Click()
{
    Picture3->hide();
}

void FrmData::List1_DblClick()
{
    HandlerScope running(this);
    const int line = currentLine();
    if (line < 0)
        return;
    selectedLine_ = line;
    selectedRecord = listing_.recordNumber(line);
    Label1->setText(QString::number(selectedRecord));
    Command3->setEnabled(true);
    Command2->setEnabled(true);
    // The record as it stands in the file now; a change or deletion acts
    // only while it still holds these bytes.  When it no longer holds the
    // play that the line shows, another machine has deleted or changed
    // records since the listing, and the number names another play.
    GradeRecord g;
    try {
        GradeFile f = OpenGradeFile(GradeFileReadOnly);
        const bool locked = f.lock(LockKind::Shared);
        const bool there = f.get(selectedRecord, g);
        if (locked)
            f.unlock();
        if (!there || encodeGradeRecord(g) != listing_.recordBytes(line)) {
            recordsChanged();
            return;
        }
    } catch (const GradeFileError& e) {
        showGradeFileError(kCannotRead, e);
        return;
    }
    G.gradeRecordBuffer = g;
    selectedBytes_ = encodeGradeRecord(g);
    Label2[1]->setText(QStringLiteral("ﾚﾍﾞﾙ") + QString::number(g.step));
    Label2[2]->setText(shortDateText(oaToDate(g.date)));
    Label2[4]->setText(trimBlanks(roster_.gradeLabelOf(g.learner)));
    // The spinner first: its change writes its value into the result box,
    // and a result beyond its range (an aborted play) must show whole.
    VScroll1->setValue(std::clamp<qint32>(g.result, 0, 6000));
    Text1_1->setText(QString::number(g.result));
    Combo1->setCurrentText(chooserItem(g.learner, roster_.nameOf(g.learner)));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2[1]),
                       static_cast<QWidget*>(Label2[2]), static_cast<QWidget*>(Label2[4]),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text1_1),
                       static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(Label2[0])})
        w->show();
    Picture3->show();
    Picture3->raise();
}

void FrmData::VScroll1_Change()
{
    Text1_1->setText(QString::number(VScroll1->value()));
}

void FrmData::Combo1_Click()
{
    Label2[4]->setText(trimBlanks(roster_.gradeLabelOf(chooserLearner(Combo1->currentText()))));
}

void FrmData::recordsChanged()
{
    msgBox(QStringLiteral("ほかの機械で成績の記録が変わりました。一覧を読み直します。"), kTitle);
    ListRecords();
    selectLine(-1);
}

void FrmData::Command2_Click()
{
    HandlerScope running(this);
    if (selectedRecord < 1 || selectedBytes_.isEmpty())
        return;
    // The result: the whole seconds that the text begins with.
    static const QRegularExpression seconds(QStringLiteral(R"(^\s*\+?(\d+\.?\d*|\.\d+))"));
    const QString text = Text1_1->text();
    const double result = std::nearbyint(leadingNumber(text));
    if (!seconds.match(text).hasMatch() || result > 2147483647.0) {
        msgBox(QStringLiteral("秒数を0以上の数字で入力して下さい。"), kTitle);
        return;
    }
    GradeRecord g = decodeGradeRecord(selectedBytes_.constData());
    // The learner: a roster learner from the chooser, or the record's own.
    const int learner = chooserLearner(Combo1->currentText());
    const bool inRoster = learner >= 1 && learner <= kMaxLearner
        && roster_.chooser.contains(chooserItem(learner, roster_.nameOf(learner)));
    if (!inRoster && !(learner == g.learner && Combo1->currentText().contains(u'/'))) {
        msgBox(QStringLiteral("生徒を一覧から選んで下さい。"), kTitle);
        return;
    }
    g.result = qint32(result);
    g.learner = qint16(learner);
    try {
        if (!changeGradeRecord(selectedRecord, selectedBytes_, g)) {
            recordsChanged();
            return;
        }
    } catch (const GradeFileError& e) {
        showGradeFileError(kCannotChange, e);
        return;
    }
    G.gradeRecordBuffer = g;
    const int line = selectedLine_;
    ListRecords();
    selectLine(line);
}

void FrmData::Command3_Click()
{
    HandlerScope running(this);
    if (selectedRecord < 1 || selectedBytes_.isEmpty())
        return;
    if (msgBox(QStringLiteral("本当に消去しますか"), kTitle, MsgOkCancel) != AnswerOk)
        return;
    try {
        if (!deleteGradeRecord(selectedRecord, selectedBytes_)) {
            recordsChanged();
            return;
        }
    } catch (const GradeFileError& e) {
        showGradeFileError(kCannotDelete, e);
        return;
    }
    const int line = selectedLine_;
    selectedBytes_.clear();
    selectedRecord = 0;
    ListRecords();
    // The line that took the deleted line's place, or the last line.
    selectLine(std::min(line, lineCount() - 1));
}

void FrmData::Command4_Click()
{
    HandlerScope running(this);
    Picture1->show();
    Picture1->raise();
    Forms::show(FormName::seisekitime1);
    Forms::unload(this);
}

void FrmData::closeEvent(QCloseEvent* e)
{
    // A close message acts as "戻る": the step menu is gone behind the
    // browser, so closing the window alone would leave the program without
    // a screen.  The unload hides the form without a close message.  During
    // a wait for the grade file the close is dropped like a click, so that
    // nothing runs inside the handler that waits.
    e->ignore();
    if (inputHeld())
        return;
    Command4_Click();
}
