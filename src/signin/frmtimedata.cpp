#include "frmtimedata.h"

#include "namedcontrol.h"
#include "distributionpanel.h"
#include "standardscheck.h"
#include "standardshelp.h"
#include "standardssave.h"
#include "foundation/gradefile.h"
#include "foundation/edition.h"
#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace {
constexpr quint32 kBackground = 0x00C0FFC0;
constexpr quint32 kEditBox = 0x0080FF80;
constexpr quint32 kChanged = 0x0000FFFF;
constexpr quint32 kFixed = 0x00C0C0C0;
// The step number, then the twelve items of a line.
constexpr int kColumns = 1 + kStandardsItems;
constexpr int kRowHeight = 16;
const QString kTitle = QStringLiteral("注意");

QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(colorRef(kFixed));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(uiFont(8));
    return item;
}

// A cell keeps the text it showed when read and the characters the file
// held for it: while it still shows that text, nobody has changed it, and
// the save writes the file's characters back ("0030" stays "0030").
constexpr int kAsRead = Qt::UserRole;
constexpr int kShownAsRead = Qt::UserRole + 1;

QTableWidgetItem* cellItem(const QString& text, const QString& asRead)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setData(kAsRead, asRead);
    item->setData(kShownAsRead, text);
    return item;
}

QString savedText(const QTableWidgetItem* item)
{
    if (!item)
        return QString();
    return item->text() == item->data(kShownAsRead).toString() ? item->data(kAsRead).toString() : item->text();
}
}

GridInputText::GridInputText(FrmTimeData* form, QWidget* parent) : QLineEdit(parent), form_(form)
{
}

void GridInputText::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (!form_->Gridinputtext_KeyDown(e->key(), e->modifiers()))
        return;
    // The key-down is used up; typed characters still arrive.
    const QString text = e->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        form_->Gridinputtext_KeyPress(text);
}

FrmTimeData::FrmTimeData() : Form(QString::fromUtf8(kName))
{
    setStyle(Style::MaximisedWithBorder);
    setWindowTitle(QString::fromUtf8(kName));
    setAutoFillBackground(true);
    setBackground(this, kBackground);

    Picture1 = control<QWidget>(this, "Picture1");
    Picture1->setAutoFillBackground(true);
    setBackground(Picture1, kBackground);

    Label4 = control<QLabel>(Picture1, "Label4");
    Label4->setAutoFillBackground(true);
    setBackground(Label4, 0x0000C000);
    Label5 = control<QLabel>(Picture1, "Label5");
    Label5->setText(QStringLiteral("成績の基準となるデータを変更できます"));
    Label5->setFont(uiFont(18, true));
    Label6 = control<QLabel>(Picture1, "Label6");
    Label6->setText(QStringLiteral("列の説明"));
    Label6->setFont(uiFont(12, true));
    Label3 = control<QLabel>(Picture1, "Label3");
    Label3->setFont(uiFont(12));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The longer explanations take more than one line of the space beside
    // "元に戻す"; they wrap rather than lose their ends.
    Label3->setWordWrap(true);
    Label1 = control<QLabel>(Picture1, "Label1");
    Label1->setText(QStringLiteral("スペース：セルクリア　　Shift + ↓：セルコピー"));
    Label1->setFont(uiFont(12));

    MSFlexGrid1 = control<QTableWidget>(Picture1, "MSFlexGrid1");
    MSFlexGrid1->setColumnCount(kColumns);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    MSFlexGrid1->setFont(uiFont(10));
    MSFlexGrid1->setTextElideMode(Qt::ElideNone);
    // The captions break onto a second line where a column is too narrow
    // for them; the numbers of the cells hold no break and stay whole.
    MSFlexGrid1->setWordWrap(true);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) { MSFlexGrid1_Click(r, c); });

    Gridinputtext = new GridInputText(this, MSFlexGrid1->viewport());
    Gridinputtext->setObjectName(QStringLiteral("Gridinputtext"));
    Gridinputtext->setFrame(false);
    Gridinputtext->setAlignment(Qt::AlignRight);
    Gridinputtext->setFont(uiFont(10));
    Gridinputtext->setAutoFillBackground(true);
    setBackground(Gridinputtext, kEditBox);
    connect(Gridinputtext, &QLineEdit::textChanged, this, [this] { Gridinputtext_Change(); });

    Command2 = control<QPushButton>(Picture1, "Command2");
    Command2->setText(QStringLiteral("元に戻す"));
    Command3 = control<QPushButton>(Picture1, "Command3");
    Command3->setText(QStringLiteral("更新記録"));
    Command4 = control<QPushButton>(Picture1, "Command4");
    Command4->setText(QStringLiteral("戻る"));
    for (QPushButton* b : {Command2, Command3, Command4}) {
        b->setFont(uiFont(14, true));
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    Picture3 = new DistributionPanel(Picture1);
    Picture3->setAutoFillBackground(true);
    setBackground(Picture3, kBackground);

    Picture6 = control<QLabel>(this, "Picture6");
    Picture6->setText(QStringLiteral("Just a moment,please."));
    Picture6->setAlignment(Qt::AlignCenter);
    Picture6->setFont(uiFont(36, true));
    Picture6->setAutoFillBackground(true);
    setBackground(Picture6, 0x00808000);
    Picture6->hide();

    resize(1024, 768);
    layoutControls();
}

