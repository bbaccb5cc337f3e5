#include "support/system_words.h"

#ifdef _WIN32
#include <windows.h>

#include "engine/text/utf8.h"
#else
#include <cerrno>
#include <system_error>
#endif

namespace varnolo::testing {

#ifdef _WIN32
std::string systemWords(SystemError error)
{
    const DWORD code = error == SystemError::FileNotFound   ? ERROR_FILE_NOT_FOUND
                       : error == SystemError::PathNotFound ? ERROR_PATH_NOT_FOUND
                                                            : ERROR_ACCESS_DENIED;
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string words(text ? reinterpret_cast<const char16_t*>(text) : u"");
    ::LocalFree(text);
    while (!words.empty() &&
           (words.back() == u'\n' || words.back() == u'\r' || words.back() == u' ' || words.back() == u'.'))
        words.pop_back();
    return toUtf8(words);
}
#else
std::string systemWords(SystemError error)
{
    return std::generic_category().message(error == SystemError::AccessDenied ? EACCES : ENOENT);
}
#endif

} // namespace varnolo::testing
