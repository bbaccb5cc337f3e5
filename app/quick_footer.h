// The footer's date and time for varnolo-report, which starts without Qt:
// from the build's table of Qt's locale data (footer_table.h), for an
// environment of which Qt would take the whole footer from one locale of
// the table. For any other the program leaves the footer to Qt.
#pragma once

#include <optional>
#include <string>

#include "app/footer_pattern.h"

namespace varnolo {

// The locale of the footer that Qt would render in this process's
// environment, as QLocale::system() reads it (LC_ALL, LC_TIME, LC_MESSAGES,
// LANG, LANGUAGE), where the table holds it; nothing where it does not.
std::optional<FooterLocale> quickFooterLocale();

// The current local date and time in `locale`, as the footer's bytes: in the
// report's code page, "?" for a character it cannot hold.
std::string quickFooterDateTimeNow(const FooterLocale& locale);

} // namespace varnolo
