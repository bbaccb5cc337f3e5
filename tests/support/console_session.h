// A console of its own for programs a test starts, on Windows: the programs
// write to it as to a user's console window, the test reads back the text
// it shows and presses Ctrl+C in it. Windows only.
//
// It is a pseudo console (Windows' ConPTY) with one waiting program in it,
// console_holder, that the test's process joins; the test's own console, if
// any, is left for the time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace varnolo::testing {

class ConsoleSession {
public:
    ConsoleSession();
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Whether the console is there and the test is in it.
    explicit operator bool() const { return joined_; }

    // Starts `program` with `arguments` in `folder`, its standard input,
    // output and error the console's. False when it cannot be started.
    bool start(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
               const std::filesystem::path& folder);
    // Waits up to `seconds` for the started program to end; its exit code,
    // or -1 when it has not ended.
    long long wait(int seconds);
    // Sends the console's `event` (CTRL_C_EVENT, as Ctrl+C does) to every
    // program in it but the test. (Wine sends no other.)
    bool press(unsigned long event);
    // The text the console shows, each line without the spaces that pad it.
    std::wstring text() const;

private:
    void* console_ = nullptr; // the pseudo console
    void* input_ = nullptr;   // the console's input and screen, for the programs
    void* screen_ = nullptr;
    void* holder_ = nullptr;  // the waiting program's process
    void* program_ = nullptr; // the started program's process
    void* feed_ = nullptr;    // our ends of the pseudo console's pipes
    void* drain_ = nullptr;
    void* drainer_ = nullptr; // the thread that empties the pseudo console's output
    bool joined_ = false;
};

// The path of console_holder, the waiting program.
std::filesystem::path consoleHolder();

} // namespace varnolo::testing
