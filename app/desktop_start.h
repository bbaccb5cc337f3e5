// Starting Qt's side of the desktop. Where no Qt platform plugin can start
// (no display, a display that does not answer, a plugin that is not
// installed) Qt would abort the program with a core dump; the program says
// so in one line and ends with status 1 instead.
#pragma once

namespace varnolo {

// Whether the environment names a desktop to open windows on.
bool hasDesktop();

// Held while the QApplication is made. Meanwhile Qt's output is kept back:
// if Qt cannot start, only the program's own line is written; once it has
// started, the object's end passes on what Qt wrote.
class DesktopStart {
public:
    DesktopStart();
    ~DesktopStart();
    DesktopStart(const DesktopStart&) = delete;
    DesktopStart& operator=(const DesktopStart&) = delete;
};

} // namespace varnolo
