// The footer's date and time now as Windows renders them in the user's own
// formats, which Qt's locale does not follow: the short date, a blank, the
// long time ("1/2/2004 3:04:05 PM" in US English), in the ANSI code page,
// digits and markers it lacks as "0" to "9" and "AM" and "PM".
#include <windows.h>

#include <optional>
#include <string>

#include "adapters/footer_date.h"
#include "engine/text/code_page.h"

namespace varnolo {

namespace {

// What `render` writes: it takes a buffer and its size and returns the
// characters written, the final NUL included (the size needed for none).
template <typename Render>
std::wstring rendered(Render render)
{
    std::wstring text(static_cast<std::size_t>(render(nullptr, 0)), L'\0');
    const int written = render(text.data(), static_cast<int>(text.size()));
    text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return text;
}

std::wstring userLocaleText(LCTYPE type)
{
    return rendered([&](wchar_t* buffer, int size) {
        return GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, size);
    });
}

bool writable(const std::wstring& text)
{
    return !firstUnwritable(std::u16string(text.begin(), text.end()));
}

// The user's time format, its marker fields ("tt", "t") written out as "AM"
// or "PM" ("A", "P") where the code page cannot hold the user's own
// markers; none where it can, and the user's format is used as it is.
std::optional<std::wstring> formatWithLatinMarker(const SYSTEMTIME& now)
{
    if (writable(userLocaleText(LOCALE_S1159)) && writable(userLocaleText(LOCALE_S2359)))
        return std::nullopt;
    const std::wstring format = userLocaleText(LOCALE_STIMEFORMAT);
    const wchar_t* const marker = now.wHour < 12 ? L"AM" : L"PM";
    std::wstring result;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'\'')
            quoted = !quoted;
        if (quoted || format[i] != L't') {
            result += format[i];
            continue;
        }
        const bool whole = i + 1 < format.size() && format[i + 1] == L't';
        result += L'\'' + (whole ? std::wstring(marker) : std::wstring(1, marker[0])) + L'\'';
        while (i + 1 < format.size() && format[i + 1] == L't')
            ++i;
    }
    return result;
}

} // namespace

std::string footerDateTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::wstring date = rendered([&](wchar_t* buffer, int size) {
        return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, buffer, size,
                               nullptr);
    });
    const std::optional<std::wstring> format = formatWithLatinMarker(now);
    const std::wstring time = rendered([&](wchar_t* buffer, int size) {
        return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, format ? format->c_str() : nullptr, buffer,
                               size);
    });
    const std::wstring text = date + L' ' + time;
    return dateTimeToCodePage(std::u16string(text.begin(), text.end()));
}

} // namespace varnolo