void FrmTimeData::layoutControls()
{
    const int w = width(), h = height();
    Picture1->setGeometry(0, 0, w, h);
    Label4->setGeometry(8, 8, 600, 36);
    Label5->setGeometry(16, 10, 590, 32);
    const int gridWidth = std::max(300, w - 420);
    // 33 rows' worth, one more for the caption row's second line.
    MSFlexGrid1->setGeometry(8, 52, gridWidth, (2 + 32) * kRowHeight + 4);
    const int below = MSFlexGrid1->geometry().bottom() + 6;
    Label1->setGeometry(8, below, gridWidth, 22);
    Label6->setGeometry(8, below + 28, 200, 22);
    Label3->setGeometry(8, below + 52, gridWidth - 200, std::max(80, h - below - 60));
    Command2->setGeometry(gridWidth - 180, below + 34, 180, 40);
    Command3->setGeometry(w - 360, h - 64, 160, 48);
    Command4->setGeometry(w - 180, h - 64, 160, 48);
    Picture3->setPanelGeometry(QRect(gridWidth + 20, 8, w - gridWidth - 28, h - 84));
    // The busy panel covers the screen.
    Picture6->setGeometry(0, 0, std::max(w, 1024), std::max(h, 768));
    if (MSFlexGrid1->columnCount() == kColumns) {
        const int col = MSFlexGrid1->viewport()->width() / kColumns;
        for (int c = 0; c < kColumns; ++c)
            MSFlexGrid1->setColumnWidth(c, col);
        MSFlexGrid1->setColumnWidth(1, int(col * 0.8));
        placeEditBox();
    }
}

void FrmTimeData::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    layoutControls();
}

void FrmTimeData::onLoad()
{
    layoutControls();
}

void FrmTimeData::onActivate()
{
    MSFlexGrid1->setColumnCount(kColumns);
    Label4->clear();
    Picture1->show();
    Command2_Click();
    row_ = rowCount() >= 1 ? 1 : 0;
    col_ = 1;
    selectionEnd_ = row_;
    Gridinputtext->show();
    layoutControls();
    Gridinputtext->setFocus();
    GridToText転送();
    Command7_Click();
}

int FrmTimeData::rowCount() const
{
    return MSFlexGrid1->rowCount() - 1;
}

QString FrmTimeData::cellText(int row, int column) const
{
    const QTableWidgetItem* item = MSFlexGrid1->item(row, column);
    return item ? item->text() : QString();
}

bool FrmTimeData::cellMarked(int row, int column) const
{
    const QTableWidgetItem* item = MSFlexGrid1->item(row, column);
    return item && item->background().color() == colorRef(kChanged);
}

