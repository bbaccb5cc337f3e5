#include "windows/file_list.h"

#include <QAbstractListModel>

namespace varnolo {

// The entries of the file list: each shows its text.
class FileNames : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<ListedName>& names() const { return names_; }

    void setNames(QList<ListedName> names)
    {
        beginResetModel();
        names_ = std::move(names);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= names_.size() || role != Qt::DisplayRole)
            return {};
        return names_[index.row()].text;
    }

private:
    QList<ListedName> names_;
};

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , model_(new FileNames(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selected().bytes.isEmpty())
            emit entrySelected();
    });
    // Clicking the entry that is already selected selects it once more.
    connect(this, &QListView::clicked, this, [this] { emit entrySelected(); });
}

void FileList::setFiles(const QList<ListedName>& files)
{
    files_ = files;
    refill();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refill();
}

void FileList::refill()
{
    model_->setNames(matchingFiles(files_, pattern_));
}

QStringList FileList::entries() const
{
    QStringList texts;
    for (const ListedName& name : model_->names())
        texts.append(name.text);
    return texts;
}

int FileList::count() const
{
    return model_->rowCount();
}

void FileList::selectFirst()
{
    setCurrentIndex(model_->index(0));
}

ListedName FileList::selected() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? ListedName{} : model_->names().value(selected.first().row());
}

} // namespace varnolo
