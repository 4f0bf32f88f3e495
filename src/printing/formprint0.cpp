/*
 * Builds the worksheet settings screen: a level list 1..8 with extended selection, a shuffle
 * switch, five blank-out mode buttons and three command buttons, all at fixed pixel positions on a
 * 1024 × 768 form. onLoad sets the defaults, builds the sheet once and only then connects the
 * controls, so each later change of level, shuffle or mode, and the re-sort button, calls
 * BuildSheet again. BuildSheet reads the source file for the selected levels, records the line
 * count in G.sheetItemCount and hands the lines to fillSheet, which fills the print settings
 * block. "印刷へ" opens frmPrint and "もどる" unloads this form.
 */
#include "formprint0.h"

#include "frmprint.h"
#include "modprint.h"
#include "sheetbuilder.h"

#include "foundation/state.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Word wrap lets a text longer than the fixed width, such as Label3's hint, run onto further lines
// within `geo`.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geo, double pt)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(geo);
    l->setFont(uiFont(pt));
    l->setWordWrap(true);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geo)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(geo);
    b->setFont(uiFont(16, true));
    return b;
}
}

FormPrint0::FormPrint0() : Form(QString::fromUtf8(kName))
{
    setBackground(this, 0x0080C0FF);
    resize(1024, 768);

    Label1 = makeLabel(this, "Label1", QStringLiteral("印刷設定"), QRect(40, 20, 944, 60), 28);
    Label1->setAlignment(Qt::AlignCenter);

    levelPanel = new QWidget(this);
    levelPanel->setObjectName(QStringLiteral("levelPanel"));
    levelPanel->setGeometry(40, 100, 420, 620);
    setBackground(levelPanel, 0x000080FF);
    Label2 = makeLabel(levelPanel, "Label2", QStringLiteral("レベルを選んでください"), QRect(20, 16, 380, 36), 16);
    List1 = new QListWidget(levelPanel);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(20, 60, 380, 420);
    List1->setFont(uiFont(20));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label3 = makeLabel(levelPanel, "Label3",
                       QStringLiteral("Shiftを押しながら選ぶと複数選択できます(そのうち15問が印刷されます)"),
                       QRect(20, 490, 380, 110), 14);

    modePanel = new QWidget(this);
    modePanel->setObjectName(QStringLiteral("modePanel"));
    modePanel->setGeometry(500, 100, 484, 400);
    setBackground(modePanel, 0x000080FF);
    Check1 = new QCheckBox(QStringLiteral("順序を変える"), modePanel);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(24, 16, 436, 44);
    Check1->setFont(uiFont(18));
    static const char* const captions[] = {"すべて印刷", "問題一カ所", "問題二カ所", "ことわざ部分を一つ消す",
                                           "ことわざ部分を二つ消す"};
    for (int i = 1; i <= 5; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(captions[i - 1]), modePanel);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Buttons sit 62 pixels apart: mode 1 at y 70, mode 5 at 70 + 4 × 62 = 318, ending at 368
        // inside the 400-high panel.
        o->setGeometry(24, 70 + (i - 1) * 62, 436, 50);
        o->setFont(uiFont(18));
        // Index 0 of Option1 stays null; mode() and onLoad read only 1..5.
        Option1[size_t(i)] = o;
    }

    Command3 = makeButton(this, "Command3", QStringLiteral("再並べ替え"), QRect(500, 530, 484, 56));
    Command1 = makeButton(this, "Command1", QStringLiteral("印刷へ"), QRect(500, 600, 232, 80));
    Command2 = makeButton(this, "Command2", QStringLiteral("もどる"), QRect(752, 600, 232, 80));
    for (QPushButton* b : {Command3, Command1, Command2})
        setBackground(b, 0x00F0F0F0);
}

void FormPrint0::onLoad()
{
    // Row `level - 1` of the list holds level `level`; BuildSheet reads the selection by this
    // rule.
    for (int level = 1; level <= 8; ++level)
        List1->addItem(QString::number(level));
    List1->item(0)->setSelected(true);
    // NoUpdate moves the current row without touching the selection, so level 1 stays the only
    // level selected.
    List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    Check1->setChecked(true);
    Option1[1]->setChecked(true);
    // The signals are connected only after this first build, so setting the defaults does not
    // build the sheet again.
    BuildSheet();

    // Every change of the choices draws the random choices anew.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { BuildSheet(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { BuildSheet(); });
    for (int i = 1; i <= 5; ++i)
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this] { BuildSheet(); });
    connect(Command3, &QPushButton::clicked, this, [this] { BuildSheet(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

int FormPrint0::mode() const
{
    // The first checked button gives the mode; with none checked the result falls back to ModeAll.
    for (int i = 1; i <= 5; ++i)
        if (Option1[size_t(i)]->isChecked())
            return i;
    return ModeAll;
}

void FormPrint0::BuildSheet()
{
    // Index 0 is unused, so selected[n] is level n's flag.
    std::array<bool, 9> selected{};
    for (int level = 1; level <= 8; ++level)
        selected[size_t(level)] = List1->item(level - 1)->isSelected();
    std::vector<SheetLine> lines;
    try {
        lines = readSheetSource(G.appPathSlash + QStringLiteral("プロト.csv"), selected);
        // A good read forgets the last fault, so the same fault coming back later is told again.
        sourceError_.clear();
    } catch (const DataFileError& e) {
        // The screen stays open with an empty sheet; the teacher can mend
        // the file and choose again.  Every choice reads the file again:
        // the same fault is told once, a new one (or the old one back after
        // a mend) again.
        lines.clear();
        const QString text = e.message() + QStringLiteral("\r\n問題の一覧は空になります。");
        // The same message on two choices in a row shows one box; a different message shows
        // another.
        if (text != sourceError_) {
            sourceError_ = text;
            msgBox(text, QString(), MsgExclamation);
        }
    }
    // The count is taken before the lines are moved into fillSheet.
    G.sheetItemCount = Var(int(lines.size()));
    fillSheet(modPrint(), std::move(lines), Check1->isChecked(), mode());
}

void FormPrint0::Command1_Click()
{
    Forms::show<frmPrint>();
}

void FormPrint0::Command2_Click()
{
    Forms::unload(this);
}
