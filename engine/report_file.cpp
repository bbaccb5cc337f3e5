#include "engine/report_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "engine/file_error.h"
#include "engine/interrupt_cleanup.h"
#include "engine/native_path.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr char role[] = "report file";

// The place a name stands for: absolute, links followed as far as they exist.
fs::path resolvedTarget(const fs::path& name)
{
    std::error_code error;
    fs::path real = fs::weakly_canonical(fs::absolute(name, error), error);
    return error ? fs::absolute(name, error) : real;
}

// Errors that mean a name is simply not there (yet).
bool isMissing(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// A hidden name in the report's folder. Its length does not depend on the
// report's name, so that every name the file system takes can be a report.
fs::path tempName(const fs::path& target)
{
    static std::minstd_rand random(std::random_device{}());
    return target.parent_path() / (".varnolo-" + std::to_string(100000 + random() % 900000) + ".part");
}

} // namespace

ReportFile::ReportFile(std::vector<fs::path> gameFiles, TempFiles temps)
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
        return fileProblem("create", role, nativePath(name), nulReason);
    const fs::path target = resolvedTarget(nativePath(name));
    if (auto problem = targetProblem(target))
        return fileProblem("create", role, nativePath(name), *problem);

    name_ = name;
    target_ = target;
    if (!createTemp())
        return fileProblem("create", role, nativePath(name), lastErrorReason());
    return std::nullopt;
}

std::optional<std::string> ReportFile::targetProblem(const fs::path& target) const
{
    std::error_code error;
    const auto status = fs::status(target, error);
    if (error && !isMissing(error))
        return error.message(); // "File name too long", among others
    if (fs::is_directory(status))
        return "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is not a regular file";
    if (isGameFile(target))
        return "it is one of the game files being read";
    const auto folder = fs::status(target.parent_path(), error);
    if (error && !isMissing(error))
        return error.message();
    if (!fs::exists(folder))
        return "its folder does not exist";
    if (!fs::is_directory(folder))
        return "the folder it names is a file";
    if (fs::exists(status)) {
        // Opening for appending writes nothing; it only asks for write access.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> probe(openFile(target, "ab"), &std::fclose);
        if (!probe)
            return lastErrorReason();
    }
    return std::nullopt;
}

bool ReportFile::isGameFile(const fs::path& target) const
{
    for (const fs::path& game : gameFiles_) {
        std::error_code error;
        if (fs::equivalent(target, game, error) || resolvedTarget(game) == target)
            return true;
    }
    return false;
}

bool ReportFile::createTemp()
{
    if (temps_ == TempFiles::PreferUnnamed) {
        temp_ = os::FileHandle(os::createUnnamed(target_.parent_path()));
        if (!temp_ && errno != ENOTSUP)
            return false;
    }
    if (!temp_ && !createNamedTemp([this](const fs::path& name) {
            temp_ = os::FileHandle(os::createNew(name));
            return static_cast<bool>(temp_);
        }))
        return false;

    // A replaced report keeps its permissions, from the first byte on.
    std::error_code error;
    const auto earlier = fs::status(target_, error);
    if (fs::exists(earlier) && !os::setMode(temp_.fd(), static_cast<unsigned>(earlier.permissions()))) {
        const int reason = errno;
        discard();
        errno = reason;
        return false;
    }
    return true;
}

// Gives the report a fresh hidden name through `create`, which an interrupt
// then removes.
bool ReportFile::createNamedTemp(const std::function<bool(const fs::path&)>& create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = tempName(target_);
        bool created = false;
        holdingInterrupts([&] {
            created = create(candidate);
            if (created) {
                tempPath_ = candidate;
                setUnfinishedFile(nameBytes(candidate));
            }
        });
        if (created)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ReportFile::openStream(int fd, std::string name)
{
    discard();
    stream_ = fd;
    name_ = std::move(name);
}

void ReportFile::write(std::string_view text)
{
    const int out = stream_ >= 0 ? stream_ : temp_.fd();
    while (!text.empty()) {
        const long put = os::writeSome(out, text.data(), text.size());
        if (put < 0)
            fail(lastErrorReason());
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

void ReportFile::commit()
{
    if (stream_ >= 0) {
        stream_ = -1;
        return;
    }
    // An unnamed report gets a hidden name first, then takes the report's
    // name in one step as a named one does.
    if (tempPath_.empty() &&
        !createNamedTemp([this](const fs::path& name) { return os::nameUnnamed(temp_.fd(), name); }))
        fail(lastErrorReason());
    if (!temp_.close())
        fail(lastErrorReason());

    std::error_code error;
    fs::rename(tempPath_, target_, error);
    if (error)
        fail(error.message());
    clearUnfinishedFile();
    tempPath_.clear();
}

void ReportFile::discard()
{
    stream_ = -1;
    temp_.close();
    if (!tempPath_.empty()) {
        std::error_code ignored;
        fs::remove(tempPath_, ignored);
        clearUnfinishedFile();
        tempPath_.clear();
    }
}

void ReportFile::fail(std::string_view reason)
{
    const std::string message = fileProblem("write", role, nativePath(name_), reason);
    discard();
    throw FileError(message);
}

} // namespace varnolo
