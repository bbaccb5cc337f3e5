// The footer's date and time now as Windows renders them in the user's own
// formats, which Qt's locale does not follow: the short date, a blank, the
// long time ("1/2/2004 3:04:05 PM" in US English), in the ANSI code page.
#include <windows.h>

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

} // namespace

std::string footerDateTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::wstring date = rendered([&](wchar_t* buffer, int size) {
        return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, buffer, size,
                               nullptr);
    });
    const std::wstring time = rendered([&](wchar_t* buffer, int size) {
        return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, buffer, size);
    });
    const std::wstring text = date + L' ' + time;
    return toCodePage(std::u16string(text.begin(), text.end()));
}

} // namespace varnolo
