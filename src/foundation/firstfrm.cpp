/*
 * Shows the start-up splash form and, once it is on screen, hands over to loading the settings.
 * onLoad shows the form, seeds the random generator, sets the date label and the season colour,
 * records whether the program runs from a development folder, and then starts a 100 ms timer. The
 * first tick stops the timer, runs ContinueStartUp and unloads the form. The load therefore begins
 * only after the event loop has run, with the splash already up. The splash picture is drawn in
 * code at 640 by 400 and stretched into Picture1.
 */
#include "firstfrm.h"

#include "settings.h"
#include "state.h"
#include "platform/colour.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {
// The splash: a stylised globe over a sea-blue band with the program's name.
QPixmap splashPicture()
{
    QPixmap pm(640, 400);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(0xE8, 0xF4, 0xFF));
    sky.setColorAt(1, QColor(0x9C, 0xCB, 0xF0));
    p.fillRect(pm.rect(), sky);
    const QRectF globe(180, 60, 280, 280);
    p.setPen(QPen(QColor(0x20, 0x50, 0x90), 3));
    p.setBrush(QColor(0x58, 0x9C, 0xE0));
    p.drawEllipse(globe);
    // Two continents, drawn freely.
    p.setBrush(QColor(0x8C, 0xC8, 0x6E));
    p.setPen(QPen(QColor(0x30, 0x60, 0x30), 2));
    QPainterPath land1;
    land1.moveTo(250, 120);
    land1.cubicTo(300, 90, 360, 110, 350, 160);
    land1.cubicTo(340, 200, 290, 190, 270, 230);
    land1.cubicTo(240, 210, 220, 160, 250, 120);
    // Each continent is clipped to the globe's ellipse, so no land reaches past its rim.
    p.drawPath(land1.intersected([&] { QPainterPath c; c.addEllipse(globe); return c; }()));
    QPainterPath land2;
    land2.moveTo(360, 230);
    land2.cubicTo(410, 220, 440, 260, 410, 300);
    land2.cubicTo(380, 320, 340, 290, 360, 230);
    p.drawPath(land2.intersected([&] { QPainterPath c; c.addEllipse(globe); return c; }()));
    // Meridians.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Three ellipses 70, 140 and 210 wide, each centred on the globe and as tall as it, stand for
    // meridians; the line after the loop is the equator.
    for (int i = 1; i < 4; ++i)
        p.drawEllipse(QRectF(globe.center().x() - 35 * i, globe.top(), 70 * i, globe.height()));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    QFont f(QStringLiteral("ＭＳ ゴシック"), 28, QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(0x10, 0x30, 0x60));
    p.drawText(QRectF(0, 345, 640, 50), Qt::AlignCenter, QStringLiteral("地図ドリル"));
    return pm;
}
}

Firstfrm::Firstfrm() : Form(QString::fromUtf8(kName))
{
    setBackground(this, 0x00808000);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setBackground(Picture1, 0x00FFFFFF);
    Picture1->setScaledContents(true);
    Picture1->setPixmap(splashPicture());

    Label1 = new QLabel(QStringLiteral("Just a moment, please."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSizeF(36);
    Label1->setFont(big);
    setForeground(Label1, 0x00FFFF00);

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setFrameShape(QFrame::Box);
    QFont date = Label5->font();
    date.setPointSizeF(20.25);
    date.setItalic(true);
    Label5->setFont(date);
    setForeground(Label5, 0x000080FF);

    Timer1.setInterval(100);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &Firstfrm::Timer1_Timer);
    resize(1024, 768);
}

void Firstfrm::resizeEvent(QResizeEvent* e)
{
    const int w = e->size().width(), h = e->size().height();
    // The splash is centred horizontally with its top 260 above the middle. At the default
    // 1024×768 it stands at 192,124 and ends at 524. The date sits above it (top 54) and the
    // waiting text below it (top 544).
    Picture1->setGeometry(w / 2 - 320, h / 2 - 260, 640, 400);
    Label1->setGeometry(0, h / 2 + 160, w, 70);
    Label5->setGeometry(w / 2 - 250, h / 2 - 330, 500, 50);
}

void Firstfrm::onLoad()
{
    Forms::show(this);
    yieldToEvents();
    services().seedRandom(quint32(secondsSinceMidnight()));
    const QDate d = today();
    Label5->setText(eraDateText(d));
    G.seasonColour = Var(double(seasonColourFor(d)));
    Forms::show(this);
    yieldToEvents();
    G.devFolderMode = isDevFolder(services().programFolder) ? 1 : 0;
    Timer1.start();
}

void Firstfrm::Timer1_Timer()
{
    // The timer repeats (not single-shot), so it is stopped before the start-up runs; otherwise a
    // later tick could enter it again.
    Timer1.stop();
    ContinueStartUp();
    Forms::unload(this);
}

void ContinueStartUp()
{
    try {
        Main1::LoadSettings();
    } catch (const DataFileError& e) {
        msgBox(e.message(), QStringLiteral("設定ファイルの誤り"), MsgCritical);
        endProgram();
    }
    Forms::show(FormName::namesel);
}
