#include "engine/report/record_reader.h"

#include <algorithm>
#include <cerrno>

#include "engine/os/names.h"
#include "engine/report/file_error.h"

namespace varnolo {

namespace {

constexpr char folderReason[] = "it is a folder";

// Why the open file cannot be read as a game file, or empty when it can.
std::string unreadableReason(const os::File& file)
{
    os::FileInfo info;
    if (!os::describe(file, info))
        return lastErrorReason();
    if (info.kind == os::FileKind::Folder)
        return folderReason;
    if (info.kind != os::FileKind::Regular)
        return "it is not a regular file";
    if (!os::makeBlocking(file))
        return lastErrorReason();
    return {};
}

} // namespace

RecordReader::RecordReader(os::File file, std::filesystem::path path, std::string role)
    : file_(std::move(file))
    , path_(std::move(path))
    , role_(std::move(role))
{}

RecordReader RecordReader::open(const std::filesystem::path& path, std::string role)
{
    if (holdsNul(path))
        throw FileError(fileProblem("open", role, path, nulReason));
    if (os::isDeviceName(path))
        throw FileError(fileProblem("open", role, path, deviceReason));
    os::File file = os::openForReading(path);
    if (!file)
        throw FileError(fileProblem("open", role, path, errno == EISDIR ? folderReason : lastErrorReason()));
    if (const std::string reason = unreadableReason(file); !reason.empty())
        throw FileError(fileProblem("open", role, path, reason));
    return RecordReader(std::move(file), path, std::move(role));
}

RecordReader RecordReader::absent()
{
    return RecordReader(os::File(), {}, {});
}

std::size_t RecordReader::readAt(std::span<std::uint8_t> block, std::uint64_t offset) const
{
    std::size_t got = 0;
    while (file_ && got < block.size()) {
        const long more = os::readSomeAt(file_, block.data() + got, block.size() - got, offset + got);
        if (more < 0)
            throw FileError(fileProblem("read", role_, path_, lastErrorReason()));
        if (more == 0)
            break;
        got += static_cast<std::size_t>(more);
    }
    if (offset < measured_ && got < std::min<std::uint64_t>(block.size(), measured_ - offset))
        throw FileError(fileProblem("read", role_, path_, "it became shorter while it was read"));
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.end(), std::uint8_t{0});
    return got;
}

std::uint64_t RecordReader::length() const
{
    if (!file_)
        return 0;
    os::FileInfo info;
    if (!os::describe(file_, info))
        throw FileError(fileProblem("read", role_, path_, lastErrorReason()));
    return info.length;
}

std::uint64_t RecordReader::measure()
{
    measured_ = length();
    return measured_;
}

os::FileId RecordReader::id() const
{
    os::FileInfo info;
    if (!file_ || !os::describe(file_, info))
        return {};
    return info.id;
}

} // namespace varnolo
