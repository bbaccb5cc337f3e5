#include "engine/report/records.h"

namespace varnolo {

std::string fixedWidth(std::string_view text, std::size_t width)
{
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

} // namespace varnolo
