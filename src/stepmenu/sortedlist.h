#pragma once
// The sorted list box of a step column: every line is placed by its sort
// key, which is the line's own text unless the caller gives another.
#include <QLabel>
#include <QListWidget>
#include <vector>

class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    // Places one line after the lines whose keys are not greater.
    void addLine(const QString& text);
    void addLine(const QString& text, const QString& key);
    // Places many lines at once, as addLine one by one would.
    struct Line { QString text; QString key; };
    void addLines(std::vector<Line> lines);
    void clearLines();
    QStringList lines() const;
    // Leaves the list without a selected line.
    void clearSelectedLine();
    // Scrolls so that the line and the one above it are in view; a hidden
    // list does so when it is shown next.
    void bringIntoView(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void scrollToRow(int row);
    std::vector<QString> keys_;
    int pendingRow_ = -1;
};

// A label that reports clicks, like the step names of the menu.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
