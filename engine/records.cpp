#include "engine/records.h"

namespace varnolo {

std::string fixedWidth(std::string_view text, std::size_t width)
{
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

char difficultyLetter(std::uint8_t code)
{
    switch (static_cast<Difficulty>(code)) {
    case Difficulty::NoRating: return 'N';
    case Difficulty::Kids: return 'K';
    case Difficulty::Easy: return 'E';
    case Difficulty::Medium: return 'M';
    case Difficulty::Hard: return 'H';
    case Difficulty::Deadly: return 'D';
    }
    return '?';
}

} // namespace varnolo
