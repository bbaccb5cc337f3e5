#include "windows/file_list.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QStyleOptionFrame>

#include <algorithm>

#include "windows/focus_mark.h"
#include "windows/list_frame.h"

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

FilePattern::FilePattern(const QString& pattern)
{
    for (const QString& one : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = one.trimmed();
        everyName_ = everyName_ || trimmed == u"*.*" || trimmed == u"*";
        patterns_.emplace_back(QRegularExpression::wildcardToRegularExpression(trimmed),
                               QRegularExpression::CaseInsensitiveOption);
    }
}

bool FilePattern::matches(const QString& name) const
{
    if (everyName_)
        return true;
    // A name without a dot matches as if it ended in one, so that "*.*"
    // takes every name and "*." the names without an extension.
    const QString dotted = name.contains(u'.') ? QString() : name + u'.';
    // Names are valid UTF-16, so the check of each subject can be skipped.
    const auto matches = [](const QRegularExpression& pattern, const QString& subject) {
        return pattern
            .match(subject, 0, QRegularExpression::NormalMatch,
                   QRegularExpression::DontCheckSubjectStringMatchOption)
            .hasMatch();
    };
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const QRegularExpression& pattern) {
        return matches(pattern, name) || (!dotted.isEmpty() && matches(pattern, dotted));
    });
}

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , model_(new FileNames(this))
{
    setModel(model_);
    setItemDelegate(new FocusMarkDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selected().bytes.isEmpty())
            emit entrySelected();
    });
    // Clicking the entry that is already selected selects it once more; a
    // click that took the selection away (Ctrl) selects nothing.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (selectionModel()->isSelected(index))
            emit entrySelected();
    });
}

void FileList::setFiles(const QList<ListedName>& files)
{
    files_ = files;
    refill();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = FilePattern(pattern);
    refill();
}

void FileList::refill()
{
    // The list shares the folder's names when the pattern takes them all.
    if (pattern_.matchesEveryName()) {
        model_->setNames(files_);
        return;
    }
    QList<ListedName> matching;
    matching.reserve(files_.size());
    for (const ListedName& file : files_) {
        if (pattern_.matches(file.text))
            matching.append(file);
    }
    matching.squeeze(); // the list keeps no room for files the pattern left out
    model_->setNames(std::move(matching));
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

// The frame is made whole once the list has drawn itself.
bool FileList::event(QEvent* event)
{
    const bool handled = QListView::event(event);
    if (event->type() == QEvent::Paint) {
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        paintWholeFrame(*this, frame);
    }
    return handled;
}

} // namespace varnolo
