/*
 * Keeps the lines of a step column in sort-key order behind a single-selection, read-only
 * QListView. SortedListModel holds either a shared RankingSheet, whose lines are made when asked
 * for, or the parallel texts_ and keys_ vectors; a sheet is taken as is only into an empty model
 * and is written out by materialise once more lines must be placed. New lines go in by binary
 * search, and SortedListBox remembers a scroll target until it is next shown.
 */
#include "sortedlist.h"

#include "rankings.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

// --- Model -------------------------------------------------------------------

int SortedListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // sheet_ and texts_ never hold lines together: a sheet is stored only into an empty model, and
    // adding lines first writes it out.
    return sheet_ ? int(sheet_->size()) : int(texts_.size());
}

QVariant SortedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return line(index.row());
}

QString SortedListModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return sheet_ ? sheet_->line(size_t(row)) : texts_[size_t(row)];
}

void SortedListModel::materialise()
{
    if (!sheet_)
        return;
    const auto sheet = std::move(sheet_);
    sheet_.reset();
    // Each line's key comes from rankingSortKey with its row's rank and no-record flag, the same
    // keys setSheet gives when merging.
    for (size_t i = 0; i < sheet->size(); ++i) {
        QString text = sheet->line(i);
        keys_.push_back(rankingSortKey(text, sheet->rows[i].rank, sheet->noRecord(i)));
        texts_.push_back(std::move(text));
    }
}

void SortedListModel::addLine(const QString& text, const QString& key)
{
    if (sheet_) {
        beginResetModel();
        materialise();
        endResetModel();
    }
    // upper_bound places a line after all equal keys: adding "b" to keys a, b, b, c puts it at row
    // 3.
    const auto pos = std::upper_bound(keys_.begin(), keys_.end(), key);
    const int row = int(pos - keys_.begin());
    beginInsertRows(QModelIndex(), row, row);
    keys_.insert(pos, key);
    texts_.insert(texts_.begin() + row, text);
    endInsertRows();
}

void SortedListModel::addLines(std::vector<Line> lines)
{
    if (lines.empty())
        return;
    if (sheet_ || !texts_.empty()) {
        for (Line& l : lines)
            addLine(l.text, l.key);
        return;
    }
    // Into an empty model the batch is stably sorted and loaded with one reset; equal keys keep
    // their given order, as addLine one by one would.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
    beginResetModel();
    texts_.reserve(lines.size());
    keys_.reserve(lines.size());
    for (Line& l : lines) {
        texts_.push_back(std::move(l.text));
        keys_.push_back(std::move(l.key));
    }
    endResetModel();
}

void SortedListModel::setSheet(std::shared_ptr<const RankingSheet> sheet)
{
    // A null or empty sheet changes nothing; the list is not cleared.
    if (!sheet || sheet->size() == 0)
        return;
    if (sheet_ || !texts_.empty()) {
        std::vector<Line> lines;
        for (size_t i = 0; i < sheet->size(); ++i) {
            QString text = sheet->line(i);
            QString key = rankingSortKey(text, sheet->rows[i].rank, sheet->noRecord(i));
            lines.push_back({std::move(text), std::move(key)});
        }
        addLines(std::move(lines));
        return;
    }
    beginResetModel();
    sheet_ = std::move(sheet);
    endResetModel();
}

void SortedListModel::clearLines()
{
    beginResetModel();
    sheet_.reset();
    texts_.clear();
    keys_.clear();
    endResetModel();
}

// --- View --------------------------------------------------------------------

SortedListBox::SortedListBox(QWidget* parent) : QListView(parent), model_(new SortedListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

QStringList SortedListBox::lines() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << model_->line(i);
    return out;
}

void SortedListBox::addLine(const QString& text)
{
    model_->addLine(text, text);
}

void SortedListBox::addLine(const QString& text, const QString& key)
{
    model_->addLine(text, key);
}

void SortedListBox::addLines(std::vector<Line> lines)
{
    model_->addLines(std::move(lines));
}

void SortedListBox::setSheet(std::shared_ptr<const RankingSheet> sheet)
{
    model_->setSheet(std::move(sheet));
}

void SortedListBox::clearLines()
{
    // A pending scroll row from the earlier contents is dropped.
    pendingRow_ = -1;
    model_->clearLines();
}

void SortedListBox::clearSelectedLine()
{
    if (count() == 0)
        return;
    selectionModel()->clear();
}

void SortedListBox::selectLine(int row)
{
    if (row < 0 || row >= count()) {
        clearSelectedLine();
        return;
    }
    const QModelIndex at = model_->index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

bool SortedListBox::hasSelectedLine() const
{
    // A current line without a selection counts as selected.
    return selectionModel()->hasSelection() || selectionModel()->currentIndex().isValid();
}

void SortedListBox::bringIntoView(int row)
{
    if (row < 0 || row >= count())
        return;
    // A hidden list remembers the row and scrolls in showEvent.
    if (isVisible()) {
        scrollToRow(row);
        pendingRow_ = -1;
    } else {
        pendingRow_ = row;
    }
}

void SortedListBox::scrollToRow(int row)
{
    // Scrolling to the line above first, then to the line, keeps both in view when they fit; row 0
    // scrolls to itself only.
    if (row > 0)
        scrollTo(model_->index(row - 1, 0));
    scrollTo(model_->index(row, 0));
}

void SortedListBox::showEvent(QShowEvent* e)
{
    QListView::showEvent(e);
    // The row is checked again, since the list may have shrunk while hidden.
    if (pendingRow_ >= 0 && pendingRow_ < count())
        scrollToRow(pendingRow_);
    pendingRow_ = -1;
}

// --- Label -------------------------------------------------------------------

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Only a left-button release inside the label counts; where the press happened is not checked.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
