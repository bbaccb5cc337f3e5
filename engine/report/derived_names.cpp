#include "engine/report/derived_names.h"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "engine/os/file.h"
#include "engine/os/names.h"
#include "engine/report/file_error.h"
#include "engine/text/cp1252.h"
#include "engine/text/unicode.h"
#include "engine/text/utf16.h"
#include "engine/text/utf8.h"

namespace varnolo {

namespace {

// The characters of `text`, each folded by `fold`.
template <typename Fold>
std::u32string folded(std::u16string_view text, Fold fold)
{
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const utf16::Character c = utf16::characterAt(text, at);
        characters += fold(c.code);
        at += c.units;
    }
    return characters;
}

// Whether two names read alike but for the case of their letters: by
// Unicode's simple case folding where both are UTF-8, else by the case of
// the game's code page's letters, as Windows ignores it, each byte of a
// name that is not UTF-8 a Windows-1252 character.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const std::optional<std::u16string> x = fromUtf8(a);
    const std::optional<std::u16string> y = fromUtf8(b);
    if (x && y)
        return folded(*x, unicode::foldCase) == folded(*y, unicode::foldCase);
    return folded(os::nameText(a), cp1252::foldCase) == folded(os::nameText(b), cp1252::foldCase);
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

DerivedNames deriveNames(const std::filesystem::path& levelFile)
{
    // The characters of the name's last part, as the system reads it, from
    // the last one backwards. A dot is one unit of the system's name, on
    // POSIX the same one byte in every code page and in UTF-8, so the dot
    // met is the part's last dot.
    const std::filesystem::path::string_type& name = levelFile.native();
    std::size_t start = name.size();
    while (start > 0 && !os::isPathSeparator(name[start - 1]))
        --start;
    const std::u16string part = os::nameText(os::nameBytes(os::NameView(name).substr(start)));
    std::size_t end = part.size();
    for (int examined = 0; examined < 4 && end > 0; ++examined) {
        --end;
        if (utf16::isLowSurrogate(part[end]) && end > 0 && utf16::isHighSurrogate(part[end - 1]))
            --end; // one character of two units
        if (part[end] == u'.') {
            const std::filesystem::path stem = name.substr(0, name.rfind('.'));
            return {std::filesystem::path(stem) += ".GHS", std::filesystem::path(stem) += "_GHS.TXT"};
        }
    }
    return {std::filesystem::path(levelFile) += ".GHS", std::filesystem::path(levelFile) += "_GHS.TXT"};
}

bool mayNameScoreFile(os::NameView name, os::NameView scoreName)
{
    return os::sameEntryName(name, scoreName) ||
           (!os::namesIgnoreCase() && equalIgnoringCase(os::nameBytes(name), os::nameBytes(scoreName)));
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
    const std::filesystem::path wanted = derived.filename();
    std::filesystem::path found;
    const bool listed = os::listFolder(folder, os::Hidden::Listed, [&](os::NameView name, os::FileKind kind) {
        // A name that vanished or cannot be looked at is no score file.
        if (kind == os::FileKind::Regular && mayNameScoreFile(name, wanted.native()) &&
            (found.empty() || std::filesystem::path(name) < found.filename()))
            found = folder / name;
    });
    if (!listed)
        throw FileError(lookupProblem(derived, folder, lastErrorReason()));
    return found;
}

} // namespace varnolo