void FrmTimeData::placeEditBox()
{
    if (row_ < 1 || row_ > rowCount()) {
        Gridinputtext->hide();
        Label3->setText(standardsColumnHelp(col_, edition().older()));
        return;
    }
    const QTableWidgetItem* item = MSFlexGrid1->item(row_, col_);
    if (item) {
        MSFlexGrid1->scrollToItem(item);
        Gridinputtext->setGeometry(MSFlexGrid1->visualItemRect(item));
    }
    Gridinputtext->show();
    Gridinputtext->raise();
    Gridinputtext->setFocus();
    Gridinputtext->setCursorPosition(std::min<int>(10, int(Gridinputtext->text().size())));
    Label3->setText(standardsColumnHelp(col_, edition().older()));
}

void FrmTimeData::moveTo(int row, int column)
{
    row_ = row;
    col_ = column;
    selectionEnd_ = row;
    GridToText転送();
    placeEditBox();
}

void FrmTimeData::MSFlexGrid1_Click(int row, int column)
{
    HandlerScope running(this);
    // The caption row and the step numbers are fixed: never current.
    if (row < 1 || column < 1 || row > rowCount())
        return;
    row_ = row;
    col_ = column;
    selectionEnd_ = row;
    placeEditBox();
    // The box shows the cell's value before the spread is rebuilt: that
    // read may wait for the grade file, and meanwhile the box already
    // stands on the clicked cell.
    GridToText転送();
    Command7_Click();
}

void FrmTimeData::TextToGrid転送()
{
    QTableWidgetItem* item = MSFlexGrid1->item(row_, col_);
    if (!item || row_ < 1)
        return;
    if (Gridinputtext->text() != item->text()) {
        item->setBackground(colorRef(kChanged));
        tableChanged = 1;
    }
    item->setText(Gridinputtext->text());
}

void FrmTimeData::GridToText転送()
{
    Gridinputtext->setText(cellText(row_, col_));
    Gridinputtext->setCursorPosition(std::min<int>(10, int(Gridinputtext->text().size())));
}

void FrmTimeData::Gridinputtext_Change()
{
    TextToGrid転送();
}

bool FrmTimeData::Gridinputtext_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape)
        return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Up:
        if (row_ > 1)
            moveTo(row_ - 1, col_);
        break;
    case Qt::Key_Down:
        if (shift) {
            if (selectionEnd_ < rowCount()) {
                ++selectionEnd_;
                // Copied cells are neither marked nor counted as a change.
                const QString text = Gridinputtext->text();
                for (int r = row_; r <= selectionEnd_; ++r)
                    if (QTableWidgetItem* item = MSFlexGrid1->item(r, col_))
                        item->setText(text);
            }
        } else if (row_ < rowCount()) {
            moveTo(row_ + 1, col_);
        }
        break;
    case Qt::Key_Left:
        if (col_ > 1)
            moveTo(row_, col_ - 1);
        break;
    case Qt::Key_Right:
        if (col_ < kColumns - 1)
            moveTo(row_, col_ + 1);
        break;
    default:
        break;
    }
    Command7_Click();
    GridToText転送();
    return true;
}

void FrmTimeData::Gridinputtext_KeyPress(const QString& text)
{
    // A space empties the cell; anything else is typed at the caret.
    if (text == QStringLiteral(" ")) {
        Gridinputtext->clear();
        return;
    }
    Gridinputtext->insert(text);
}

void FrmTimeData::Command2_Click()
{
    HandlerScope running(this);
    StandardsFile file;
    try {
        file = readStandardsFile(standardsTablePath());
        readFailed_ = false;
    } catch (const DataFileError& e) {
        // The grid stays empty and a save is refused: an unread table must
        // never overwrite the file.
        msgBox(e.message(), kTitle);
        readFailed_ = true;
    }
    readBytes_ = file.bytes;
    const std::vector<QStringList>& rows = file.rows;
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(1 + int(rows.size()));
    MSFlexGrid1->setRowHeight(0, 2 * kRowHeight);
    MSFlexGrid1->setItem(0, 0, fixedItem(QStringLiteral("レベル")));
    const QStringList captions = standardsColumnCaptions();
    for (int c = 1; c < kColumns; ++c)
        MSFlexGrid1->setItem(0, c, fixedItem(c <= captions.size() ? captions[c - 1] : QString()));
    for (int r = 1; r <= int(rows.size()); ++r) {
        MSFlexGrid1->setItem(r, 0, fixedItem(QString::number(r)));
        for (int c = 1; c < kColumns; ++c)
            MSFlexGrid1->setItem(r, c, cellItem(rows[size_t(r - 1)].value(c - 1), file.asRead[size_t(r - 1)].value(c - 1)));
    }
    savedRows_ = int(rows.size());
    // tableChanged keeps its value: edits read away still ask on leaving.
    if (row_ > rowCount())
        row_ = rowCount();
    if (selectionEnd_ > rowCount() || selectionEnd_ < row_)
        selectionEnd_ = row_;
    GridToText転送();
    placeEditBox();
}

