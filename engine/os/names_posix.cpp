// Names on POSIX: a name's bytes are the file system's name.
#include "engine/os/names.h"

#include "engine/text/code_page.h"
#include "engine/text/utf8.h"

namespace varnolo::os {

std::filesystem::path nativePath(std::string_view name)
{
    return std::string(name);
}

std::string nameBytes(const std::filesystem::path& path)
{
    return path.native();
}

std::string nameBytes(std::string_view name)
{
    return std::string(name);
}

std::u16string nameText(std::string_view name)
{
    if (auto text = fromUtf8(name))
        return *std::move(text);
    return fromCodePage(name);
}

std::string nameInCodePage(const std::filesystem::path& name)
{
    return name.native();
}

std::filesystem::path longName(const std::filesystem::path& name)
{
    return name;
}

bool isPathSeparator(char c)
{
    return c == '/';
}

std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name)
{
    const std::string& text = name.native();
    const auto slash = text.rfind('/');
    if (slash == std::string::npos)
        return {std::filesystem::path(), name};
    return {slash == 0 ? std::filesystem::path("/") : std::filesystem::path(text.substr(0, slash)),
            std::filesystem::path(text.substr(slash + 1))};
}

bool namesIgnoreCase()
{
    return false;
}

bool sameEntryName(NameView a, NameView b)
{
    return a == b;
}

bool isDeviceName(const std::filesystem::path&)
{
    return false;
}

} // namespace varnolo::os
