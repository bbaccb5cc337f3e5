// The file list: the files of one folder that match a file-type pattern,
// sorted ignoring case, one selectable at a time. Each entry shows its
// name's text and keeps its bytes.
#pragma once

#include <QListView>
#include <QRegularExpression>

#include <vector>

#include "windows/folder_listing.h"

namespace varnolo {

class FileNames;

// A file-type pattern as on Windows: it matches ignoring case, "*" stands
// for any run of characters and "?" for any one, "*.*" takes every name and
// "*." the names without an extension; several patterns may be given,
// separated by ";".
class FilePattern {
public:
    explicit FilePattern(const QString& pattern);
    bool matches(const QString& name) const;
    // Whether every name matches, as with "*.*" or "*".
    bool matchesEveryName() const { return everyName_; }

private:
    std::vector<QRegularExpression> patterns_;
    bool everyName_ = false;
};

class FileList : public QListView {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows those of a folder's `files` (already sorted) that match the
    // pattern.
    void setFiles(const QList<ListedName>& files);
    void setPattern(const QString& pattern);

    QStringList entries() const;
    int count() const;
    void selectFirst();
    // The selected entry, or an empty name when none is selected.
    ListedName selected() const;

signals:
    // An entry became selected, by the user or by selectFirst().
    void entrySelected();

protected:
    bool event(QEvent* event) override;

private:
    void refill();

    FileNames* model_;
    FilePattern pattern_{QStringLiteral("*.*")};
    QList<ListedName> files_;
};

} // namespace varnolo
