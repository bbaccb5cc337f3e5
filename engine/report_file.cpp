#include "engine/report_file.h"

#include <cerrno>
#include <memory>
#include <random>
#include <utility>

#include "engine/file_error.h"
#include "engine/os_interrupt.h"
#include "engine/os_names.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr char role[] = "report file";
constexpr char folderReason[] = "it is a folder";
constexpr char gameFileReason[] = "it is one of the game files being read";
// Links followed at most, as Linux follows them.
constexpr int maxLinks = 40;

// A hidden name. Its length does not depend on the report's name, so that
// every name the file system takes can be a report.
fs::path tempName()
{
    static std::minstd_rand random(std::random_device{}());
    return ".varnolo-" + std::to_string(100000 + random() % 900000) + ".part";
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
};

ReportFile::ReportFile(ReadFiles gameFiles, TempFiles temps)
    : gameFiles_(std::move(gameFiles))
    , temps_(temps)
{}

ReportFile::~ReportFile()
{
    discard();
}

std::optional<std::string> ReportFile::open(const std::string& name)
{
    discard();
    if (name.empty())
        return "Please give the report file a name.";
    if (holdsNul(name))
        return fileProblem("create", role, os::nativePath(name), nulReason);
    Target target;
    auto problem = resolve(os::nativePath(name), target);
    if (!problem)
        problem = problemWith(target);
    if (problem)
        return fileProblem("create", role, os::nativePath(name), *problem);

    name_ = name;
    folder_ = std::move(target.folder);
    shownFolder_ = std::move(target.shownFolder);
    base_ = std::move(target.base);
    // A replaced report keeps the permissions of the earlier one, never its
    // setuid, setgid or sticky bits; a new one has those of any new file.
    if (target.existing)
        mode_ = target.existing->mode & 0777;
    else
        mode_.reset();
    if (auto reason = createTemp(temps_))
        return fileProblem("create", role, os::nativePath(name), *reason);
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
        if (scoreBase == target.base && scoreFolder.open(scoreFolderName) &&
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
        if (auto reason = createNamedTemp([this](const fs::path& name) {
                temp_ = os::createNewIn(folder_, name);
                return static_cast<bool>(temp_);
            }))
            return reason;
    }
    if (mode_ && !os::setMode(temp_, *mode_)) {
        const std::string reason = lastErrorReason();
        discard();
        return reason;
    }
    return std::nullopt;
}

// Gives the report a fresh hidden name through `create`, which an interrupt
// then removes. Returns why none could be had.
std::optional<std::string> ReportFile::createNamedTemp(const std::function<bool(const fs::path&)>& create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = tempName();
        bool created = false;
        os::holdingInterrupts([&] {
            created = create(candidate);
            if (created) {
                tempName_ = candidate;
                os::setUnfinishedFile(folder_, candidate);
            }
        });
        if (created)
            return std::nullopt;
        if (errno != EEXIST)
            return lastErrorReason();
    }
    return "every hidden name tried for the unfinished report in its folder was taken";
}

void ReportFile::openStream(const os::File& stream, std::string name)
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
        return;
    }
    if (tempName_.empty()) {
        // What the file system could not write shows when the file is
        // closed: it is asked before the report gets a name.
        if (!os::flush(temp_))
            fail(lastErrorReason());
        checkNoGameFile();
        // Where the report's name is free the file takes it in one step, with
        // no rename, which an append-only folder would refuse.
        if (os::nameUnnamedIn(temp_, folder_, base_)) {
            temp_.close();
            return;
        }
        // Else it gets a hidden name first, then takes the report's name in
        // one step as a named one does. A system that can name no unnamed
        // file (Linux without /proc) gets a named copy of it.
        if (createNamedTemp([this](const fs::path& name) { return os::nameUnnamedIn(temp_, folder_, name); }))
            copyUnnamed();
    }
    if (!temp_.close())
        fail(lastErrorReason());
    checkNoGameFile();
    if (!os::renameIn(folder_, tempName_, base_))
        fail(lastErrorReason());
    os::clearUnfinishedFile();
    tempName_.clear();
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
    temp_.close();
    std::string note;
    if (!tempName_.empty()) {
        if (!os::removeIn(folder_, tempName_))
            note = " The unfinished report \"" + shownName(os::nameBytes(shownFolder_ / tempName_)) +
                   "\" could not be removed: " + lastErrorReason() + ".";
        os::clearUnfinishedFile();
        tempName_.clear();
    }
    return note;
}

std::string ReportFile::abandon(std::string_view reason)
{
    std::string message = fileProblem("write", role, os::nativePath(name_), reason);
    return message + discard();
}

void ReportFile::fail(std::string_view reason)
{
    throw FileError(abandon(reason));
}

} // namespace varnolo
