// The desktop services of a report run, on Qt: the clipboard, the date and
// time in the user's locale, error messages and the end of the program.
#pragma once

#include "engine/report/report_run.h"

namespace varnolo {

class QtPlatform : public Platform {
public:
    // The clipboard gets the name readably, with its bytes beside it for the
    // output-file dialog.
    void setClipboardName(const std::filesystem::path& name) override;
    std::string dateTimeText() override;
    void showError(const std::string& message) override;
    void endProgram(int status) override;
};

} // namespace varnolo
