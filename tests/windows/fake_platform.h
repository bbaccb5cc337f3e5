// A stand-in for the desktop services, for the window tests: it keeps what
// the windows asked of it instead of showing message boxes or ending the
// program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/report_run.h"

namespace varnolo::testing {

class FakePlatform : public Platform {
public:
    std::vector<std::string> errors;
    std::optional<int> endStatus;
    std::optional<std::string> clipboard;

    void setClipboardText(const std::string& text) override { clipboard = text; }
    std::string dateTimeText() override { return "1/2/2004 3:04:05 PM"; }
    void showError(const std::string& message) override { errors.push_back(message); }
    void endProgram(int status) override { endStatus = status; }
};

} // namespace varnolo::testing
