/*
 * Builds the about box and fills it each time it activates with the region title, a version line
 * made from the edition's version, and the maker's name. versionLine rewrites each dot-separated
 * part of the version as plain digits. The frame and labels sit at fixed pixels inside a fixed 440
 * by 300 window. O.K. unloads the form.
 */
#include "frmver.h"

#include "edition.h"
#include "state.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/services.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

QString versionLine()
{
    // major.minor.revision, each in plain digits.
    const QStringList parts = edition().version.split(u'.');
    QStringList digits;
    for (const QString& p : parts)
        digits << QString::number(p.trimmed().toInt());
    return QStringLiteral("Version") + digits.join(u'.');
}

frmver::frmver() : Form(QString::fromUtf8(kName))
{
    setStyle(Style::Dialog);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setBackground(this, 0x00C0C000);
    setFixedSize(440, 300);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(10, 10, 420, 220);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid %1; background: transparent; }")
                              .arg(colorRef(0x00FFFF80).name()));

    // Every label shares the same left edge, width and centred text; only the top and the height
    // differ.
    auto label = [this](const char* name, int y, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(30, y, 380, h);
        return l;
    };
    Label1 = label("Label1", 25, 50);
    Label1->setFrameShape(QFrame::Box);
    Label1->setFont(resized(Label1->font(), 18));
    Label2 = label("Label2", 85, 30);
    Label2->setFrameShape(QFrame::Box);
    Label4 = label("Label4", 135, 70);
    Label4->setFont(resized(Label4->font(), 24, true, true));

    Command1 = new QPushButton(QStringLiteral("O.K."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(resized(Command1->font(), 20.25, true));
    Command1->setGeometry(150, 240, 140, 48);
    connect(Command1, &QPushButton::clicked, this, &frmver::Command1_Click);
}

void frmver::onActivate()
{
    yieldToEvents();
    yieldToEvents();
    Label1->setText(G.regionTitle);
    Label2->setText(versionLine());
    Label4->setText(QStringLiteral("Kobaltia"));
}

void frmver::Command1_Click()
{
    Forms::unload(this);
}
