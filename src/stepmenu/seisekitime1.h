#pragma once
// The step menu of the signed-in learner: one column per step with its
// counts, points, listing and target; starting a step by button, name or
// key; the listings and rankings; the over-practice lock; the teacher's
// password panel.  Loaded afresh for every visit.
#include "graphpanel.h"
#include "foundation/formnames.h"
#include "platform/forms.h"
#include "platform/variant.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class ClickLabel;
class SortedListBox;
class RankingViewer;
struct GradeRecord;

class seisekitime1 : public Form, private GraphPanelMenu {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::seisekitime1;
    seisekitime1();
    ~seisekitime1() override;

    // --- Step columns: element 0 is the hidden template, i the column of step i ---
    std::vector<QLabel*> Label1;          // step number
    std::vector<ClickLabel*> Label3;      // step name; a click starts the step
    std::vector<QPushButton*> Command4;   // start button
    std::vector<QLineEdit*> Text1;        // "やりすぎ禁止" over a locked start button
    std::vector<QLabel*> Label9;          // heading "今日"
    std::vector<QLabel*> Label10;         // heading "今まで"
    std::vector<QLabel*> Label14;         // plays and points today
    std::vector<QLabel*> Label15;         // plays and points in total
    std::vector<QLabel*> Label8;          // counts of the recent window
    std::vector<SortedListBox*> List5;    // the step's listing
    std::vector<QLabel*> Label7;          // the step's target
    std::vector<QPushButton*> Command3;   // ranking of the step; never shown

    // --- Header ---
    QLabel* Label11 = nullptr;            // edition title
    QLabel* Label12 = nullptr;            // grade label and name
    QLabel* Label13 = nullptr;            // site text and learner number
    QLabel* Label17 = nullptr;            // minutes since sign-in
    QLabel* Label18 = nullptr;            // plays today over all steps
    QLabel* Label5 = nullptr;             // listing banner
    QPushButton* Command1 = nullptr;      // "戻る(0)"
    QPushButton* Command8 = nullptr;      // "データ処理"
    QPushButton* Command27 = nullptr;     // "印刷"
    QComboBox* Combo1 = nullptr;          // school-year filter
    QComboBox* Combo2 = nullptr;          // period of the all-results listing
    QFrame* Picture1 = nullptr;           // frame of Option1
    std::array<QRadioButton*, 4> Option1{};  // 1..3
    QFrame* Option2Frame = nullptr;
    std::array<QRadioButton*, 3> Option2{};  // 0..2
    QScrollBar* HScroll1 = nullptr;
    QPushButton* Command17 = nullptr;     // "グラフ", shown with "個人ﾀｲﾑ"
    GraphPanel* Picture11 = nullptr;      // the progress graph panel

    // --- Busy and progress panels ---
    QFrame* Picture2 = nullptr;           // "Just a moment, please." over the whole form
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* Picture6 = nullptr;           // "Just a momento, please." over the columns
    QProgressBar* ProgressBar2 = nullptr;

    // --- Teacher panel ---
    QFrame* Picture7 = nullptr;
    QLabel* Label28 = nullptr;            // "データ変更パスワード"
    QLineEdit* Text3 = nullptr;           // password, shown as "*"
    QLabel* Label22 = nullptr;            // older revision: "KeyPassの場所"
    QLineEdit* Text2 = nullptr;           // older revision: key-file folder
    std::array<QPushButton*, 2> Command10{};  // "データ変更", "合格タイムデータ変更"
    QPushButton* Command12 = nullptr;     // "戻る"

    // --- Form state ---
    int acceptKeys = 0;
    Var listKind;          // 1 times, 2 points
    Var pointsPeriod;      // 1 in total, 2 today
    int optionsLocked = 0;
    QString keyFileFolder; // older revision: item 5 as read when the panel opened

    // --- Handlers ---
    // The activation, as showing the form runs it (the benchmark repeats it).
    void Form_Activate() { onActivate(); }
    void Form_KeyPress(const QString& typed);
    void HScroll1_Change();
    void Command4_Click(int index);
    void Label3_Click(int index);
    void Command1_Click();
    void Command27_Click();
    // Teacher panel.
    void Command8_Click();
    void Command10_Click(int index);
    void Command12_Click();
    // The availability routine: start buttons and the over-practice lock.
    void Command9_Click();
    // Listing modes.
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Combo1_Click();
    void Combo2_Click();
    void ShowAllResultsThisWeek();
    void ShowAllResultsSinceLastWeek();
    void ShowAllResultsMonth();
    void ShowAllResultsYear();
    void ShowAllResultsToDate();
    void 回数など表示();
    void 成績リスト色表示();
    void 成績リスト色表示単独(qint16 step);
    // Rankings and listings.  Each returns false when it gave way to a newer
    // listing (or the form was unloaded) while it yielded.
    bool Command3_Click(int step);
    bool Command6_Click();
    bool Command5_Click();
    bool Command7_Click();
    // The signed-in learner's own plays, and the graph panel's lists.
    void Command16_Click();

    // Selecting an option from code runs its Click handler at once.
    void selectOption1(int index);
    void selectOption2(int index);

    // Width of the maximised form, in twips.
    double formWidth() const { return formWidth_; }
    bool isPractice(int step) const;
    bool isTeacherEntry() const;
    bool isUnloaded() const { return unloaded_; }
    // Who the rankings show and how, for the school-year box as it stands.
    std::shared_ptr<const RankingViewer> rankingViewer() override;
    // The last `count` records of the grade file, read under the shared
    // lock; false, after a message, when the file cannot be read.
    bool readLastRecords(qint64 count, std::vector<GradeRecord>& out);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // What the graph panel reaches of the menu.
    Form* menuForm() override { return this; }
    bool menuUnloaded() const override { return unloaded_; }
    bool readAllRecords(std::vector<GradeRecord>& out) override;
    QString schoolYearFilter() const override;
    void setListingProgress(int value, int maximum) override;
    QString stepCaption(int step) const override;
    void enableListingOptions() override;
    PointsPeriod settlePointsPeriod() override;
    void selectLineAboveSignedIn(int step) override;

    // The form's width as designed (twips); the panels that cover the form
    // are never narrower.
    static constexpr double kDesignWidth = 15360;
    // A control painted in a colour.
    static void fill(QWidget* w, quint32 bgr);

    static int stepCount();
    // The design (seisekitime1_design.cpp).
    void buildDesign();
    void createColumn(int i, double x, double columnWidth);
    void placeColumns(bool wholeTwips);
    void showBusyPanel();
    void beginListing();
    void finishListing();
    bool yieldCurrent(int generation);
    void showAllResults(int code);
    void openTool(int index);

    double formWidth_ = 0;
    int listingGeneration_ = 0;
    bool unloaded_ = false;
    bool keyFilterInstalled_ = false;
    std::shared_ptr<const RankingViewer> viewer_;
    QString viewerFilter_;
};
