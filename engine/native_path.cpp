#include "engine/native_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace varnolo {

#ifdef _WIN32

std::filesystem::path nativePath(std::string_view name)
{
    if (name.empty())
        return {};
    const int size = static_cast<int>(name.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string nameBytes(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string bytes(static_cast<std::size_t>(
                          WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

#else

std::filesystem::path nativePath(std::string_view name)
{
    return std::string(name);
}

std::string nameBytes(const std::filesystem::path& path)
{
    return path.native();
}

#endif

} // namespace varnolo
