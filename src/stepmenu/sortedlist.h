#pragma once
// The sorted list box of a step column: every line is placed by its sort
// key, which is the line's own text unless the caller gives another.  A
// ranking is handed over whole and its lines are written only when the list
// shows them.
#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <memory>
#include <vector>

struct RankingSheet;

class SortedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QString line(int row) const;
    void addLine(const QString& text, const QString& key);
    struct Line { QString text; QString key; };
    void addLines(std::vector<Line> lines);
    void setSheet(std::shared_ptr<const RankingSheet> sheet);
    void clearLines();
    const RankingSheet* sheet() const { return sheet_.get(); }

private:
    // Writes the ranking out as plain lines, so that more can be placed.
    void materialise();
    std::vector<QString> texts_;
    std::vector<QString> keys_;
    std::shared_ptr<const RankingSheet> sheet_;
};

class SortedListBox : public QListView {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent = nullptr);

    int count() const { return model_->rowCount(); }
    QString line(int row) const { return model_->line(row); }
    QStringList lines() const;
    // Places one line after the lines whose keys are not greater.
    void addLine(const QString& text);
    void addLine(const QString& text, const QString& key);
    // Places many lines at once, as addLine one by one would.
    using Line = SortedListModel::Line;
    void addLines(std::vector<Line> lines);
    // Shows a ranking; the list must be empty (it is otherwise written out
    // and merged line by line).
    void setSheet(std::shared_ptr<const RankingSheet> sheet);
    const RankingSheet* sheet() const { return model_->sheet(); }
    void clearLines();
    // Leaves the list without a selected line.
    void clearSelectedLine();
    // Selects the line and scrolls it into view; a row outside the list
    // leaves no line selected.
    void selectLine(int row);
    bool hasSelectedLine() const;
    // Scrolls so that the line and the one above it are in view; a hidden
    // list does so when it is shown next.
    void bringIntoView(int row);
    QRect lineRect(int row) const { return visualRect(model_->index(row, 0)); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void scrollToRow(int row);
    SortedListModel* model_;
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
