#include "engine/report/report_name.h"

#include <cerrno>

#include "engine/os/names.h"
#include "engine/os/process.h"
#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr char role[] = "report file";
constexpr char folderReason[] = "it is a folder";
constexpr char notWritableReason[] = "it is not open for writing";
constexpr char scoreNameReason[] = "it is the name of the level file's score file";
constexpr char sharedLinkReason[] =
    "it is another user's link in a folder that every user may write to, which is not followed";
// Links followed at most, as Linux follows them.
constexpr int maxLinks = 40;

// Whether `base` names a folder rather than a file in it ("", "." or "..").
bool isFolderName(const fs::path& base)
{
    return base.empty() || base == "." || base == "..";
}

// Why the folder of a report name cannot be opened.
std::string folderProblem()
{
    if (errno == ENOENT)
        return "its folder does not exist";
    if (errno == ENOTDIR)
        return "the folder it names is a file";
    return lastErrorReason();
}

// Whether `base` in `folder` is a name under which a later run's look-up
// would find the level file's score file (locateScoreFile): its name, or
// another spelling of it, in its folder.
bool namesScoreFile(const os::Folder& folder, const fs::path& base, const ReadFiles& gameFiles)
{
    if (gameFiles.scoreName.empty())
        return false;
    const auto [scoreFolderName, scoreBase] = os::splitName(gameFiles.scoreName);
    os::Folder scoreFolder;
    os::FileInfo scoreFolderInfo;
    os::FileInfo folderInfo;
    return mayNameScoreFile(base.native(), scoreBase.native()) && scoreFolder.open(scoreFolderName) &&
           scoreFolder.describe(scoreFolderInfo) && folder.describe(folderInfo) &&
           scoreFolderInfo.id == folderInfo.id;
}

// Why the link `link` in `folder` is not followed, if it is not: as Linux
// protects the links of shared folders (fs.protected_symlinks), in a sticky
// folder that every user may write to only a link of this user or of the
// folder's owner is followed, so that no user plants a link there that
// leads another one's report over a file of theirs.
std::optional<std::string> linkProblem(const os::Folder& folder, const os::FileInfo& link)
{
    constexpr unsigned sticky = 01000;
    constexpr unsigned othersWrite = 0002;
    os::FileInfo info;
    if (!folder.describe(info))
        return lastErrorReason();
    if ((info.mode & (sticky | othersWrite)) != (sticky | othersWrite) || link.owner == info.owner ||
        link.owner == os::fileUser())
        return std::nullopt;
    return sharedLinkReason;
}

// Follows `name` as the system would open it: its folder, then any links
// that its last part names, each from the folder it is in.
std::optional<std::string> resolve(const fs::path& name, const ReadFiles& gameFiles, ReportTarget& target)
{
    auto [folder, base] = os::splitName(name);
    if (!target.folder.open(folder))
        return folderProblem();
    target.shownFolder = folder;
    // The last of the program's own open files by number that the way
    // passed, if it is a file: the report replaces it under its name.
    os::File ownFile;
    os::FileId ownId;
    for (int links = 0;; ++links) {
        if (isFolderName(base)) {
            os::Folder named;
            if (named.open(target.folder, base.empty() ? fs::path(".") : base))
                return folderReason;
            return lastErrorReason();
        }
        os::FileInfo info;
        if (!os::describeIn(target.folder, base, info)) {
            if (errno != ENOENT)
                return lastErrorReason();
            target.base = base; // a new file
            break;
        }
        if (info.kind != os::FileKind::Link) {
            target.base = base;
            target.existing = info;
            break;
        }
        // A link may not bear the name either: a later run's look-up would
        // take the file it leads to for the score file.
        if (namesScoreFile(target.folder, base, gameFiles))
            return scoreNameReason;
        // One of the program's own open files by its number (/dev/stdout): a
        // pipe, a terminal or another stream is written to as it is, as
        // standard output is for "-"; a file or a folder is followed to its
        // name, as any link is.
        if (os::File own = os::openOwnFileIn(target.folder, base)) {
            os::FileInfo ownInfo;
            if (!os::describe(own, ownInfo))
                return lastErrorReason();
            if (ownInfo.kind != os::FileKind::Regular && ownInfo.kind != os::FileKind::Folder) {
                target.stream = std::move(own);
                return std::nullopt;
            }
            ownFile = std::move(own);
            ownId = ownInfo.id;
        } else if (errno != ENOENT) {
            return errno == EBADF ? notWritableReason : lastErrorReason();
        }
        if (auto problem = linkProblem(target.folder, info))
            return problem;
        fs::path text;
        if (links == maxLinks) {
            errno = ELOOP;
            return lastErrorReason();
        }
        if (!os::readLinkIn(target.folder, base, text))
            return lastErrorReason();
        auto [linkFolder, linkBase] = os::splitName(text);
        if (!linkFolder.empty()) {
            os::Folder next;
            if (!next.open(target.folder, linkFolder))
                return folderProblem();
            target.folder = std::move(next);
            target.shownFolder = target.shownFolder / linkFolder; // an absolute one replaces it
        }
        base = linkBase;
    }
    // An open file whose name leads elsewhere, or nowhere, has none: it was
    // removed, or never had one (O_TMPFILE, memfd_create), and the system
    // names it by what it was ("/tmp/r.txt (deleted)"). The report is
    // written to it as it is, never to a file of that name.
    if (ownFile && !(target.existing && target.existing->id == ownId)) {
        target.stream = std::move(ownFile);
        target.existing.reset();
        target.base.clear();
    }
    return std::nullopt;
}

std::optional<std::string> problemWith(const ReportTarget& target, const ReadFiles& gameFiles)
{
    if (target.existing) {
        if (target.existing->kind == os::FileKind::Folder)
            return folderReason;
        if (target.existing->kind != os::FileKind::Regular)
            return "it is not a regular file";
        if (gameFiles.holds(*target.existing))
            return gameFileReason;
    }
    if (namesScoreFile(target.folder, target.base, gameFiles))
        return scoreNameReason;
    // Asks for write access without creating the file or waiting on it.
    if (target.existing && !os::canWriteIn(target.folder, target.base))
        return lastErrorReason();
    return std::nullopt;
}

} // namespace

bool ReadFiles::holds(const os::FileInfo& info) const
{
    for (const os::FileId& game : open)
        if (game != os::FileId{} && game == info.id)
            return true;
    return false;
}

std::optional<std::string> streamProblem(const os::File& stream, const ReadFiles& gameFiles)
{
    os::FileInfo info;
    if (!os::describe(stream, info))
        return lastErrorReason();
    if (gameFiles.holds(info))
        return gameFileReason;
    return std::nullopt;
}

std::optional<std::string> acceptReportName(const fs::path& name, const ReadFiles& gameFiles,
                                            ReportTarget& target)
{
    if (name.empty())
        return "Please give the report file a name.";
    if (holdsNul(name))
        return fileProblem("create", role, name, nulReason);
    if (os::isDeviceName(name))
        return fileProblem("create", role, name, deviceReason);
    auto problem = resolve(name, gameFiles, target);
    if (!problem)
        problem = target.stream ? streamProblem(target.stream, gameFiles) : problemWith(target, gameFiles);
    if (problem)
        return fileProblem("create", role, name, *problem);
    return std::nullopt;
}

} // namespace varnolo
