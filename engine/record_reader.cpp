#include "engine/record_reader.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <unistd.h>

#include "engine/file_error.h"

namespace varnolo {

namespace {

// Why the open file cannot be read as a game file, or empty when it can.
std::string unreadableReason(const os::FileHandle& file)
{
    os::FileInfo info;
    if (!os::describe(file.fd(), info))
        return lastErrorReason();
    if (info.kind == os::FileKind::Folder)
        return "it is a folder";
    if (info.kind != os::FileKind::Regular)
        return "it is not a regular file";
    if (!os::makeBlocking(file.fd()))
        return lastErrorReason();
    return {};
}

char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// "Cannot look for the score file "<name>" in the folder "<folder>": <reason>."
std::string lookupProblem(const std::filesystem::path& derived, const std::filesystem::path& folder,
                          const std::string& reason)
{
    std::error_code error;
    std::filesystem::path shownFolder = std::filesystem::absolute(folder, error).lexically_normal();
    if (!shownFolder.has_filename() && shownFolder.has_parent_path())
        shownFolder = shownFolder.parent_path(); // "/games/" shows as "/games"
    return "Cannot look for the score file \"" + shownName(derived.filename().string()) +
           "\" in the folder \"" + shownName((error ? folder : shownFolder).string()) + "\": " + reason + ".";
}

} // namespace

RecordReader::RecordReader(os::FileHandle file, std::filesystem::path path, std::string role)
    : file_(std::move(file))
    , path_(std::move(path))
    , role_(std::move(role))
{}

RecordReader RecordReader::open(const std::filesystem::path& path, std::string role)
{
    if (holdsNul(path.string()))
        throw FileError(fileProblem("open", role, path, nulReason));
    os::FileHandle file(os::openForReading(path.string().c_str()));
    if (!file)
        throw FileError(fileProblem("open", role, path, lastErrorReason()));
    if (const std::string reason = unreadableReason(file); !reason.empty())
        throw FileError(fileProblem("open", role, path, reason));
    return RecordReader(std::move(file), path, std::move(role));
}

RecordReader RecordReader::absent()
{
    return RecordReader(os::FileHandle(), {}, {});
}

std::size_t RecordReader::readAt(std::span<std::uint8_t> block, std::uint64_t offset) const
{
    std::size_t got = 0;
    while (file_ && got < block.size()) {
        const long more = os::readSomeAt(file_.fd(), block.data() + got, block.size() - got, offset + got);
        if (more < 0)
            throw FileError(fileProblem("read", role_, path_, lastErrorReason()));
        if (more == 0)
            break;
        got += static_cast<std::size_t>(more);
    }
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.end(), std::uint8_t{0});
    return got;
}

std::uint64_t RecordReader::length() const
{
    if (!file_)
        return 0;
    os::FileInfo info;
    if (!os::describe(file_.fd(), info))
        throw FileError(fileProblem("read", role_, path_, lastErrorReason()));
    return info.length;
}

std::filesystem::path locateScoreFile(const std::filesystem::path& derived)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(derived, error);
    if (std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory))
        return derived; // opening it tells what is wrong with it, if anything

    const std::filesystem::path folder =
        derived.has_parent_path() ? derived.parent_path() : std::filesystem::path(".");
    const std::string wanted = derived.filename().string();
    std::filesystem::path found;
    std::filesystem::directory_iterator it(folder, error);
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        std::error_code ignored; // a name that vanished or cannot be looked at is no score file
        if (equalIgnoringCase(candidate.filename().string(), wanted) && it->is_regular_file(ignored) &&
            (found.empty() || candidate.filename() < found.filename()))
            found = candidate;
    }
    if (error)
        throw FileError(lookupProblem(derived, folder, error.message()));
    return found;
}

} // namespace varnolo
