#pragma once
// The panel beside the standards editor's grid that shows how the results
// of the step in the current row are spread: every result ("全成績") and
// each learner's best ("最高タイム"), as lines of stars.
#include <QFrame>

class QLabel;
class QListWidget;

class DistributionPanel : public QFrame {
    Q_OBJECT
public:
    explicit DistributionPanel(QWidget* parent = nullptr);

    QLabel* Label7 = nullptr;        // "現在までの成績度数分布"
    QLabel* Label9 = nullptr;        // "全成績"
    QListWidget* List3 = nullptr;    // every result of the step
    QLabel* Label10 = nullptr;       // "最高タイム"
    QListWidget* List4 = nullptr;    // each learner's best result

    // Reads the grade file and shows the step's results.  A grade file that
    // cannot be read leaves a line that says so, not a message box: the
    // panel is rebuilt after every key.
    void rebuild(int step);

    void setPanelGeometry(const QRect& r);
};
