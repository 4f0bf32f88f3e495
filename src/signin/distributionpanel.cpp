/*
 * Builds the panel's labels and two star lists, and keeps them current for the step the editor
 * shows. rebuild compares the grade file's stat state with the state the counts were taken from.
 * When they differ, it reads the whole file again into a DistributionCounter. It then takes the
 * step's lines from a per-step cache, or builds them once. show changes a list in place when only
 * its texts differ.
 */
#include "distributionpanel.h"

#include "distribution.h"
#include "namedcontrol.h"
#include "foundation/gradefile.h"
#include "platform/fonts.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <sys/stat.h>
#include <vector>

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

// The panel has two equal columns with 8-pixel margins: a width of 400 gives columns of 188, the
// right one starting at x 204. The lists fill the height below the labels.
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

// Device and inode tell a replaced file from a changed one, and the modification time's seconds
// and nanoseconds catch a rewrite of the same size. A path that stat cannot read gives no state.
std::optional<DistributionPanel::FileState> DistributionPanel::stateAtPath()
{
    struct stat st;
    if (::stat(QFile::encodeName(gradeFilePath()).constData(), &st) != 0)
        return std::nullopt;
    FileState s;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeSec = qint64(st.st_mtim.tv_sec);
    s.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

void DistributionPanel::readGradeFile()
{
    // All old counts go first, cached lines included, so that no step shows lines of a file that
    // has since changed.
    ++reads_;
    counted_.reset();
    lines_.clear();
    shownStep_ = -1;
    counts_ = DistributionCounter();
    try {
        GradeFile f = OpenGradeFile(GradeFileReadOnly);
        const bool locked = f.lock(LockKind::Shared);
        // Taken before the records are read: whatever comes after it makes
        // another state, and the next rebuild reads again.
        const std::optional<FileState> state = stateAtPath();
        // In pieces, so that a huge file never needs its own size in memory.
        constexpr qint64 kPiece = 65536;
        std::vector<char> buf(size_t(kPiece * kGradeRecordSize));
        const qint64 total = f.recordCount();
        // Records are numbered from 1; a file of 100000 records is read as records 1..65536, then
        // 65537..100000.
        for (qint64 first = 1; first <= total; first += kPiece) {
            const qint64 got = f.readRecords(first, std::min(kPiece, total - first + 1), buf.data());
            counts_.add(buf.data(), got);
            // A short piece ends the read, and the records got so far are still counted.
            if (got < std::min(kPiece, total - first + 1))
                break;
        }
        if (locked)
            f.unlock();
        counts_.finish();
        // When stat gave no state, counted_ stays empty and the next rebuild reads again.
        counted_ = state;
        readError_.clear();
    } catch (const GradeFileError& e) {
        // counted_ stays empty after a failed read, so the next rebuild tries the file again.
        counts_ = DistributionCounter();
        readError_ = e.description();
    }
}

void DistributionPanel::show(QListWidget* list, const QStringList& lines)
{
    // Only the lines that differ change: most keys leave the step as it was.
    if (list->count() != lines.size()) {
        // Updates stay off while the list is refilled, so it is drawn once.
        list->setUpdatesEnabled(false);
        list->clear();
        list->addItems(lines);
        list->setUpdatesEnabled(true);
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->text() != lines[i])
            item->setText(lines[i]);
    }
}

void DistributionPanel::rebuild(int step)
{
    const std::optional<FileState> now = stateAtPath();
    // The file is read again when there are no counts yet, no file at the path, or another state
    // than the one counted.
    if (!counted_ || !now || *now != *counted_)
        readGradeFile();
    if (!readError_.isEmpty()) {
        const QStringList failed{QStringLiteral("成績ファイルを読めません。"), readError_};
        show(List3, failed);
        show(List4, failed);
        // With -1, the next successful rebuild puts the lines back, even for the same step.
        shownStep_ = -1;
        return;
    }
    auto [at, added] = lines_.try_emplace(step);
    // A key that leaves the row, and so the step, as it was changes nothing,
    // while the lists still hold what was put there.
    if (step == shownStep_ && List3->count() == at->second.first.size()
        && List4->count() == at->second.second.size())
        return;
    // readGradeFile empties the cache, so after a new read each step's lines are built again from
    // the new counts.
    if (added) {
        const ResultDistribution d = counts_.of(step);
        at->second = {allResultsLines(d), bestResultsLines(d)};
    }
    show(List3, at->second.first);
    show(List4, at->second.second);
    shownStep_ = step;
}
