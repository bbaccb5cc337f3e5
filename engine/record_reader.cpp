#include "engine/record_reader.h"

#include <algorithm>
#include <system_error>

#include "engine/file_error.h"

namespace varnolo {

namespace {

constexpr std::size_t blockBytes = 256 * 1024;

// Why `path` cannot be read as a game file, or empty when it can be opened.
std::string unreadableReason(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error)
        return error.message();
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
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

} // namespace

RecordReader::RecordReader(std::unique_ptr<std::FILE, Closer> file, std::filesystem::path path,
                           std::size_t recordSize, std::string role)
    : file_(std::move(file))
    , path_(std::move(path))
    , role_(std::move(role))
    , recordSize_(recordSize)
    , block_(std::max<std::size_t>(1, blockBytes / recordSize) * recordSize)
    , offset_(block_.size())
{}

RecordReader RecordReader::open(const std::filesystem::path& path, std::size_t recordSize, std::string role)
{
    if (const std::string reason = unreadableReason(path); !reason.empty())
        throw FileError(fileProblem("open", role, path, reason));
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.string().c_str(), "rb"));
    if (!file)
        throw FileError(fileProblem("open", role, path, lastErrorReason()));
    // Records are read a whole block at a time, straight into the block.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return RecordReader(std::move(file), path, recordSize, std::move(role));
}

RecordReader RecordReader::absent(std::size_t recordSize)
{
    return RecordReader(nullptr, {}, recordSize, {});
}

std::span<const std::uint8_t> RecordReader::next()
{
    if (offset_ == block_.size())
        fillBlock();
    const std::span<const std::uint8_t> record(block_.data() + offset_, recordSize_);
    offset_ += recordSize_;
    return record;
}

void RecordReader::fillBlock()
{
    std::size_t got = 0;
    if (file_) {
        got = std::fread(block_.data(), 1, block_.size(), file_.get());
        if (got < block_.size() && std::ferror(file_.get()))
            throw FileError(fileProblem("read", role_, path_, lastErrorReason()));
    }
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(got), block_.end(), std::uint8_t{0});
    offset_ = 0;
}

std::uint64_t RecordReader::length() const
{
    if (!file_)
        return 0;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error)
        throw FileError(fileProblem("read", role_, path_, error.message()));
    return size;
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
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        if (equalIgnoringCase(candidate.filename().string(), wanted) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found;
}

} // namespace varnolo
