#pragma once
// A list box widget for long lists: one-line cells of one size, filled top
// to bottom in newspaper columns and scrolled sideways.  The sign-in form
// shows its names in one (up to 5,001 lines; their texts come from
// learnerlist.h).  The lines are produced on demand, so a refill of the list
// at every change of filter or display mode costs nothing until lines are
// shown, and showing them costs only the cells in view.  One line is
// current; it is shown selected.
#include <QAbstractScrollArea>
#include <functional>

class ListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int row)>;

    explicit ListBox(QWidget* parent = nullptr);

    // Replaces every line; no line is current afterwards and the first
    // column is in view.
    void setLines(int count, TextOf textOf);
    int count() const { return count_; }
    QString text(int row) const;

    // The size of one cell: the column width and the line height.
    void setCellSize(QSize size);

    int currentRow() const { return current_; }
    // Makes the line current and brings it into view (-1: none).
    void setCurrentRow(int row);

    // The line under a point of the viewport, or -1.
    int rowAt(QPoint viewportPoint) const;
    // Where a line's cell is in the viewport.
    QRect cellRect(int row) const;
    // Lines in one column as the viewport now stands.
    int rowsPerColumn() const;

signals:
    // The current line changed, by a click, the keys or setCurrentRow.
    void currentRowChanged(int row);
    // The left button was pressed and released on the same line.
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lines in one column if the viewport were `height` pixels high.
    int rowsFor(int height) const;
    void updateScrollBar();
    void bringIntoView(int row);

    int count_ = 0;
    TextOf textOf_;
    QSize cell_{120, 20};
    int current_ = -1;
    int pressed_ = -1;
    int wheelTurn_ = 0;     // wheel turn not yet a whole notch
};
