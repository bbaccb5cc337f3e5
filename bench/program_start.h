// Timing the start of the whole program on a display of its own: from
// starting the process until its main window shows the first entry of its
// file list on the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace varnolo::bench {

// An Xvfb server started for the measurements, with a connection to it that
// watches the top-level windows; stopped when it goes.
class ScreenServer {
public:
    // Starts Xvfb; nothing when it is not installed or does not start.
    static std::unique_ptr<ScreenServer> start();
    ~ScreenServer();
    ScreenServer(const ScreenServer&) = delete;
    ScreenServer& operator=(const ScreenServer&) = delete;

    // Starts `program` in `folder` and returns the seconds until the text of
    // its file list's first entry is on the screen; then ends the program.
    // Nothing when it did not get there within 20 seconds.
    std::optional<double> timeStart(const std::filesystem::path& program, const std::filesystem::path& folder);

private:
    struct Connection;
    ScreenServer(int pid, int number, std::unique_ptr<Connection> connection);

    int pid_;
    int number_; // the display's number
    std::unique_ptr<Connection> connection_;
};

} // namespace varnolo::bench
