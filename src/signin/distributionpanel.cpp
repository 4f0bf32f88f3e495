#include "distributionpanel.h"

#include "distribution.h"
#include "namedcontrol.h"
#include "foundation/gradefile.h"
#include "platform/fonts.h"

#include <QLabel>
#include <QListWidget>

DistributionPanel::DistributionPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture3"));
    setFrameShape(QFrame::Box);
    Label7 = control<QLabel>(this, "Label7");
    Label7->setText(QStringLiteral("現在までの成績度数分布"));
    Label7->setFont(uiFont(12, true));
    Label9 = control<QLabel>(this, "Label9");
    Label9->setText(QStringLiteral("全成績"));
    Label10 = control<QLabel>(this, "Label10");
    Label10->setText(QStringLiteral("最高タイム"));
    List3 = control<QListWidget>(this, "List3");
    List4 = control<QListWidget>(this, "List4");
    for (QListWidget* l : {List3, List4}) {
        l->setFont(uiFont(8));
        l->setUniformItemSizes(true);
        l->setFocusPolicy(Qt::NoFocus);
    }
    for (QLabel* l : {Label9, Label10})
        l->setFont(uiFont(10));
}

void DistributionPanel::setPanelGeometry(const QRect& r)
{
    setGeometry(r);
    const int w = r.width(), h = r.height();
    const int half = (w - 24) / 2;
    Label7->setGeometry(8, 4, w - 16, 24);
    Label9->setGeometry(8, 30, half, 20);
    Label10->setGeometry(16 + half, 30, half, 20);
    List3->setGeometry(8, 52, half, h - 60);
    List4->setGeometry(16 + half, 52, half, h - 60);
}

void DistributionPanel::rebuild(int step)
{
    QStringList all, best;
    try {
        const QByteArray records = readWholeGradeFile();
        const ResultDistribution d = countDistribution(records.constData(), records.size() / kGradeRecordSize, step);
        all = allResultsLines(d);
        best = bestResultsLines(d);
    } catch (const GradeFileError& e) {
        all = best = QStringList{QStringLiteral("成績ファイルを読めません。"), e.description()};
    }
    List3->setUpdatesEnabled(false);
    List4->setUpdatesEnabled(false);
    List3->clear();
    List3->addItems(all);
    List4->clear();
    List4->addItems(best);
    List3->setUpdatesEnabled(true);
    List4->setUpdatesEnabled(true);
}
