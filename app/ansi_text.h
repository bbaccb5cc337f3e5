// Text typed by the user, as the bytes the game's files hold: the Windows
// ANSI code page (Windows-1252 where the system has no such code page).
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace varnolo {

// A character that the code page cannot hold becomes "?", as Windows'
// own conversion makes it: one "?" for each of its UTF-16 units.
std::string toAnsi(const QString& text);
QString fromAnsi(const std::string& bytes);

// The first character of `text` that the code page cannot hold, if any.
std::optional<QString> firstUnwritable(const QString& text);

} // namespace varnolo
