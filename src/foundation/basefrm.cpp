/*
 * Builds a window-sized backdrop form holding one centred label, and keeps that label as an
 * 80-pixel band across the vertical middle on every resize.
 */
#include "basefrm.h"

#include "platform/colour.h"
#include "platform/services.h"

#include <QLabel>
#include <QResizeEvent>

BASEFRM::BASEFRM() : Form(QString::fromUtf8(kName))
{
    setBackground(this, 0x00808000);
    Label19 = new QLabel(QStringLiteral("Just a moment, please."), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setAlignment(Qt::AlignCenter);
    Label19->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = Label19->font();
    f.setPointSizeF(26.25);
    Label19->setFont(f);
    setForeground(Label19, 0x00FFFFFF);
    resize(1024, 768);
}

void BASEFRM::onLoad()
{
    // The backdrop is painted before the caller goes on.
    yieldToEvents();
}

void BASEFRM::resizeEvent(QResizeEvent* e)
{
    // The band runs from 40 above the middle to 40 below it: at height 768 it spans y 344 to 424.
    Label19->setGeometry(0, e->size().height() / 2 - 40, e->size().width(), 80);
}
