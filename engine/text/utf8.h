// UTF-8 and UTF-16, as the program converts between them: names as the
// windows and messages hold them, and Qt's and Windows' text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnolo {

// Whether three bytes of a surrogate (U+D800 to U+DFFF) stand for it, as a
// name of Windows', which may hold a lone one, is written (WTF-8).
enum class Surrogates { Refused, Kept };

// The UTF-16 text of `bytes` where they are UTF-8, shortest forms only, as
// Qt reads it (a byte-order mark stays a character); nothing where they
// are not.
std::optional<std::u16string> fromUtf8(std::string_view bytes, Surrogates surrogates = Surrogates::Refused);

// The UTF-8 of `text`; a surrogate that is not one of a pair as its own
// three bytes.
std::string toUtf8(std::u16string_view text);

} // namespace varnolo
