// The table of the footer's date and time that footer_locales writes from
// Qt's locale data for varnolo-report: each locale's texts as places in one
// pool of UTF-16 units, and its name in one of bytes, so that the program
// maps the table as it is, with no address to fix up at its start.
#pragma once

#include <cstdint>

namespace varnolo::footer_table {

struct Text {
    std::uint32_t at = 0;     // in units
    std::uint16_t length = 0; // in units
};

struct Row {
    std::uint32_t nameAt = 0; // in bytes
    std::uint8_t nameLength = 0;
    Text date, time, zero, am, pm, amUpper, pmUpper, amLower, pmLower;
    std::int32_t months = -1; // the first of the 12 short month names in `months`, or -1
};

} // namespace varnolo::footer_table
