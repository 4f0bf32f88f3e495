#pragma once
// A list box whose lines are produced on demand: the learner list holds up
// to 5,001 lines and is rebuilt at every change of filter or display mode,
// so the lines cost nothing until the view shows them.
#include <QAbstractListModel>
#include <QListView>
#include <functional>

class LineModel : public QAbstractListModel {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int row)>;
    using QAbstractListModel::QAbstractListModel;
    void setLines(int count, TextOf textOf);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QString text(int row) const;

private:
    int count_ = 0;
    TextOf textOf_;
};

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    // Replaces every line; no line is current afterwards.
    void setLines(int count, LineModel::TextOf textOf);
    int count() const { return model_->rowCount(); }
    QString text(int row) const { return model_->text(row); }
    int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    void setCurrentRow(int row);

signals:
    // The current line changed, by a click, the keys or setCurrentRow
    // (-1 when the lines were replaced).
    void currentRowChanged(int row);

private:
    LineModel* model_;
};
