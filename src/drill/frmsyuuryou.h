#pragma once
// The result screen after a recorded drill: the time, the points with their
// multiplier, the banners and sounds, then "メニューへ" and, unless
// over-practice withholds it, "もう一度".
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QString>
#include <QTimer>

class QLabel;
class QPushButton;
class QWidget;

// The points line of the result screen for result t against pass time p
// with the step's multiplier: "獲得ポイント：11点×1.5→16点".
QString resultPointsLine(qint32 t, qint32 p, float rate);

class FrmSyuuryou : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::FrmSyuuryou;
    FrmSyuuryou();

    QLabel* Image1 = nullptr;
    QLabel* Label15 = nullptr;   // region title
    QLabel* Label14 = nullptr;   // plays today over all steps
    QLabel* Label16 = nullptr;   // step name
    QLabel* Label13 = nullptr;   // plays of this step today
    QLabel* Label17 = nullptr;   // learner's name
    QLabel* Label18 = nullptr;   // "今の成績：" n "秒"
    QLabel* Label19 = nullptr;   // points line
    QLabel* Label20 = nullptr;   // banner
    QLabel* Label2 = nullptr;    // "このレベルクリア"
    QWidget* Picture1 = nullptr; // the goal banner
    QLabel* Label1 = nullptr;    // its text
    QPushButton* Command4 = nullptr;   // "メニューへ"
    QPushButton* Command5 = nullptr;   // "もう一度"
    QTimer Timer1;                     // the reveal, 500 ms

    void Timer1_Timer();
    void Command4_Click();
    void Command5_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool activated_ = false;
    // The activation has played its last result sound.
    bool soundsOver_ = false;
    // The reveal fell due before that, and comes right after it.
    bool revealDue_ = false;
};
