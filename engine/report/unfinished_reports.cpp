#include "engine/report/unfinished_reports.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/os/names.h"

namespace fs = std::filesystem;

namespace varnolo {

namespace {

constexpr std::string_view prefix = ".varnolo-";
constexpr std::string_view suffix = ".part";
constexpr std::size_t digits = 6;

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

void removeDeadReports(const os::Folder& folder)
{
    std::vector<fs::path> found;
    os::listIn(folder, [&](os::NameView name, os::FileKind kind) {
        if (kind == os::FileKind::Regular && isHiddenReportName(os::nameBytes(name)))
            found.emplace_back(name);
    });
    for (const fs::path& name : found) {
        const os::File file = os::openForReadingIn(folder, name);
        os::FileInfo opened;
        if (!file || !os::describe(file, opened) || opened.kind != os::FileKind::Regular)
            continue;
        const os::File held = os::markInUse(file);
        if (!held)
            continue;
        // The mark held here: the file's run has ended, or has put it in
        // place under another name. It goes only if it still has this one.
        os::FileInfo named;
        if (os::describeIn(folder, name, named) && named.id == opened.id)
            os::removeIn(folder, name);
    }
}

} // namespace varnolo
