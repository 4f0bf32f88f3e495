#pragma once
// The progress graph panel of the step menu: one learner's plays of the
// chosen steps, one block per step with the chart of the plays, the
// personal bests and a column of figures, on the screen or printed on A4
// paper (three blocks a page, one print job per learner).
#include "graphblock.h"
#include "rankings.h"

#include <QFrame>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class DrawSurface;
class Form;
class PictureBox;
class QLabel;
class QListWidget;
class QPushButton;
class SortedListBox;

// What the panel needs of the step menu it sits on, and all it reaches of
// it.  The menu implements it.
class GraphPanelMenu {
public:
    // The menu's form: the panel's parent, in whose handlers a draw runs.
    virtual Form* menuForm() = 0;
    // True once the menu is unloaded: a draw stops at its next yield.
    virtual bool menuUnloaded() const = 0;
    // Every record of the grade file, as the menu's listings read theirs;
    // false when the file could not be read.
    virtual bool readAllRecords(std::vector<GradeRecord>& out) = 0;
    // The text of the menu's school-year filter.
    virtual QString schoolYearFilter() const = 0;
    // The menu's progress bar of the listings, which a block moves on.
    virtual void setListingProgress(int value, int maximum) = 0;
    // A step's name as its column shows it; empty past the columns.
    virtual QString stepCaption(int step) const = 0;
    // Enables the frame of the listing options.
    virtual void enableListingOptions() = 0;
    // The points period of the menu's rankings.  A menu that has not chosen
    // one yet chooses "in total" now, and its listings keep that choice.
    virtual PointsPeriod settlePointsPeriod() = 0;
    // Whom the rankings are shown to.
    virtual std::shared_ptr<const RankingViewer> rankingViewer() = 0;
    // Selects, in the listing of the step's column, the line above the
    // signed-in learner's last marked line; when that line is the first, no
    // line stays selected.  A listing without the mark, or a step past the
    // columns, is left as it is.
    virtual void selectLineAboveSignedIn(int step) = 0;

protected:
    ~GraphPanelMenu() = default;
};

class GraphPanel : public QFrame {
    Q_OBJECT
public:
    // Made on the step menu; "グラフ" (Command17) is put on the menu itself.
    explicit GraphPanel(GraphPanelMenu* menu);
    ~GraphPanel() override;

    // --- Controls ---
    PictureBox* Picture12 = nullptr;          // the drawing surface
    QListWidget* List2 = nullptr;             // learners, extended selection; hidden until Command25
    QListWidget* List3 = nullptr;             // steps "1" … step count, extended selection
    QLabel* Label27 = nullptr;                // "ﾚﾍﾞﾙ"
    std::array<QPushButton*, 2> Command24{};  // "表示", "印刷"
    QPushButton* Command25 = nullptr;         // "他の人のデータを見る"
    QPushButton* Command18 = nullptr;         // "戻る"
    std::array<SortedListBox*, 3> List4{};    // hidden: 1 the time ranking, 2 the points ranking
    QPushButton* Command17 = nullptr;         // "グラフ", on the menu

    // --- State ---
    int graphLearner = 0;
    int graphStep = 0;
    int graphFirstStep = 1;
    int drawToPrinter = 0;
    double drawY = 0;
    double baseFontSize = 6;
    // The learner's figures and dots of the block being drawn (playCount,
    // timeSum, maxTime, timeAxisMax and the best points).
    GraphPlays plays;
    int rankKind = 0;                          // 1 times, 2 points
    // By step: the figures of the last block drawn for it.
    std::array<QString, kStepSlots> timeRankByStep;
    std::array<QString, kStepSlots> pointsRankByStep;
    std::array<qint32, kStepSlots> learnerPointsByStep{};
    std::array<qint64, kStepSlots> schoolPointsSum{};
    std::array<qint64, kStepSlots> schoolPointsCount{};

    // Reads the roster into the learner list and the by-number tables; a
    // roster that cannot be read (wholly or in part) is reported by a
    // message and the list keeps what could be read.
    void LoadRosterList();
    // The step list: "1" … stepCount.
    void fillStepList(int stepCount);

    // --- Handlers ---
    void Command17_Click();
    void Command18_Click();
    void Command24_Click(int index);
    void Command25_Click();
    void List2_Click();
    void List3_Click();
    // The draw routine: 0 the screen, 1 the printer.  False when it stopped
    // early (the panel was closed or the menu left while it yielded, or the
    // grade file could not be read).
    bool Command21(int index);
    // Ranking of rankKind for graphStep into List4(rankKind).
    std::shared_ptr<const RankingSheet> Command22();
    // 0: the points figures of graphStep; 1: its time rank.
    bool Command23(int index);

    // Hides the panel; a draw in progress stops at its next yield.
    void closePanel();
    // True while a draw runs: clicks that would start another are ignored.
    bool drawing() const { return drawing_; }

private:
    // One block of graphStep for graphLearner at drawY.
    bool Command19();
    // Yields; false when the draw in progress should stop.
    bool yieldDraw();
    bool readGradeFile();
    // Selection changes that start no draw; selecting keeps what is selected.
    void deselectFromCode(QListWidget* list);
    void selectFromCode(QListWidget* list, const std::vector<int>& rows);

    GraphPanelMenu* menu_;
    DrawSurface* drawTarget_ = nullptr;
    std::vector<GradeRecord> records_;
    bool drawing_ = false;
    bool fromCode_ = false;
    int closeCount_ = 0;
    int drawCloseCount_ = 0;
};
