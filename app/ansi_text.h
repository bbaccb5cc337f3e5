// Text typed by the user, as the bytes the game's files hold: the Windows
// ANSI code page (Windows-1252 where the system has no such code page).
#pragma once

#include <QString>

#include <string>

namespace varnolo {

std::string toAnsi(const QString& text);
QString fromAnsi(const std::string& bytes);

} // namespace varnolo
