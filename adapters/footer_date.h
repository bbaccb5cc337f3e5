// The report footer's date and time, as both programs print it.
#pragma once

#include <QString>

#include <string>

class QDateTime;
class QLocale;

namespace varnolo {

// `moment` as the locale's short date with a four-digit year, a blank and
// its long time without a time-zone name: "1/2/2004 3:04:05 PM" in US
// English.
QString footerDateTime(const QDateTime& moment, const QLocale& locale);
// The patterns it renders the date and the time with, in Qt's letters.
QString footerDatePattern(const QLocale& locale);
QString footerTimePattern(const QLocale& locale);

// `moment` as footerDateTime() renders it, as the footer's bytes: in the
// report's code page (code_page.h), "?" for a character it cannot hold,
// except that digits it lacks are ASCII digits (dateTimeToCodePage) and
// morning and afternoon markers it cannot hold ("오전" and "오후", "π.μ." and
// "μ.μ.") are "AM" and "PM": "2/1/2004 3:04:05 PM" in Egyptian Arabic.
std::string footerDateTimeInCodePage(const QDateTime& moment, const QLocale& locale);

// The current local date and time in the user's locale, as the footer's
// bytes (footerDateTimeInCodePage). On Windows in the user's own short date
// and long time formats, as Windows renders them, with the same rule for
// digits and the marker.
std::string footerDateTimeNow();

} // namespace varnolo
