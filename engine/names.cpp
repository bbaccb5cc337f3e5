#include "engine/names.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <utility>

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
// The letters of Windows-1252 beyond ASCII that are not at their Latin-1
// places, upper case and lower case.
constexpr std::pair<char32_t, char32_t> codePageLetters[] = {
    {0x0160, 0x0161}, // Š š
    {0x0152, 0x0153}, // Œ œ
    {0x017D, 0x017E}, // Ž ž
    {0x0178, 0x00FF}, // Ÿ ÿ
};
constexpr unsigned char codePageLetterBytes[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

// The characters of a file name: its UTF-8 where it is UTF-8, else its
// bytes read as Windows-1252.
std::u32string charactersOf(const std::string& name)
{
    std::u32string characters;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            characters.clear();
            for (const char byte : name) {
                char32_t b = static_cast<unsigned char>(byte);
                for (std::size_t l = 0; l < std::size(codePageLetters); ++l)
                    for (int upper = 0; upper < 2; ++upper)
                        if (b == codePageLetterBytes[l][upper])
                            b = upper == 0 ? codePageLetters[l].first : codePageLetters[l].second;
                characters.push_back(b);
            }
            return characters;
        }
        characters.push_back(c);
        i += length;
    }
    return characters;
}

// The lower-case letter of an upper-case letter of the game's code page,
// as Windows folds the case of names; any other character as it is.
char32_t foldCase(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    for (const auto& [upper, lower] : codePageLetters)
        if (c == upper)
            return lower;
    return c;
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    const std::u32string x = charactersOf(a);
    const std::u32string y = charactersOf(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](char32_t p, char32_t q) { return foldCase(p) == foldCase(q); });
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
