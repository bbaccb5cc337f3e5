// The footer's date and time rendered without Qt, as Qt renders them for a
// locale: from the locale's patterns (Qt's letters, as footer_date.h makes
// them), digits and day-period texts, which the build takes from Qt
// (footer_locales.cpp). For varnolo-report, which starts without Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnolo {

// What the footer of one locale is made of.
struct FooterLocale {
    std::string_view name;      // as the environment names it: "de_DE", "C"
    std::u16string_view date;   // the short date's pattern, four-digit year
    std::u16string_view time;   // the long time's pattern, no time zone
    std::u16string_view zero;   // the digit zero, one or two UTF-16 units
    std::u16string_view am, pm; // as the locale has them, and in capitals and small letters
    std::u16string_view amUpper, pmUpper, amLower, pmLower;
    const std::u16string_view* months = nullptr; // the 12 short month names, where the date shows one
};

// A moment of the local clock.
struct FooterMoment {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
};

// The date, a blank and the time, without a full stop at the end, as
// footerDateTime() makes them; nothing where a pattern asks for what only
// Qt can give (names of days, a time zone).
std::optional<std::u16string> renderFooter(const FooterLocale& locale, const FooterMoment& moment);

} // namespace varnolo
