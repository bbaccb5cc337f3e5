#include "engine/names.h"

#include <algorithm>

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

} // namespace varnolo
