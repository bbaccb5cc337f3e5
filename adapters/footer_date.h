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

// The current local date and time in the user's locale, as the footer's
// bytes: in the report's code page (code_page.h), "?" for a character it
// cannot hold. On Windows in the user's own short date and long time
// formats, as Windows renders them.
std::string footerDateTimeNow();

} // namespace varnolo
