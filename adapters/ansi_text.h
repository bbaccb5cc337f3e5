// Text typed by the user, as the bytes the game's files hold: the engine's
// code page (code_page.h) for Qt's text.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace varnolo {

// A character that the code page cannot hold becomes "?", as Windows'
// own conversion makes it: one "?" for each of its UTF-16 units.
std::string toAnsi(const QString& text);
QString fromAnsi(const std::string& bytes);

// The first character of `text` that the code page cannot hold, if any, as
// the engine's firstUnwritable() finds it.
std::optional<QString> firstUnwritable(const QString& text);

// Between Qt's text and the engine's UTF-16, unit for unit: a byte-order
// mark at the start stays a character.
QString qtText(std::u16string_view text);
std::u16string_view utf16Of(const QString& text);

} // namespace varnolo