void FrmTimeData::setBusy(bool busy)
{
    Picture6->setVisible(busy);
    if (busy)
        Picture6->raise();
}

bool FrmTimeData::Command3_Click()
{
    HandlerScope running(this);
    if (readFailed_) {
        msgBox(QStringLiteral("基準データを読み込めなかったので、記録しません。"), kTitle);
        return false;
    }
    std::vector<QStringList> rows;
    for (int r = 1; r <= savedRows_ && r <= rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < kColumns; ++c)
            cells << savedText(MSFlexGrid1->item(r, c));
        rows.push_back(cells);
    }
    // The check parses the table as the settings loader will read it back;
    // that table is what the shared arrays take after the save.
    StandardsTable table = G.standards;
    if (const auto problem = standardsSaveProblem(rows, &table)) {
        msgBox(*problem, kTitle);
        return false;
    }
    setBusy(true);
    yieldToEvents();
    // Another machine's save since this editor read the table would be
    // lost without a word: the file is replaced only while it holds what
    // this editor read, under a lock that every machine's editor takes for
    // the compare and the replace, and otherwise the teacher decides, the
    // edit kept till then.
    std::optional<QByteArray> expected = readBytes_;
    for (;;) {
        StandardsSaveResult result;
        try {
            result = replaceStandardsIfUnchanged(standardsTablePath(), expected, standardsText(rows));
        } catch (const DataFileError& e) {
            setBusy(false);
            msgBox(e.writeMessage(), kTitle);
            return false;
        } catch (const GradeFileError& e) {
            setBusy(false);
            msgBox(QStringLiteral("基準データを記録できません。\n") + e.description(), kTitle);
            return false;
        }
        if (result.saved) {
            readBytes_ = *result.holds;
            break;
        }
        setBusy(false);
        const int answer = msgBox(QStringLiteral("ほかの機械で基準データが記録されています。\n"
                                                 "この画面の内容で上書きしますか？\n"
                                                 "「はい」：上書きします（ほかの機械で記録した内容は消えます）\n"
                                                 "「いいえ」：記録された基準データを読み直します（この画面での変更は消えます）"),
                                  kTitle, int(MsgYesNo) | int(MsgQuestion));
        if (answer != AnswerYes) {
            Command2_Click();
            return false;
        }
        // Over the table the teacher was told of, and no save made since.
        expected = result.holds;
        setBusy(true);
        yieldToEvents();
    }
    tableChanged = 0;
    yieldToEvents();
    setBusy(false);
    // The new values hold for every later drill, rebuild and screen.
    G.standards = table;
    return true;
}

void FrmTimeData::Command4_Click()
{
    HandlerScope running(this);
    if (tableChanged == 1) {
        const int answer = msgBox(QStringLiteral("データが変更されています。記録しますか？"), kTitle, MsgYesNo);
        if (answer == AnswerYes && !Command3_Click())
            return;   // the save was refused: stay, nothing is lost
    }
    leaving_ = true;
    setBusy(true);
    Forms::show(FormName::seisekitime1);
    Forms::unload(this);
}

void FrmTimeData::Command7_Click()
{
    Picture3->rebuild(row_);
}

void FrmTimeData::closeEvent(QCloseEvent* e)
{
    // The close box acts as "戻る": the step menu is gone behind the editor,
    // so closing without it would leave the program without a screen.
    if (leaving_) {
        e->accept();
        return;
    }
    e->ignore();
    Command4_Click();
}
