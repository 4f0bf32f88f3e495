#include "frmprint.h"

#include "modprint.h"

#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/surface.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kPaperA4 = 9;
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geo)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(geo);
    b->setFont(uiFont(16, true));
    setBackground(b, 0x00F0F0F0);
    return b;
}
}

frmPrint::frmPrint() : Form(QString::fromUtf8(kName))
{
    setWindowTitle(QStringLiteral("Kobaltia"));
    setBackground(this, 0x00C0FFC0);
    resize(1024, 768);

    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    setBackground(Picture5, 0x0080C0FF);
    Command9 = makeButton(Picture5, "Command9", QStringLiteral("印刷"), QRect(12, 12, 120, 56));
    Command8 = makeButton(Picture5, "Command8", QStringLiteral("戻る"), QRect(12, 80, 120, 56));
    Picture1 = new PictureBox(Picture5);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(148, 12);
    Picture1->setBackColor(0x00FFFFFF);
    Picture1->setFontName(uiFontFamily());
    Check1 = new QCheckBox(QStringLiteral("印刷"), Picture5);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    Check2 = new QCheckBox(QStringLiteral("縦横"), Picture5);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Check2->hide();
    List2 = new QListWidget(Picture5);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();
    // The measuring box keeps the canvas's face; only its size changes.
    RichTextBox1 = new TextLayoutBreaker(QFont(Picture1->fontName()));

    connect(Check1, &QCheckBox::toggled, this, [this] { InitPage(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
}

frmPrint::~frmPrint()
{
    delete RichTextBox1;
}

void frmPrint::onLoad()
{
    printer().setCopies(modPrint().printCopies);
    page_.printScale = 0.89;
    Check1->setChecked(false);
    InitPage();
}

void frmPrint::onActivate()
{
    Picture5->setGeometry(rect());
    DrawLayout();
}

// The panel covers the form at every size (the form is maximised after it
// was first activated).
void frmPrint::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    Picture5->setGeometry(rect());
}

void frmPrint::onUnload()
{
    unloaded_ = true;
    printer().killDoc();
}

DrawSurface& frmPrint::target()
{
    if (page_.printMode)
        return printer();
    return *Picture1;
}

void frmPrint::InitPage()
{
    Printer& p = printer();
    p.setPaperSize(kPaperA4);
    p.setOrientation(Check2->isChecked() ? kPortrait : kLandscape);
    page_.previewScale = 0.63;
    page_.printMode = Check1->isChecked();
    page_.leftMargin = 0.005;
    page_.topMargin = 0;
    p.setFontName(Picture1->fontName());
    const double s = page_.previewScale;
    if (!page_.printMode)
        Picture1->setSizeTwips(s * p.paperWidth(), s * p.paperHeight());
    page_.PW = 1.06 * p.paperWidth();
    page_.PH = 1.05 * p.paperHeight();
    // The printer's width and height are those of its paper; the canvas's
    // are its own.
    if (page_.printMode) {
        page_.W = p.paperWidth();
        page_.H = p.paperHeight();
        // The paper stays A4, on every printer and in the PDF file: the cells
        // are measured on the paper's width, and on a larger paper they would
        // be measured wider than the columns the page mapping draws them in.
    } else {
        page_.W = Picture1->width();
        page_.H = Picture1->height();
        // The canvas grows by 3 %, so the rule at the right edge of the page
        // lies within it.
        Picture1->setSizeTwips(1.03 * page_.W, 1.03 * page_.H);
    }
}

void frmPrint::DrawLayout()
{
    const ModPrint& block = modPrint();
    Check2->setChecked(block.portraitFlag == 1);
    if (block.layoutKind == 2)
        DrawTable();
}

void frmPrint::DrawTable()
{
    // Nothing may change the target, the scales or the recorded page size
    // until the table is finished: the buttons wait while the table is
    // measured and drawn, even though the measuring lets events through.
    if (drawing_)
        return;
    HandlerScope running(this);
    drawing_ = true;
    Command9->setEnabled(false);
    Command8->setEnabled(false);

    const ModPrint& block = modPrint();
    if (!page_.printMode)
        Picture1->clear();
    const TableGeometry table = tableGeometry(block);
    rowHeight_ = table.rowHeight;
    cellSizes_.assign(size_t(std::max(block.sheetRows, 0)) + 1, std::vector<int>(size_t(std::max(block.sheetColumns, 0)) + 1, 0));
    measurements_ = 0;
    for (const TableStep& step : table.steps) {
        if (unloaded_)
            break;
        if (step.kind == TableStep::Cell) {
            cell_ = step;
            文字表示3(block.cell(step.row, step.column));
        } else {
            ライン(step.x1, step.y1, step.x2, step.y2, 1, 0x00000000);
        }
    }

    drawing_ = false;
    if (!unloaded_) {
        Command9->setEnabled(true);
        Command8->setEnabled(true);
    }
}

int frmPrint::cellSize(int row, int column) const
{
    if (row < 0 || row >= int(cellSizes_.size()) || column < 0 || column >= int(cellSizes_[size_t(row)].size()))
        return 0;
    return cellSizes_[size_t(row)][size_t(column)];
}

void frmPrint::文字表示3(const QString& text)
{
    List2->clear();
    List2->addItem(text);
    DrawWrappedText();
}

void frmPrint::DrawWrappedText()
{
    // The measuring box is as wide as the column on the printer's paper (less
    // where the printed text would come too near the rule on its right), in
    // the canvas's face at the size tried.
    const double boxWidth = measuringWidth(page_, cell_, printer().paperWidth());
    const CellRoom room = cellRoom(page_, cell_, rowHeight_);
    const QString text = List2->count() > 0 ? List2->item(0)->text() : QString();
    // Events are served once a cell, while the buttons wait: the sizes of
    // one cell are tried in one go.
    yieldToEvents();
    if (unloaded_)
        return;
    const PageMapping& pg = page_;
    const CellFit fit = fitCell(*RichTextBox1, text, boxWidth, room, [&pg](int size) { return pg.pitch(size); },
                                [this] { ++measurements_; });
    if (cell_.row < int(cellSizes_.size()) && cell_.column < int(cellSizes_[size_t(cell_.row)].size()))
        cellSizes_[size_t(cell_.row)][size_t(cell_.column)] = fit.size;
    const double p = page_.pitch(fit.size);
    for (int n = 1; n <= fit.lines.size(); ++n)
        文字2(10000 * cell_.left, cell_.top + 10000 * (n - 1) * p / page_.H, fit.lines[n - 1], fit.size);
}

void frmPrint::文字2(double x, double y, const QString& text, int size)
{
    DrawSurface& t = target();
    t.setFontSize(page_.fontSize(size));
    t.setForeColor(0x00000000);
    const QPointF at = page_.map(x, y);
    t.printAt(at.x(), at.y(), text);
}

void frmPrint::ライン(int x1, int y1, int x2, double y2, int width, quint32 colour)
{
    DrawSurface& t = target();
    t.setDrawWidth(page_.penWidth(width));
    const QPointF from = page_.map(x1, y1);
    const QPointF to = page_.map(x2, y2);
    t.line(from.x(), from.y(), to.x(), to.y(), colour);
}

void frmPrint::PrintPage()
{
    if (drawing_)
        return;
    HandlerScope running(this);
    printer().setJobName(windowTitle());
    Check1->setChecked(true);
    DrawLayout();
    if (unloaded_)
        return;
    printer().endDoc();
    Check1->setChecked(false);
    DrawLayout();
}

void frmPrint::ClosePreview()
{
    if (drawing_)
        return;
    printer().killDoc();
    Forms::unload(this);
}
