// The file list: the files of one folder that match a file-type pattern,
// sorted ignoring case, one selectable at a time.
#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

namespace varnolo {

class FileList : public QListView {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows those of a folder's `files` (already sorted) that match the
    // pattern.
    void setFiles(const QStringList& files);
    void setPattern(const QString& pattern);

    QStringList entries() const;
    int count() const;
    void selectFirst();
    // The selected entry's text, or "" when none is selected.
    QString selectedName() const;

signals:
    // An entry became selected, by the user or by selectFirst().
    void entrySelected();

private:
    void refill();

    QStringListModel* model_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList files_;
};

} // namespace varnolo
