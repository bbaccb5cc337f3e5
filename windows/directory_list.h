// The directory list: the chain of folders from the drive's root down to
// the current folder, each indented one step more than its parent, then the
// current folder's subfolders. Double-click or Enter opens an entry; a
// single click only selects it.
#pragma once

#include <QIcon>
#include <QListWidget>

#include "windows/folder_listing.h"

namespace varnolo {

class DirectoryList : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // Shows `folder`, which lies in the drive whose root is `root`.
    void showFolder(const QString& root, const QByteArray& folder, const QList<ListedName>& subfolders);

    // The open folder, as the file system's bytes.
    QByteArray path() const { return path_; }

    // The folder an entry stands for.
    static QByteArray folderOf(const QListWidgetItem* item);

signals:
    void openRequested(const QByteArray& folder);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QIcon openIcon_;
    QIcon closedIcon_;
    QByteArray path_;
};

} // namespace varnolo
