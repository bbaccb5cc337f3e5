#include "engine/report/unfinished_reports.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/os/names.h"
#include "engine/report/report_layout.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr std::string_view prefix = ".varnolo-";
constexpr std::string_view suffix = ".part";
constexpr std::size_t digits = 6;

// Whether the open `file`, of `length` bytes, holds nothing but the start
// of a report: nothing at all, or as much of a report's first bytes as it
// has. What a user keeps under such a name holds something else.
bool holdsAReportsStart(const os::File& file, std::uint64_t length)
{
    std::array<char, headerStart.size()> start;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, start.size()));
    for (std::size_t got = 0; got < wanted;) {
        const long read = os::readSomeAt(file, start.data() + got, wanted - got, got);
        if (read <= 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return std::string_view(start.data(), wanted) == headerStart.substr(0, wanted);
}

} // namespace

fs::path hiddenReportName()
{
    static std::minstd_rand random(std::random_device{}());
    return std::string(prefix) + std::to_string(100000 + random() % 900000) + std::string(suffix);
}

bool isHiddenReportName(std::string_view name)
{
    if (name.size() != prefix.size() + digits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view number = name.substr(prefix.size(), digits);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void removeDeadReports(const os::Folder& folder, const ReadFiles& gameFiles)
{
    std::vector<fs::path> found;
    os::listIn(folder, [&](os::NameView name, os::FileKind kind) {
        if (kind == os::FileKind::Regular &&
            (isHiddenReportName(os::nameBytes(name)) || os::isUnnamedFileName(name)))
            found.emplace_back(name);
    });
    for (const fs::path& name : found) {
        // Marked in use here, the file is no live run's: that run has ended,
        // or has put its report in place under another name. A game file or
        // a user's file is known by what it is and what it holds.
        const os::File file = os::openUnusedIn(folder, name);
        os::FileInfo info;
        if (file && os::describe(file, info) && info.kind == os::FileKind::Regular && info.links == 1 &&
            !gameFiles.holds(info) && holdsAReportsStart(file, info.length))
            os::removeOpenIn(folder, name, file);
    }
}

} // namespace varnolo
