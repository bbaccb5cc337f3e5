// The desktop services of a report run, on Qt: the clipboard, the date and
// time in the user's locale, error messages and the end of the program.
#pragma once

#include "engine/report_run.h"

namespace varnolo {

class QtPlatform : public Platform {
public:
    // `text` is a file name: the clipboard gets it readably, with its bytes
    // beside it for the output-file dialog.
    void setClipboardText(const std::string& text) override;
    std::string dateTimeText() override;
    void showError(const std::string& message) override;
    void endProgram(int status) override;
};

} // namespace varnolo
