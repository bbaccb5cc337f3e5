#include "engine/names.h"

#include <algorithm>
#include <system_error>

#include "engine/file_error.h"
#include "engine/native_path.h"

namespace varnolo {

namespace {

bool isPathSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

#ifndef _WIN32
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
    return "Cannot look for the score file \"" + shownName(nameBytes(derived.filename())) +
           "\" in the folder \"" + shownName(nameBytes(error ? folder : shownFolder)) + "\": " + reason + ".";
}
#endif

} // namespace

DerivedNames deriveNames(std::string_view levelFile)
{
    const std::size_t examined = std::min<std::size_t>(4, levelFile.size());
    for (std::size_t i = 0; i < examined; ++i) {
        const std::size_t pos = levelFile.size() - 1 - i;
        if (isPathSeparator(levelFile[pos]))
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
    std::error_code error;
    const auto status = std::filesystem::symlink_status(derived, error);
    if (std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory))
        return derived; // opening it tells what is wrong with it, if anything
#ifdef _WIN32
    // Windows' file systems match names ignoring case themselves: no other
    // spelling of the name is there.
    return {};
#else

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
#endif
}

} // namespace varnolo
