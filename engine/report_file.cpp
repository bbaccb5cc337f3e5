#include "engine/report_file.h"

#include <random>
#include <system_error>

#include "engine/file_error.h"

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

} // namespace

ReportFile::ReportFile(std::vector<fs::path> gameFiles)
    : gameFiles_(std::move(gameFiles))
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
    const fs::path target = resolvedTarget(name);
    if (auto problem = targetProblem(target))
        return fileProblem("create", role, name, *problem);

    name_ = name;
    target_ = target;
    if (!createTemp())
        return fileProblem("create", role, name, lastErrorReason());
    return std::nullopt;
}

std::optional<std::string> ReportFile::targetProblem(const fs::path& target) const
{
    std::error_code error;
    const auto status = fs::status(target, error);
    if (fs::is_directory(status))
        return "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is not a regular file";
    if (isGameFile(target))
        return "it is one of the game files being read";
    const auto folder = fs::status(target.parent_path(), error);
    if (!fs::exists(folder))
        return "its folder does not exist";
    if (!fs::is_directory(folder))
        return "the folder it names is a file";
    if (fs::exists(status)) {
        // Opening for appending writes nothing; it only asks for write access.
        std::unique_ptr<std::FILE, Closer> probe(std::fopen(target.string().c_str(), "ab"));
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
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target_;
        candidate.replace_filename("." + target_.filename().string() + "." +
                                   std::to_string(random() % 1000000) + ".part");
        // "x": never open a file that is already there.
        if (std::FILE* file = std::fopen(candidate.string().c_str(), "wbx")) {
            std::setvbuf(file, nullptr, _IONBF, 0);
            temp_.reset(file);
            tempPath_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ReportFile::write(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), temp_.get()) != text.size())
        fail(lastErrorReason());
}

void ReportFile::commit()
{
    if (std::fclose(temp_.release()) != 0)
        fail(lastErrorReason());

    std::error_code error;
    const auto old = fs::status(target_, error);
    if (fs::exists(old))
        fs::permissions(tempPath_, old.permissions(), error);
    fs::rename(tempPath_, target_, error);
    if (error)
        fail(error.message());
    tempPath_.clear();
}

void ReportFile::discard()
{
    temp_.reset();
    if (!tempPath_.empty()) {
        std::error_code ignored;
        fs::remove(tempPath_, ignored);
        tempPath_.clear();
    }
}

void ReportFile::fail(std::string_view reason)
{
    const std::string message = fileProblem("write", role, name_, reason);
    discard();
    throw FileError(message);
}

} // namespace varnolo
