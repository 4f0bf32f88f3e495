/*
 * Draws a list of same-sized one-line cells in newspaper columns that scroll only sideways: line r
 * sits in column r / rows at line r % rows, where rows is how many whole cells fit the viewport's
 * height, and the horizontal scroll bar's value shifts every cell left. Texts are never stored;
 * the TextOf function given to setLines is called only for cells being painted and by text(). The
 * count, the cell size and the viewport size feed updateScrollBar, which sets the bar's range, and
 * bringIntoView, which keeps the current line visible. Mouse, keys and callers all change the
 * current line through setCurrentRow, which repaints the old and new cells and emits
 * currentRowChanged.
 */
#include "listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Room between a cell's edge and its text.
constexpr int kTextMargin = 3;
}

ListBox::ListBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Both bars start off; updateScrollBar turns the horizontal one on only when the columns are
    // wider than the view, and the vertical one is never used.
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void ListBox::setLines(int count, TextOf textOf)
{
    // A negative count is taken as an empty list; current_ is reset without emitting
    // currentRowChanged.
    count_ = std::max(0, count);
    textOf_ = std::move(textOf);
    current_ = -1;
    pressed_ = -1;
    updateScrollBar();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString ListBox::text(int row) const
{
    // Rows outside 0..count-1, or no text function, give an empty string rather than calling
    // textOf_.
    return row >= 0 && row < count_ && textOf_ ? textOf_(row) : QString();
}

void ListBox::setCellSize(QSize size)
{
    // Keeping both sides at least 1 protects every division by the cell width or height in this
    // class.
    size = size.expandedTo(QSize(1, 1));
    if (size == cell_)
        return;
    cell_ = size;
    updateScrollBar();
    bringIntoView(current_);
    viewport()->update();
}

int ListBox::rowsFor(int height) const
{
    // At least one row even when the view is lower than a cell: heights 50 and 10 with 20-pixel
    // cells give 2 and 1.
    return std::max(1, height / cell_.height());
}

int ListBox::rowsPerColumn() const
{
    return rowsFor(viewport()->height());
}

void ListBox::updateScrollBar()
{
    // Whether the lines need the scroll bar is judged from the height the
    // viewport has without it, so that showing the bar (which shortens the
    // columns) can never take the reason for it away again.
    const QRect area = contentsRect();
    // Example: 100 lines, 205 pixels high and 20-pixel cells give 10 rows and 10 columns; at 300
    // pixels a column that is 3000 wide, so a 900-wide area needs the bar.
    const int columnsWithoutBar = (count_ + rowsFor(area.height()) - 1) / rowsFor(area.height());
    const bool needed = qint64(columnsWithoutBar) * cell_.width() > area.width();
    const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);

    // The rows are counted again from the viewport as it stands after the policy change, and these
    // rows set the range.
    const int rows = rowsPerColumn();
    const int columns = (count_ + rows - 1) / rows;
    QScrollBar* bar = horizontalScrollBar();
    const int width = viewport()->width();
    // The range ends where the last column's right edge meets the view's right edge: 10 columns of
    // 300 in a 900-wide view give 0..2100.
    bar->setRange(0, std::max(0, columns * cell_.width() - width));
    bar->setPageStep(std::max(1, width));
    bar->setSingleStep(cell_.width());
}

QRect ListBox::cellRect(int row) const
{
    if (row < 0 || row >= count_)
        return QRect();
    const int rows = rowsPerColumn();
    return QRect((row / rows) * cell_.width() - horizontalScrollBar()->value(), (row % rows) * cell_.height(),
                 cell_.width(), cell_.height());
}

int ListBox::rowAt(QPoint p) const
{
    const int rows = rowsPerColumn();
    const int x = p.x() + horizontalScrollBar()->value();
    // The strip below the last whole row, and anything left of the first column, belong to no
    // line.
    if (p.y() < 0 || x < 0 || p.y() >= rows * cell_.height())
        return -1;
    const int row = (x / cell_.width()) * rows + p.y() / cell_.height();
    return row < count_ ? row : -1;
}

void ListBox::setCurrentRow(int row)
{
    // Any row outside -1..count-1 is treated as no current line.
    if (row < -1 || row >= count_)
        row = -1;
    if (row == current_)
        return;
    // The old cell's place is taken before current_ changes; the new one is asked for after
    // bringIntoView, because scrolling moves it.
    const QRect before = cellRect(current_);
    current_ = row;
    viewport()->update(before);
    bringIntoView(row);
    viewport()->update(cellRect(row));
    emit currentRowChanged(row);
}

