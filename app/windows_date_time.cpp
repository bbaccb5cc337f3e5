/*
 * Renders the date and the time as wide text, joins them and converts the whole to bytes. Each of
 * these steps calls Windows twice, first for the size and then for the result.
 */
#include "app/windows_date_time.h"

#include <windows.h>

namespace varnolo {

namespace {

// What `render` writes: it takes a buffer and its size and returns the
// characters written, the final NUL included (the size needed for none).
template <typename Render>
std::wstring rendered(Render render)
{
    std::wstring text(static_cast<std::size_t>(render(nullptr, 0)), L'\0');
    const int written = render(text.data(), static_cast<int>(text.size()));
    // The count includes the final NUL: "1/2/2004" is written as 9 and cut to 8. A failed call
    // returns 0 and leaves the text empty.
    text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return text;
}

std::string toAnsiCodePage(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // With the length given, no NUL is counted or written, so nothing is cut off here.
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

} // namespace

std::string windowsDateTimeNow()
{
    // Both texts come from this one reading, so midnight cannot fall between them.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::wstring date = rendered([&](wchar_t* buffer, int size) {
        return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, buffer, size, nullptr);
    });
    const std::wstring time = rendered([&](wchar_t* buffer, int size) {
        return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, buffer, size);
    });
    return toAnsiCodePage(date + L' ' + time);
}

} // namespace varnolo
