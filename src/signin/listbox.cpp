#include "listbox.h"

#include <QItemSelectionModel>

void LineModel::setLines(int count, TextOf textOf)
{
    beginResetModel();
    count_ = count;
    textOf_ = std::move(textOf);
    endResetModel();
}

int LineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QVariant LineModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_)
        return QVariant();
    return textOf_(index.row());
}

QString LineModel::text(int row) const
{
    return row >= 0 && row < count_ ? textOf_(row) : QString();
}

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new LineModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

void ListBox::setLines(int count, LineModel::TextOf textOf)
{
    model_->setLines(count, std::move(textOf));
}

void ListBox::setCurrentRow(int row)
{
    setCurrentIndex(model_->index(row));
}
