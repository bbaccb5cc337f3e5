#include "engine/report/report_file.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "engine/os/interrupt.h"
#include "engine/os/names.h"
#include "engine/report/file_error.h"
#include "engine/report/unfinished_reports.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr char role[] = "report file";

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

// `mode` with the group's bits narrowed to those that others have too.
constexpr unsigned groupNarrowedToOthers(unsigned mode)
{
    return (mode & ~0070u) | (mode & (mode & 07) << 3);
}

} // namespace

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
    ReportTarget target;
    if (auto problem = acceptReportName(name, gameFiles_, target))
        return problem;
    name_ = name;
    if (target.stream) {
        ownStream_ = std::move(target.stream);
        stream_ = &ownStream_;
        return std::nullopt;
    }
    folder_ = std::move(target.folder);
    shownFolder_ = std::move(target.shownFolder);
    base_ = std::move(target.base);
    earlier_ = target.existing;
    // Every run clears its folder of what runs killed outright left, before
    // it holds a file of its own there.
    removeDeadReports(folder_, gameFiles_);
    if (auto reason = createTemp(temps_))
        return fileProblem("create", role, name, *reason);
    return std::nullopt;
}

std::optional<std::string> ReportFile::createTemp(TempFiles temps)
{
    // Where the system or its file system refuses files without a name,
    // the report gets a hidden name instead.
    if (temps == TempFiles::PreferUnnamed)
        temp_ = os::createUnnamedIn(folder_);
    if (!temp_) {
        // A hidden file that replaces a report is for its owner alone until
        // it has the earlier one's rights, so that no one else may open it
        // meanwhile.
        const os::NewRights rights = earlier_ ? os::NewRights::OwnerOnly : os::NewRights::Usual;
        if (auto reason = createNamedTemp(
                [this, rights](const fs::path& name) {
                    temp_ = os::createNewIn(folder_, name, rights);
                    return static_cast<bool>(temp_);
                },
                true))
            return reason;
    }
    if (earlier_) {
        if (auto reason = takeEarlierRights()) {
            discard();
            return reason;
        }
    }
    return std::nullopt;
}

// A replaced report keeps the owner and group of the earlier one where the
// system lets this user give them (as root), else the group alone where
// this user may give it (one of the user's own groups); else it is this
// user's as any new file. Then the earlier one's access list, and its
// permissions, never its setuid, setgid or sticky bits (a change of owner
// may clear those); all before the report's first byte. Where the group or
// the access list cannot be kept, the group's bits (which an access list's
// mask stands in) are narrowed to those that others have, as vim narrows
// them, so that no group gains access that it did not have. A new report
// has the owner and permissions of any new file.
std::optional<std::string> ReportFile::takeEarlierRights()
{
    os::FileInfo created;
    if (!os::setOwner(temp_, earlier_->owner, earlier_->group) && os::describe(temp_, created))
        os::setOwner(temp_, created.owner, earlier_->group);
    os::FileInfo now;
    const bool groupKept = os::describe(temp_, now) && now.group == earlier_->group;
    const bool accessKept = os::copyAccessIn(folder_, base_, temp_);
    unsigned mode = earlier_->mode & 0777;
    if (!groupKept || !accessKept)
        mode = groupNarrowedToOthers(mode);
    if (!os::setMode(temp_, mode))
        return lastErrorReason();
    return std::nullopt;
}

// Whether `name` in folder_ still names temp_: Yes, No, or Unknown where the
// system cannot say.
ReportFile::Naming ReportFile::naming(const fs::path& name) const
{
    os::FileInfo named;
    os::FileInfo open;
    if (!os::describeIn(folder_, name, named))
        return errno == ENOENT ? Naming::No : Naming::Unknown;
    if (!os::describe(temp_, open))
        return Naming::Unknown;
    return named.id == open.id ? Naming::Yes : Naming::No;
}

// Gives the report a fresh hidden name through `create`, which an interrupt
// then removes, and marks it in use for as long as the report is not in
// place, so that another run's sweep (unfinished_reports.h) can tell it
// from one that a run killed outright left. `create` makes a new file
// (`newFile`), else names the unnamed one. Returns why none could be had.
std::optional<std::string> ReportFile::createNamedTemp(const std::function<bool(const fs::path&)>& create,
                                                       bool newFile)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = hiddenReportName();
        bool named = false;
        std::optional<std::string> failure; // else the name was taken, by a file or a sweep
        os::holdingInterrupts([&] {
            // The unnamed file is marked before it has the name, where the
            // system can mark it so (Windows cannot while its removal is
            // pending, but lets no other run open it while it is written);
            // a new file once it has one.
            os::File inUse = newFile ? os::File() : os::markInUse(temp_);
            if (!create(candidate)) {
                if (errno != EEXIST)
                    failure = lastErrorReason();
                return;
            }
            if (!inUse) {
                inUse = os::markInUse(temp_);
                if (!inUse && errno == EWOULDBLOCK && newFile) {
                    // Another run's sweep took the new file for a dead run's
                    // before it was marked, and removes it.
                    giveUpNewFile(candidate);
                    return;
                }
                // Where there are no such marks, no run can tell, and none
                // removes the file.
            }
            // A sweep may have removed the new file before it was marked.
            if (naming(candidate) == Naming::No) {
                if (newFile)
                    temp_.close();
                return;
            }
            inUse_ = std::move(inUse);
            tempName_ = candidate;
            os::setUnfinishedFile(folder_, candidate);
            named = true;
        });
        if (named)
            return std::nullopt;
        if (failure)
            return failure;
    }
    return "every hidden name tried for the unfinished report in its folder was taken";
}

// Closes the new file temp_ and removes it by `name` while that still names
// it. It is closed first, which Windows needs to remove it.
void ReportFile::giveUpNewFile(const fs::path& name)
{
    const bool ours = naming(name) == Naming::Yes;
    temp_.close();
    if (ours)
        os::removeIn(folder_, name);
}

std::optional<std::string> ReportFile::openStream(const os::File& stream, fs::path name)
{
    discard();
    if (auto problem = streamProblem(stream, gameFiles_))
        return problem;
    stream_ = &stream;
    name_ = std::move(name);
    return std::nullopt;
}

void ReportFile::write(std::string_view text)
{
    if (!writeAll(stream_ ? *stream_ : temp_, text))
        fail(lastErrorReason());
    // The disk starts on each block while the next is made, so that the
    // sync at the commit has little left to wait for.
    if (!stream_)
        os::startWriteback(temp_);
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
    if (os::describeIn(folder_, base_, info) && gameFiles_.holds(info))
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
