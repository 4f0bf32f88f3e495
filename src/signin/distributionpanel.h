#pragma once
// The panel beside the standards editor's grid that shows how the results
// of the step in the current row are spread: every result ("全成績") and
// each learner's best ("最高タイム"), as lines of stars.
#include "distribution.h"

#include <QFrame>
#include <optional>
#include <unordered_map>
#include <utility>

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

    // Shows the step's results.  The panel is rebuilt after every key, so
    // the grade file (which may be huge) is read only the first time and
    // again once it has changed: another size or modification time, or
    // another file at its path (a teacher's deletion).  A grade file that
    // cannot be read leaves a line that says so, not a message box, and is
    // tried again at the next rebuild.
    void rebuild(int step);
    // How often the panel has read the grade file.
    qint64 gradeFileReads() const { return reads_; }

    void setPanelGeometry(const QRect& r);

private:
    // What tells one state of the grade file from another without reading it.
    struct FileState {
        quint64 device = 0, inode = 0;
        qint64 size = -1, mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileState&) const = default;
    };
    static std::optional<FileState> stateAtPath();
    void readGradeFile();
    void show(QListWidget* list, const QStringList& lines);

    DistributionCounter counts_;
    std::optional<FileState> counted_;   // the file the counts are of
    QString readError_;                  // why the last read failed
    qint64 reads_ = 0;
    // The two lists' lines of each step shown since the last read: a key
    // that comes back to a step shows them without building them again.
    std::unordered_map<int, std::pair<QStringList, QStringList>> lines_;
    int shownStep_ = -1;                 // whose lines the lists hold; -1: none
};
