// The main window: a small file chooser for the level file, and the place
// from which the report run and the introduction are reached.
#pragma once

#include <QHash>
#include <QWidget>

#include "windows/drives.h"
#include "windows/folder_listing.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace varnolo {

class DirectoryList;
class FileList;
class Platform;

class GHSLoad : public QWidget {
    Q_OBJECT

public:
    // `drives` are the roots the drive list offers.
    explicit GHSLoad(Platform& platform, QStringList drives = driveRoots(), QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The handlers of the window's controls.
    void drvList_Change();
    void dirList_Change();
    void cboPattern_Click();
    void filList_Click();
    void cmdNext_Click();
    void cmdCancel_Click();
    void cmdIntro_Click();

    void createControls();
    void showStartFolder();
    bool openFolder(const QByteArray& folder);
    void selectDrive(const QString& root);
    void showPath(const QString& path);

    Platform& platform_;
    QStringList drives_;
    QString drive_;                          // the current drive's root
    QHash<QString, QByteArray> driveFolder_; // each drive's current folder
    FolderListing listing_;                  // of the folder the lists show
    ListedName named_;                       // the file last put in txtFilName

    QLineEdit* txtFilName = nullptr;
    FileList* filList = nullptr;
    QComboBox* cboPattern = nullptr;
    QLabel* lblDirs = nullptr;
    DirectoryList* dirList = nullptr;
    QComboBox* drvList = nullptr;
};

} // namespace varnolo
