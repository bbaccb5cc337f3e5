#include "engine/report/report_layout.h"

#include <cstring>

namespace varnolo {

namespace {

void appendNumber(std::string& out, std::uint64_t value)
{
    std::array<char, maxDigits> digits;
    out.append(digits.data(), putDigits(digits.data(), value));
}

} // namespace

char* putDigits(char* at, std::uint64_t value)
{
    std::array<char, maxDigits> digits;
    char* first = digits.data() + digits.size();
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const auto count = static_cast<std::size_t>(digits.data() + digits.size() - first);
    std::memcpy(at, first, count);
    return at + count;
}

void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile)
{
    out.append(headerStart).append(levelFile).append("  &  ").append(scoreFile);
    out.append(lineEnd).append(lineEnd);
}

void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime)
{
    out.append(lineEnd).append("Number of levels: ");
    appendNumber(out, selected);
    out.append(" of ");
    appendNumber(out, total);
    out.append(".  Printing Date & Time: ").append(dateTime).append(".").append(lineEnd);
}

} // namespace varnolo
