#include "windows/ghsload.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "adapters/name_text.h"
#include "engine/report/file_error.h"
#include "windows/accessible_windows.h"
#include "windows/app_icon.h"
#include "windows/controls.h"
#include "windows/directory_list.h"
#include "windows/drives.h"
#include "windows/file_list.h"
#include "windows/ghsintro.h"
#include "windows/on_screen.h"
#include "windows/run_windows.h"
#include "windows/to_front.h"

namespace varnolo {

namespace {

using looks::bold;
const Look bigButton{.points = 9.75, .bold = true};

QString shownFolder(const QByteArray& folder)
{
    return QDir::toNativeSeparators(readableName(folder));
}

// "Cannot open the folder …: `reason`." in the messages' UTF-8.
std::string folderProblem(const QByteArray& folder, const std::string& reason)
{
    return QStringLiteral("Cannot open the folder \"%1\": %2.")
        .arg(shownFolder(QByteArray::fromStdString(shownName(folder.toStdString()))),
             QString::fromUtf8(reason))
        .toUtf8()
        .toStdString();
}

} // namespace

GHSLoad::GHSLoad(Platform& platform, QStringList drives, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , platform_(platform)
    , drives_(std::move(drives))
{
    installAccessibility();
    setObjectName(QStringLiteral("GHSLoad"));
    setWindowTitle(QStringLiteral("LOAD"));
    setWindowIcon(appIcon());
    const QRect client = Twips{2550, 1425, 6915, 6600}.pixels();
    setGeometry(client);
    setFixedSize(client.size());
    createControls();
    showStartFolder();
}

void GHSLoad::createControls()
{
    txtFilName =
        makeTextBox(this, {"txtFilName", QStringLiteral("(Select file below)"), {120, 840, 2500, 285}});
    filList = placed(new FileList(this), {"filList", {}, {120, 1200, 2500, 4380}});
    cboPattern = placed(new QComboBox(this), {"cboPattern", {}, {120, 6100, 2500, 315}});
    lblDirs = makeLabel(this, {"lblDirs", {}, {2805, 885, 285, 195}, bold});
    dirList = placed(new DirectoryList(this), {"dirList", {}, {2800, 1200, 2500, 4365}});
    drvList = placed(new QComboBox(this), {"drvList", {}, {2800, 6100, 2500, 315}});
    auto* cmdNext = makeButton(this, {"cmdNext", QStringLiteral("Next"), {5500, 1200, 1200, 400}, bigButton});
    auto* cmdCancel =
        makeButton(this, {"cmdCancel", QStringLiteral("Cancel"), {5520, 1900, 1200, 400}, bigButton});
    auto* cmdIntro =
        makeButton(this, {"cmdIntro", QStringLiteral("Intro"), {5500, 2600, 1215, 400}, bigButton});

    // The labels, each with the box or list it names, if any.
    const struct {
        Control label;
        QWidget* names;
    } labels[] = {
        {{"lblHeader1",
          QStringLiteral("Select the .LVL (level) file to be retrieved and read."),
          {120, 120, 6135, 300},
          looks::blueHeading},
         nullptr},
        {{"lblFilName", QStringLiteral("File Name:"), {120, 600, 915, 195}, bold}, txtFilName},
        {{"lblType", QStringLiteral("List Files of Type:"), {120, 5865, 1530, 195}, bold}, cboPattern},
        {{"lblDirsLabel", QStringLiteral("Directories:"), {2800, 600, 990, 195}, bold}, dirList},
        {{"Label5", QStringLiteral("Drives:"), {2805, 5865, 615, 195}, bold}, drvList},
        {{"lblAuthor",
          QStringLiteral("Olvanek"),
          {5700, 6150, 840, 195},
          {.text = colors::grey, .background = colors::lightGrey}},
         nullptr},
    };
    for (const auto& [label, names] : labels) {
        QLabel* made = makeLabel(this, label);
        if (names)
            labelFor(made, names);
    }
    // The file name's label heads the file list as well.
    filList->setAccessibleName(txtFilName->accessibleName());

    cboPattern->setEditable(true);
    cboPattern->setInsertPolicy(QComboBox::NoInsert);
    cboPattern->lineEdit()->setAccessibleName(cboPattern->accessibleName());
    cboPattern->addItems({QStringLiteral("*.*"), QStringLiteral("*.lvl"), QStringLiteral("*.ghs"),
                          QStringLiteral("*.prt"), QStringLiteral("*.txt"), QStringLiteral("*.")});

    chainTabOrder(this, {"txtFilName", "filList", "dirList", "drvList", "cmdNext", "cmdCancel", "cboPattern",
                         "cmdIntro"});
    txtFilName->setFocus();

    connect(drvList, &QComboBox::activated, this, &GHSLoad::drvList_Change);
    connect(dirList, &DirectoryList::openRequested, this, [this](const QByteArray& folder) {
        if (openFolder(folder))
            dirList_Change();
    });
    connect(cboPattern, &QComboBox::activated, this, &GHSLoad::cboPattern_Click);
    connect(filList, &FileList::entrySelected, this, &GHSLoad::filList_Click);
    connect(cmdNext, &QPushButton::clicked, this, &GHSLoad::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &GHSLoad::cmdCancel_Click);
    connect(cmdIntro, &QPushButton::clicked, this, &GHSLoad::cmdIntro_Click);
}

// The lists show the current folder; no handler runs yet.
void GHSLoad::showStartFolder()
{
    for (const QString& root : drives_)
        drvList->addItem(driveName(root), root);
    const QByteArray start = currentFolder();
    selectDrive(driveOf(readableName(start), drives_));
    std::error_code error;
    listing_ = readFolder(start, error);
    dirList->showFolder(drive_, start, listing_.folders);
    filList->setFiles(listing_.files);
    driveFolder_[drive_] = start;
}

void GHSLoad::selectDrive(const QString& root)
{
    drive_ = root;
    drvList->setCurrentIndex(drvList->findData(root));
}

// Reads `folder`, makes it the current folder and shows it in the
// directory list; on failure says why and leaves the lists and the current
// folder as they were. A folder that lists but cannot be entered is refused
// too, so that the lists never show another folder than the current one.
bool GHSLoad::openFolder(const QByteArray& folder)
{
    std::error_code error;
    FolderListing listing = readFolder(folder, error);
    if (!error)
        enterFolder(folder, error);
    if (error) {
        // The reason as the system gives it, while errno still holds it.
        platform_.showError(folderProblem(folder, lastErrorReason()));
        return false;
    }
    listing_ = std::move(listing);
    dirList->showFolder(drive_, folder, listing_.folders);
    return true;
}

void GHSLoad::drvList_Change()
{
    const QString root = drvList->currentData().toString();
    if (root == drive_)
        return;
    const QString previous = drive_;
    drive_ = root;
    if (!openFolder(driveFolder_.value(root, driveCurrentFolder(root)))) {
        selectDrive(previous);
        return;
    }
    dirList_Change();
}

void GHSLoad::dirList_Change()
{
    const QByteArray folder = dirList->path();
    filList->setFiles(listing_.files);
    driveFolder_[drive_] = folder;
    if (filList->count() > 0)
        filList->selectFirst();
    showPath(shownFolder(folder));
}

// The path grows the label up to the window's right margin; a longer one
// loses its middle, so that drive and current folder both stay in sight.
void GHSLoad::showPath(const QString& path)
{
    const int room = width() - lblDirs->x() - px(120);
    lblDirs->setText(lblDirs->fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    lblDirs->setToolTip(path);
    lblDirs->setAccessibleName(path);
    lblDirs->adjustSize();
}

void GHSLoad::cboPattern_Click()
{
    filList->setPattern(cboPattern->itemText(cboPattern->currentIndex()));
}

void GHSLoad::filList_Click()
{
    named_ = filList->selected();
    txtFilName->setText(named_.text);
}

void GHSLoad::cmdNext_Click()
{
    DesktopRunWindows windows(*this, platform_);
    ReportRun run(platform_, windows);
    if (const auto problem = run.run(pathOfName(typedNameBytes(txtFilName->text(), named_))))
        platform_.showError(*problem);
}

void GHSLoad::cmdCancel_Click()
{
    close();
}

void GHSLoad::cmdIntro_Click()
{
    hide();
    GHSIntro intro(*this);
    intro.exec();
}

// The focus mark shows from the start; on a small screen the window is
// moved onto it. Shown again after the Introduction, it comes to the front.
void GHSLoad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
    keepOnScreen(*this);
    bringToFront(*this);
}

void GHSLoad::closeEvent(QCloseEvent* event)
{
    event->accept();
    platform_.endProgram(0);
}

} // namespace varnolo
