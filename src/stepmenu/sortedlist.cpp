#include "sortedlist.h"

#include <QMouseEvent>
#include <algorithm>

void SortedListBox::addLine(const QString& text)
{
    addLine(text, text);
}

void SortedListBox::addLine(const QString& text, const QString& key)
{
    const auto pos = std::upper_bound(keys_.begin(), keys_.end(), key);
    const int row = int(pos - keys_.begin());
    keys_.insert(pos, key);
    insertItem(row, text);
}

void SortedListBox::addLines(std::vector<Line> lines)
{
    if (lines.empty())
        return;
    if (count() != 0) {
        for (Line& l : lines)
            addLine(l.text, l.key);
        return;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    keys_.reserve(lines.size());
    for (Line& l : lines) {
        texts << l.text;
        keys_.push_back(std::move(l.key));
    }
    addItems(texts);
}

void SortedListBox::clearLines()
{
    pendingRow_ = -1;
    keys_.clear();
    clear();
}

QStringList SortedListBox::lines() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void SortedListBox::clearSelectedLine()
{
    if (count() == 0)
        return;
    setCurrentItem(nullptr);
    clearSelection();
}

void SortedListBox::bringIntoView(int row)
{
    if (row < 0 || row >= count())
        return;
    if (isVisible()) {
        scrollToRow(row);
        pendingRow_ = -1;
    } else {
        pendingRow_ = row;
    }
}

void SortedListBox::scrollToRow(int row)
{
    if (row > 0)
        scrollToItem(item(row - 1));
    scrollToItem(item(row));
}

void SortedListBox::showEvent(QShowEvent* e)
{
    QListWidget::showEvent(e);
    if (pendingRow_ >= 0 && pendingRow_ < count())
        scrollToRow(pendingRow_);
    pendingRow_ = -1;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
