#include "windows/directory_list.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QStyleOptionFrame>

#include "windows/drives.h"
#include "windows/focus_mark.h"
#include "windows/folder_icons.h"
#include "windows/list_frame.h"

namespace varnolo {

namespace {

constexpr int folderRole = Qt::UserRole;
constexpr int depthRole = Qt::UserRole + 1;
constexpr int indentStep = 8;

// Draws each entry indented by its depth.
class IndentDelegate : public FocusMarkDelegate {
public:
    using FocusMarkDelegate::FocusMarkDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indentStep * index.data(depthRole).toInt());
        FocusMarkDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = FocusMarkDelegate::sizeHint(option, index);
        return {size.width() + indentStep * index.data(depthRole).toInt(), size.height()};
    }
};

QString displayName(const QByteArray& folder, bool isRoot)
{
    if (isRoot)
        return QDir::toNativeSeparators(readableName(folder)); // "C:\\" on Windows
    return readableName(folder.mid(folder.lastIndexOf('/') + 1));
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
    , openIcon_(openFolderIcon())
    , closedIcon_(closedFolderIcon())
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit openRequested(folderOf(item)); });
}

void DirectoryList::showFolder(const QString& root, const QByteArray& folder,
                               const QList<ListedName>& subfolders)
{
    path_ = folder;
    clear();
    const QList<QByteArray> chain = folderChain(nameBytesOfText(root), folder);
    int depth = 0;
    for (const QByteArray& step : chain) {
        auto* item = new QListWidgetItem(openIcon_, displayName(step, depth == 0), this);
        item->setData(folderRole, step);
        item->setData(depthRole, depth++);
    }
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    for (const ListedName& name : subfolders) {
        auto* item = new QListWidgetItem(closedIcon_, name.text, this);
        item->setData(folderRole, base + name.bytes);
        item->setData(depthRole, depth);
    }
    setCurrentRow(static_cast<int>(chain.size()) - 1);
}

QByteArray DirectoryList::folderOf(const QListWidgetItem* item)
{
    return item->data(folderRole).toByteArray();
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit openRequested(folderOf(currentItem()));
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The frame is made whole once the list has drawn itself.
bool DirectoryList::event(QEvent* event)
{
    const bool handled = QListWidget::event(event);
    if (event->type() == QEvent::Paint) {
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        paintWholeFrame(*this, frame);
    }
    return handled;
}

} // namespace varnolo
