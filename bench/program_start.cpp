#include "program_start.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Kept apart from Qt's headers: Xlib's macros clash with them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GCC 12 warns falsely that a std::string copy here may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace varnolo::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto patience = std::chrono::seconds(20);

// Where the first entry of the file list lies in the main window, in
// pixels at 96 dots per inch: the list starts at 120, 1200 twips.
constexpr int entryLeft = 10;
constexpr int entryTop = 82;
constexpr int entryWidth = 150;
constexpr int entryHeight = 14;

// The list's white background with dark text on it: nothing before the
// first paint shows both, as the screen's root is black.
bool showsText(XImage* image)
{
    int white = 0, dark = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned long r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            white += r > 0xF0 && g > 0xF0 && b > 0xF0;
            dark += r < 0x60 && g < 0x60 && b < 0x60;
        }
    }
    return white > image->width * image->height / 3 && dark >= 5;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window that is gone or not yet shown reads as nothing
}

// Waits up to `until` for an X event; false when none came.
bool waitForEvent(Display* display, Clock::time_point until)
{
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
    return true;
}

} // namespace

struct ScreenServer::Connection {
    Display* display = nullptr;
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

ScreenServer::ScreenServer(int pid, int number, std::unique_ptr<Connection> connection)
    : pid_(pid)
    , number_(number)
    , connection_(std::move(connection))
{}

ScreenServer::~ScreenServer()
{
    connection_.reset();
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::unique_ptr<ScreenServer> ScreenServer::start()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return nullptr;
    const pid_t pid = ::fork();
    if (pid < 0)
        return nullptr;
    if (pid == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // The display VARNOLO_BENCH_DISPLAY names, else the first free one;
        // either way Xvfb writes its number once it takes connections.
        const char* chosen = std::getenv("VARNOLO_BENCH_DISPLAY");
        const std::string display = chosen && *chosen ? std::string(":") + chosen : std::string();
        std::vector<const char*> arguments{"Xvfb"};
        if (!display.empty())
            arguments.push_back(display.c_str());
        // -br: a black root, which no painted list shows.
        for (const char* argument :
             {"-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"})
            arguments.push_back(argument);
        arguments.push_back(nullptr);
        ::execvp("Xvfb", const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    auto connection = std::make_unique<Connection>();
    if (!number.empty())
        connection->display = XOpenDisplay((":" + number).c_str());
    if (!connection->display) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return nullptr;
    }
    XSetErrorHandler(ignoreErrors);
    Display* display = connection->display;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return std::unique_ptr<ScreenServer>(new ScreenServer(pid, std::stoi(number), std::move(connection)));
}

std::optional<double> ScreenServer::timeStart(const std::filesystem::path& program,
                                              const std::filesystem::path& folder)
{
    Display* display = connection_->display;
    XSync(display, True); // drops the events of earlier starts
    const std::string screen = ":" + std::to_string(number_);
    const Clock::time_point started = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::setenv("DISPLAY", screen.c_str(), 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    const Clock::time_point until = started + patience;
    std::optional<double> seconds;
    Window shown = 0;
    while (!shown && waitForEvent(display, until)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            shown = event.xmap.window;
    }
    while (shown && !seconds && Clock::now() < until) {
        if (XImage* image =
                XGetImage(display, shown, entryLeft, entryTop, entryWidth, entryHeight, AllPlanes, ZPixmap)) {
            if (showsText(image))
                seconds = std::chrono::duration<double>(Clock::now() - started).count();
            XDestroyImage(image);
        }
        if (!seconds)
            ::usleep(200); // leaves the server to the program between looks
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return seconds;
}

} // namespace varnolo::bench
