#pragma once
// The drill form: the header with the clock and score bar, the map panel
// and the answer controls.  One drill a load: Main1::StartDrill shows it,
// its activation sets the drill up for G.currentStep and asks the first
// question, and it unloads itself when the drill ends.
#include "drillclock.h"
#include "mapbox.h"
#include "regionfile.h"
#include "foundation/formnames.h"
#include "platform/forms.h"
#include "platform/variant.h"

#include <QPointF>
#include <QTimer>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class MainFrm : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::MainFrm;
    MainFrm();
    ~MainFrm() override;

    // --- Header ---
    QFrame* sPicture1 = nullptr;
    QLabel* sLabel2 = nullptr;    // region title
    QLabel* sLabel7 = nullptr;    // learner's name
    QLabel* sLabel14 = nullptr;   // site text
    QLabel* sLabel13 = nullptr;   // minutes since sign-in
    QLabel* sLabel12 = nullptr;   // plays today, plus 1
    QLabel* sLabel11 = nullptr;   // plays of this step today, plus 1
    QLabel* sLabel8 = nullptr;    // step name
    QLabel* sLabel9 = nullptr;    // questions still to answer
    QLabel* sLabel10 = nullptr;   // elapsed seconds
    std::vector<QLabel*> sLabel17;   // 0 "YourBest", 1 "Best", 2 "Pass"
    QFrame* sShape5 = nullptr;    // white: the whole time limit
    QFrame* sShape4 = nullptr;    // light green: lowest pass time
    QFrame* sShape3 = nullptr;    // green: pass time
    QFrame* sShape2 = nullptr;    // blue: elapsed seconds
    std::vector<QFrame*> sPicture3;  // countdown boxes 10..39

    // --- Map panel ---
    QFrame* PicNuritubusiBase = nullptr;
    QFrame* BasePictureBox = nullptr;    // the viewport
    QWidget* viewportClient = nullptr;   // its inside, which clips the map
    MapBox* PicNuritubusiPic = nullptr;  // the working map
    std::vector<ClickBox*> PicNuritubusiIdou;    // strips: left, right, top, bottom
    std::vector<ClickBox*> PicNuritubusiIdou2;   // corners: TL, BL, TR, BR

    // --- Answer controls ---
    QLabel* LblNuritubusiSiji = nullptr;
    QLabel* LblNuritubusi10 = nullptr;
    QLabel* LblNuritubusi2 = nullptr;
    QLabel* LblNuritubusi7 = nullptr;
    QPushButton* CmdNuritubusiOK = nullptr;
    QListWidget* ListNuritubusi = nullptr;
    QListWidget* ListNuritubusi2 = nullptr;
    QLabel* Lblnuritubusi1 = nullptr;
    QLabel* LblNuritubusi8 = nullptr;
    QLabel* LblNuritubusi3 = nullptr;
    QLabel* LblNuritubusi4 = nullptr;
    QLabel* Lblnuritubusi9 = nullptr;
    QLabel* LblNuritubusi6 = nullptr;
    QPushButton* CmdNuritubusikakunin = nullptr;   // "次へ"
    QPushButton* CmdNuritubusimodoru = nullptr;    // "戻る"
    QPushButton* CmdNuritubusiSyutudai = nullptr;  // "出題", hidden
    QPushButton* CmdNuritubusiPicload = nullptr;   // クリア, hidden

    // --- Finish overlay ---
    QFrame* sPicture2 = nullptr;
    QLabel* lblsss1 = nullptr;    // "成績記録中"
    QLabel* lblsss2 = nullptr;    // "時間切れ"

    QTimer sTimer1;   // the drill clock, 1 s
    QTimer sTimer2;   // minutes since sign-in, 10 s
    QTimer Timer2;    // the move to the result screen, once

    // --- Procedures of the drill ---
    void 初期設定();
    void レベル別設定();
    void スタート();
    void 問題作成表示();
    void 出題();
    void 判定();
    void 判定後処理();
    void 終了();
    void クリア();

    // --- Event handlers ---
    void PicNuritubusiPic_MouseDown(int x, int y);
    void PicNuritubusiPic_MouseMove(int x, int y);
    void PicNuritubusiIdou_Click(int index);
    void PicNuritubusiIdou2_Click(int index);
    void ListNuritubusi_Click();
    void ListNuritubusi2_Click();
    void ListNuritubusi_DblClick();
    void ListNuritubusi2_DblClick();
    void CmdNuritubusiOK_Click();
    void CmdNuritubusikakunin_Click();
    void CmdNuritubusimodoru_Click();
    void sTimer1_Timer();
    void sTimer2_Timer();
    void Timer2_Timer();

    // --- Form state, read by tests ---
    const RegionTable& regions() const { return regions_; }
    // regionGroup(i) and groupRegionCount(g) of the region file.
    int regionGroup(int i) const { return regions_.group[i]; }
    int groupRegionCount(int g) const { return regions_.groupCount[g]; }
    const Var& previousRegion() const { return previousRegion_; }
    // Left and top of the working map in the viewport (pixels, may be
    // fractional).
    QPointF mapPosition() const { return mapPos_; }
    int viewportWidth() const;
    int viewportHeight() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    RegionTable regions_;
    Var previousRegion_;
    DrillClock clock_;
    QPointF mapPos_;
    bool setUp_ = false;

    // The answer slots' colour, given back when a review ends.
    static constexpr quint32 kAnswerGreen = 0x0000C000;

    // The design (mainfrm_design.cpp).
    void buildDesign();
    void buildHeader();
    void buildMapPanel();
    void buildAnswerControls();
    void placeViewport(int width, int height);
    void placeMapPanel();
    void moveMap(QPointF pos);
    bool readRegions();
    QString startProblem() const;
    void leaveToStepMenu();
    // The drill has ended (all answered, timed out, or finishing): answers
    // and questions are no longer taken.
    bool answersClosed() const;
    // The end after the last correct answer: clock off, done, finish.
    void finishAnswered();
    void chooseName(QListWidget* list, QLabel* slot);
    void submitName(QListWidget* list, QLabel* slot);
    void cannotStart(const QString& message);
    void setBarWidth(QFrame* shape, double width);
    void setLabelBackground(QLabel* l, quint32 bgr);
};
