#include "windows/file_list.h"

#include <QStringListModel>

#include "windows/folder_listing.h"

namespace varnolo {

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , model_(new QStringListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selectedName().isEmpty())
            emit entrySelected();
    });
    // Clicking the entry that is already selected selects it once more.
    connect(this, &QListView::clicked, this, [this] { emit entrySelected(); });
}

void FileList::setFiles(const QStringList& files)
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
    model_->setStringList(matchingFiles(files_, pattern_));
}

QStringList FileList::entries() const
{
    return model_->stringList();
}

int FileList::count() const
{
    return model_->rowCount();
}

void FileList::selectFirst()
{
    setCurrentIndex(model_->index(0));
}

QString FileList::selectedName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

} // namespace varnolo