void ListBox::bringIntoView(int row)
{
    const QRect r = cellRect(row);
    if (r.isNull())
        return;
    QScrollBar* bar = horizontalScrollBar();
    // Scrolls the least that shows the cell; the min with r.left() keeps a cell wider than the
    // view aligned at its left edge: left 800, right 1099 in a 900-wide view scroll by 200.
    if (r.left() < 0)
        bar->setValue(bar->value() + r.left());
    else if (r.right() >= viewport()->width())
        bar->setValue(bar->value() + std::min(r.left(), r.right() + 1 - viewport()->width()));
}

void ListBox::paintEvent(QPaintEvent* event)
{
    // An empty list leaves only the background the viewport fills itself.
    if (count_ == 0)
        return;
    QPainter p(viewport());
    p.setFont(font());
    const int rows = rowsPerColumn();
    const int offset = horizontalScrollBar()->value();
    const QRect dirty = event->rect();
    // Only cells meeting the dirty rectangle are drawn; the last line is clamped to rows - 1 so
    // the partial strip below the rows stays empty.
    const int firstColumn = std::max(0, (dirty.left() + offset) / cell_.width());
    const int lastColumn = (dirty.right() + offset) / cell_.width();
    const int firstLine = std::max(0, dirty.top() / cell_.height());
    const int lastLine = std::min(rows - 1, dirty.bottom() / cell_.height());
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int line = firstLine; line <= lastLine; ++line) {
            const int row = column * rows + line;
            // The last column may be short: its lines past count_ are skipped.
            if (row >= count_)
                break;
            const QRect cell(column * cell_.width() - offset, line * cell_.height(), cell_.width(), cell_.height());
            const bool current = row == current_;
            if (current)
                p.fillRect(cell, palette().brush(group, QPalette::Highlight));
            p.setPen(palette().color(group, current ? QPalette::HighlightedText : QPalette::Text));
            p.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       textOf_(row));
            // The focus frame marks the current cell only while the widget has the focus.
            if (current && hasFocus()) {
                QStyleOptionFocusRect o;
                o.initFrom(this);
                o.rect = cell;
                o.backgroundColor = palette().color(group, QPalette::Highlight);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
            }
        }
    }
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so that the viewport already has its new size when the range and
    // view are worked out.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    bringIntoView(current_);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int row = rowAt(event->position().toPoint());
    // Any button makes the line under it current, but only a left press is remembered for clicked.
    pressed_ = event->button() == Qt::LeftButton ? row : -1;
    if (row >= 0)
        setCurrentRow(row);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    // A click needs the release on the same line as the press; a release elsewhere or on no line
    // only clears the press.
    const bool click = event->button() == Qt::LeftButton && row >= 0 && row == pressed_;
    pressed_ = -1;
    if (click)
        emit clicked();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || row < 0)
        return;
    setCurrentRow(row);
    // Marking the line as pressed lets the release that ends the double-click also emit clicked.
    pressed_ = row;
    emit doubleClicked();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // With no lines, or with Ctrl or Alt held, keys go to the base class untouched.
    if (count_ == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int rows = rowsPerColumn();
    const int columnsInView = std::max(1, viewport()->width() / cell_.width());
    const int from = current_ < 0 ? 0 : current_;
    int to;
    switch (event->key()) {
    case Qt::Key_Up: to = current_ < 0 ? 0 : from - 1; break;
    case Qt::Key_Down: to = current_ < 0 ? 0 : from + 1; break;
    case Qt::Key_Left: to = from - rows; break;
    case Qt::Key_Right: to = from + rows; break;
    // A page is every line of the columns fully in view: 10 rows with 3 whole columns move 30
    // lines.
    case Qt::Key_PageUp: to = from - rows * columnsInView; break;
    case Qt::Key_PageDown: to = from + rows * columnsInView; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count_ - 1; break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A step past either end stops at the first or the last line.
    setCurrentRow(std::clamp(to, 0, count_ - 1));
    event->accept();
}

void ListBox::wheelEvent(QWheelEvent* event)
{
    // The list scrolls only sideways: the wheel turns its columns, a notch
    // (120) a column; the small steps of a touchpad add up to one.
    const QPoint delta = event->angleDelta();
    // A sideways turn wins over an up-down one on the same event.
    wheelTurn_ += delta.x() != 0 ? delta.x() : delta.y();
    // The division truncates toward zero, so the remainder keeps its sign: 250 gives 2 notches and
    // keeps 10, -130 gives -1 and keeps -10.
    const int notches = wheelTurn_ / 120;
    wheelTurn_ -= notches * 120;
    if (notches != 0) {
        QScrollBar* bar = horizontalScrollBar();
        // A positive turn scrolls toward the first column.
        bar->setValue(bar->value() - notches * cell_.width());
    }
    event->accept();
}

void ListBox::scrollContentsBy(int, int)
{
    // The whole viewport is repainted rather than shifted, since paintEvent places each cell from
    // the scroll value.
    viewport()->update();
}
