#include "engine/names.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/file_error.h"
#include "engine/os_file.h"
#include "engine/os_names.h"
#include "engine/windows_1252.h"

namespace varnolo {

namespace {

// Whether two names read alike but for the case of their letters, those of
// the game's code page, as Windows ignores it.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const std::u16string x = os::nameText(a);
    const std::u16string y = os::nameText(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char16_t p, char16_t q) {
        return windows1252::foldCase(p) == windows1252::foldCase(q);
    });
}

// "Cannot look for the score file "<name>" in the folder "<folder>": <reason>."
std::string lookupProblem(const std::filesystem::path& derived, const std::filesystem::path& folder,
                          const std::string& reason)
{
    std::error_code error;
    std::filesystem::path shownFolder = std::filesystem::absolute(folder, error).lexically_normal();
    if (!shownFolder.has_filename() && shownFolder.has_parent_path())
        shownFolder = shownFolder.parent_path(); // "/games/" shows as "/games"
    return "Cannot look for the score file \"" + shownName(os::nameBytes(derived.filename())) +
           "\" in the folder \"" + shownName(os::nameBytes(error ? folder : shownFolder)) + "\": " + reason +
           ".";
}

} // namespace

DerivedNames deriveNames(std::string_view levelFile)
{
    const std::size_t examined = std::min<std::size_t>(4, levelFile.size());
    for (std::size_t i = 0; i < examined; ++i) {
        const std::size_t pos = levelFile.size() - 1 - i;
        if (os::isPathSeparator(levelFile[pos]))
            break;
        if (levelFile[pos] == '.') {
            const std::string stem(levelFile.substr(0, pos));
            return {stem + ".GHS", stem + "_GHS.TXT"};
        }
    }
    const std::string name(levelFile);
    return {name + ".GHS", name + "_GHS.TXT"};
}

std::filesystem::path locateScoreFile(const std::filesystem::path& derived)
{
    os::FileInfo info;
    if (os::describeName(derived, info) || errno != ENOENT)
        return derived; // opening it tells what is wrong with it, if anything
    // No other spelling of the name is there where the file system matches
    // names ignoring case itself.
    if (os::namesIgnoreCase())
        return {};

    const std::filesystem::path folder =
        derived.has_parent_path() ? derived.parent_path() : std::filesystem::path(".");
    const std::string wanted = os::nameBytes(derived.filename());
    std::filesystem::path found;
    const bool listed = os::listFolder(folder, os::Hidden::Listed, [&](os::NameView name, os::FileKind kind) {
        const std::filesystem::path candidate(name);
        // A name that vanished or cannot be looked at is no score file.
        if (kind == os::FileKind::Regular && equalIgnoringCase(os::nameBytes(candidate), wanted) &&
            (found.empty() || candidate < found.filename()))
            found = folder / candidate;
    });
    if (!listed)
        throw FileError(lookupProblem(derived, folder, lastErrorReason()));
    return found;
}

} // namespace varnolo
