#include "engine/report/report_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <utility>

#include "engine/os/interrupt.h"
#include "engine/os/names.h"
#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr char role[] = "report file";
constexpr char folderReason[] = "it is a folder";
constexpr char gameFileReason[] = "it is one of the game files being read";
constexpr char notWritableReason[] = "it is not open for writing";
// Links followed at most, as Linux follows them.
constexpr int maxLinks = 40;

constexpr std::string_view tempPrefix = ".varnolo-";
constexpr std::string_view tempSuffix = ".part";
constexpr std::size_t tempDigits = 6;

// A hidden name. Its length does not depend on the report's name, so that
// every name the file system takes can be a report.
fs::path tempName()
{
    static std::minstd_rand random(std::random_device{}());
    return std::string(tempPrefix) + std::to_string(100000 + random() % 900000) + std::string(tempSuffix);
}

// Whether `name` is a hidden name that tempName() gives.
bool isTempName(std::string_view name)
{
    if (name.size() != tempPrefix.size() + tempDigits + tempSuffix.size() || !name.starts_with(tempPrefix) ||
        !name.ends_with(tempSuffix))
        return false;
    const std::string_view digits = name.substr(tempPrefix.size(), tempDigits);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

bool writeAll(const os::File& file, std::string_view text)
{
    while (!text.empty()) {
        const long put = os::writeSome(file, text.data(), text.size());
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

// The file a report name stands for: a name in a folder held open, and
// what is there now, if anything.
struct ReportFile::Target {
    os::Folder folder;
    fs::path shownFolder; // the folder as messages name it
    fs::path base;
    std::optional<os::FileInfo> existing;
    // Where the name leads to one of the program's own open files that is
    // written to as it is (a pipe, a terminal): a handle of it.
    os::File stream;
};

ReportFile::ReportFile(ReadFiles gameFiles, TempFiles temps)
    : gameFiles_(std::move(gameFiles))
    , temps_(temps)
{}

ReportFile::~ReportFile()
{
    discard();
}

std::optional<std::string> ReportFile::open(const fs::path& name)
{
    discard();
    if (name.empty())
        return "Please give the report file a name.";
    if (holdsNul(name))
        return fileProblem("create", role, name, nulReason);
    if (os::isDeviceName(name))
        return fileProblem("create", role, name, deviceReason);
    Target target;
    auto problem = resolve(name, target);
    if (!problem && target.stream) {
        ownStream_ = std::move(target.stream);
        stream_ = &ownStream_;
        name_ = name;
        return std::nullopt;
    }
    if (!problem)
        problem = problemWith(target);
    if (problem)
        return fileProblem("create", role, name, *problem);

    name_ = name;
    folder_ = std::move(target.folder);
    shownFolder_ = std::move(target.shownFolder);
    base_ = std::move(target.base);
    earlier_ = target.existing;
    if (auto reason = createTemp(temps_))
        return fileProblem("create", role, name, *reason);
    return std::nullopt;
}

// Follows `name` as the system would open it: its folder, then any links
// that its last part names, each from the folder it is in.
std::optional<std::string> ReportFile::resolve(const fs::path& name, Target& target) const
{
    auto [folder, base] = os::splitName(name);
    if (!target.folder.open(folder))
        return folderProblem();
    target.shownFolder = folder;
    for (int links = 0;; ++links) {
        if (isFolderName(base)) {
            os::Folder named;
            if (named.open(target.folder, base.empty() ? fs::path(".") : base))
                return folderReason;
            return lastErrorReason();
        }
        os::FileInfo info;
        if (!os::describeIn(target.folder, base, info)) {
            if (errno == ENOENT) {
                target.base = base;
                return std::nullopt; // a new file
            }
            return lastErrorReason();
        }
        if (info.kind != os::FileKind::Link) {
            target.base = base;
            target.existing = info;
            return std::nullopt;
        }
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
        } else if (errno != ENOENT) {
            return errno == EBADF ? notWritableReason : lastErrorReason();
        }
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
}

std::optional<std::string> ReportFile::problemWith(const Target& target) const
{
    if (target.existing) {
        if (target.existing->kind == os::FileKind::Folder)
            return folderReason;
        if (target.existing->kind != os::FileKind::Regular)
            return "it is not a regular file";
        if (isGameFile(*target.existing))
            return gameFileReason;
    }
    if (!gameFiles_.scoreName.empty()) {
        const auto [scoreFolderName, scoreBase] = os::splitName(gameFiles_.scoreName);
        os::Folder scoreFolder;
        os::FileInfo scoreFolderInfo;
        os::FileInfo folderInfo;
        if (mayNameScoreFile(target.base.native(), scoreBase.native()) && scoreFolder.open(scoreFolderName) &&
            scoreFolder.describe(scoreFolderInfo) && target.folder.describe(folderInfo) &&
            scoreFolderInfo.id == folderInfo.id)
            return "it is the name of the level file's score file";
    }
    // Asks for write access without creating the file or waiting on it.
    if (target.existing && !os::canWriteIn(target.folder, target.base))
        return lastErrorReason();
    return std::nullopt;
}

bool ReportFile::isGameFile(const os::FileInfo& info) const
{
    for (const os::FileId& game : gameFiles_.open)
        if (game != os::FileId{} && game == info.id)
            return true;
    return false;
}

std::optional<std::string> ReportFile::createTemp(TempFiles temps)
{
    // Where the system or its file system refuses files without a name,
    // the report gets a hidden name instead.
    if (temps == TempFiles::PreferUnnamed)
        temp_ = os::createUnnamedIn(folder_);
    if (!temp_) {
        if (auto reason = createNamedTemp(
                [this](const fs::path& name) {
                    temp_ = os::createNewIn(folder_, name);
                    return static_cast<bool>(temp_);
                },
                true))
            return reason;
    }
    // A replaced report keeps the owner and group of the earlier one where
    // the system lets this user give them (as root), else it is this user's
    // as any new file; then its permissions, never its setuid, setgid or
    // sticky bits (a change of owner may clear those). A new one has the
    // owner and permissions of any new file.
    if (earlier_) {
        os::setOwner(temp_, earlier_->owner, earlier_->group);
        if (!os::setMode(temp_, earlier_->mode & 0777)) {
            const std::string reason = lastErrorReason();
            discard();
            return reason;
        }
    }
    return std::nullopt;
}

// Gives the report a fresh hidden name through `create`, which an interrupt
// then removes, and marks it in use for as long as the report is not in
// place, so that another run can tell it from one that a run killed outright
// left. `create` makes a new file (`newFile`), else names the unnamed one.
// Returns why none could be had.
std::optional<std::string> ReportFile::createNamedTemp(const std::function<bool(const fs::path&)>& create,
                                                       bool newFile)
{
    removeDeadTemps();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = tempName();
        bool created = false;
        os::holdingInterrupts([&] {
            created = create(candidate);
            if (!created)
                return;
            os::File inUse = os::markInUse(temp_);
            if (!inUse && errno == EWOULDBLOCK) {
                // Another run took it for a dead run's file before it was
                // marked, and removes it: the report takes another name. A
                // new file is closed first, which Windows needs to remove it.
                if (newFile)
                    temp_.close();
                os::removeIn(folder_, candidate);
                created = false;
                errno = EEXIST;
                return;
            }
            // Where there are no such marks, no run can tell, and none
            // removes the file.
            inUse_ = std::move(inUse);
            tempName_ = candidate;
            os::setUnfinishedFile(folder_, candidate);
        });
        if (created)
            return std::nullopt;
        if (errno != EEXIST)
            return lastErrorReason();
    }
    return "every hidden name tried for the unfinished report in its folder was taken";
}

// Removes from the report's folder the unfinished reports that runs killed
// outright (SIGKILL, a power cut) left: files of a hidden name of this
// program's kind that no process marks in use. One marked in use, one that
// cannot be looked at or marked (a file system without such marks), and one
// renamed or replaced meanwhile stay; so does everything where the folder
// cannot be listed.
void ReportFile::removeDeadTemps()
{
    std::vector<fs::path> found;
    os::listIn(folder_, [&](os::NameView name, os::FileKind kind) {
        if (kind == os::FileKind::Regular && isTempName(os::nameBytes(name)))
            found.emplace_back(name);
    });
    for (const fs::path& name : found) {
        const os::File file = os::openForReadingIn(folder_, name);
        os::FileInfo opened;
        if (!file || !os::describe(file, opened) || opened.kind != os::FileKind::Regular)
            continue;
        const os::File held = os::markInUse(file);
        if (!held)
            continue;
        // The mark held here: the file's run has ended, or has put it in
        // place under another name. It goes only if it still has this one.
        os::FileInfo named;
        if (os::describeIn(folder_, name, named) && named.id == opened.id)
            os::removeIn(folder_, name);
    }
}

void ReportFile::openStream(const os::File& stream, fs::path name)
{
    discard();
    stream_ = &stream;
    name_ = std::move(name);
}

void ReportFile::write(std::string_view text)
{
    if (!writeAll(stream_ ? *stream_ : temp_, text))
        fail(lastErrorReason());
}

void ReportFile::commit()
{
    if (stream_) {
        stream_ = nullptr;
        ownStream_.close();
        return;
    }
    // The report's bytes are on the disk before any name shows them, so
    // that a power cut leaves under the report's name the earlier file or
    // the whole new one, never a part of it.
    syncTemp();
    if (tempName_.empty()) {
        // What the file system could not write shows when the file is
        // closed: it is asked before the report gets a name.
        if (!os::flush(temp_))
            fail(lastErrorReason());
        checkNoGameFile();
        // Where the report's name is free the file takes it in one step, with
        // no rename, which an append-only folder would refuse. An interrupt
        // waits for that step: on Windows the file is kept from going at its
        // close before it takes the name.
        bool named = false;
        os::holdingInterrupts([&] { named = os::nameUnnamedIn(temp_, folder_, base_); });
        if (named) {
            temp_.close();
            syncFolder();
            return;
        }
        // Else it gets a hidden name first, then takes the report's name in
        // one step as a named one does. A system that can name no unnamed
        // file (Linux without /proc) gets a named copy of it.
        if (createNamedTemp([this](const fs::path& name) { return os::nameUnnamedIn(temp_, folder_, name); },
                            false)) {
            copyUnnamed();
            syncTemp();
        }
    }
    if (!temp_.close())
        fail(lastErrorReason());
    checkNoGameFile();
    bool renamed = false;
    os::holdingInterrupts([&] {
        renamed = os::renameIn(folder_, tempName_, base_);
        if (renamed)
            os::clearUnfinishedFile();
    });
    if (!renamed)
        fail(lastErrorReason());
    tempName_.clear();
    inUse_.close();
    syncFolder();
}

void ReportFile::syncTemp()
{
    // A file system that cannot sync its files (EINVAL) keeps them as it
    // can: there is nothing more to do.
    if (!os::sync(temp_) && errno != EINVAL)
        fail(lastErrorReason());
}

// The report is in place: a folder whose names cannot be synced (one that
// may be written but not read, a file system that says it cannot) keeps the
// whole report under its name, and a power cut at worst leaves the name as
// it was before the run.
void ReportFile::syncFolder()
{
    os::syncFolder(folder_);
}

void ReportFile::copyUnnamed()
{
    const os::File unnamed = std::move(temp_);
    if (auto reason = createTemp(TempFiles::Named))
        fail(*reason);
    const std::size_t blockBytes = 1 << 20;
    const std::unique_ptr<char[]> block(new char[blockBytes]); // left uninitialised
    for (std::uint64_t offset = 0;;) {
        const long got = os::readSomeAt(unnamed, block.get(), blockBytes, offset);
        if (got < 0)
            fail(lastErrorReason());
        if (got == 0)
            return;
        write({block.get(), static_cast<std::size_t>(got)});
        offset += static_cast<std::uint64_t>(got);
    }
}

// A game file put under the report's name since it was accepted keeps that
// name.
void ReportFile::checkNoGameFile()
{
    os::FileInfo info;
    if (os::describeIn(folder_, base_, info) && isGameFile(info))
        fail(gameFileReason);
}

std::string ReportFile::discard()
{
    stream_ = nullptr;
    ownStream_.close();
    temp_.close();
    std::string note;
    if (!tempName_.empty()) {
        if (!os::removeIn(folder_, tempName_))
            note = " The unfinished report \"" + shownName(os::nameBytes(shownFolder_ / tempName_)) +
                   "\" could not be removed: " + lastErrorReason() + ".";
        os::clearUnfinishedFile();
        tempName_.clear();
    }
    inUse_.close();
    return note;
}

std::string ReportFile::abandon(std::string_view reason)
{
    std::string message = fileProblem("write", role, name_, reason);
    return message + discard();
}

void ReportFile::fail(std::string_view reason)
{
    throw FileError(abandon(reason));
}

} // namespace varnolo
