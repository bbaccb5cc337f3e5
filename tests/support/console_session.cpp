#include "support/console_session.h"

// Pseudo consoles came with Windows 10 1809.
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <chrono>

#include "support/wait_until.h"

namespace varnolo::testing {

namespace {

HANDLE handleOf(void* handle)
{
    return static_cast<HANDLE>(handle);
}

void closeHandle(void*& handle)
{
    if (handle && handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(handle));
    handle = nullptr;
}

// `argument` as Windows' command-line parsing reads it back unchanged.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

// The test's own process takes no Ctrl+C or Ctrl+Break from the console.
BOOL WINAPI ignoreEvent(DWORD)
{
    return TRUE;
}

DWORD WINAPI drainOutput(void* pipe)
{
    char block[4096];
    DWORD got = 0;
    while (::ReadFile(handleOf(pipe), block, sizeof block, &got, nullptr) && got > 0) {
    }
    return 0;
}

} // namespace

std::filesystem::path consoleHolder()
{
    return VARNOLO_CONSOLE_HOLDER;
}

ConsoleSession::ConsoleSession()
{
    HANDLE consoleInput = nullptr;
    HANDLE consoleOutput = nullptr;
    HANDLE feed = nullptr;
    HANDLE drain = nullptr;
    if (!::CreatePipe(&consoleInput, &feed, nullptr, 0) || !::CreatePipe(&drain, &consoleOutput, nullptr, 0))
        return;
    feed_ = feed;
    drain_ = drain;
    HPCON console = nullptr;
    // Wide enough that no message wraps.
    const HRESULT made = ::CreatePseudoConsole({500, 50}, consoleInput, consoleOutput, 0, &console);
    ::CloseHandle(consoleInput);
    ::CloseHandle(consoleOutput);
    if (FAILED(made))
        return;
    console_ = console;
    drainer_ = ::CreateThread(nullptr, 0, drainOutput, drain_, 0, nullptr);

    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string list(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console,
                                     sizeof console, nullptr, nullptr))
        return;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    std::wstring command = quoted(consoleHolder().native());
    PROCESS_INFORMATION holder{};
    const bool started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT,
                         nullptr, nullptr, &startup.StartupInfo, &holder);
    ::DeleteProcThreadAttributeList(attributes);
    if (!started)
        return;
    ::CloseHandle(holder.hThread);
    holder_ = holder.hProcess;

    // The holder joins the console as it starts: the test joins it then.
    ::FreeConsole();
    if (!waitUntil([&] { return ::AttachConsole(holder.dwProcessId) != FALSE; }, std::chrono::seconds(30)))
        return;
    joined_ = true;
    ::SetConsoleCtrlHandler(ignoreEvent, TRUE);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    input_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherited, OPEN_EXISTING, 0, nullptr);
    screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherited, OPEN_EXISTING, 0, nullptr);
    joined_ = input_ != INVALID_HANDLE_VALUE && screen_ != INVALID_HANDLE_VALUE;
}

ConsoleSession::~ConsoleSession()
{
    if (program_) {
        ::TerminateProcess(handleOf(program_), 1);
        ::WaitForSingleObject(handleOf(program_), 10000);
    }
    closeHandle(program_);
    closeHandle(input_);
    closeHandle(screen_);
    if (joined_) {
        ::SetConsoleCtrlHandler(ignoreEvent, FALSE);
        ::FreeConsole();
    }
    if (holder_) {
        ::TerminateProcess(handleOf(holder_), 0);
        ::WaitForSingleObject(handleOf(holder_), 10000);
    }
    closeHandle(holder_);
    if (console_)
        ::ClosePseudoConsole(static_cast<HPCON>(console_));
    closeHandle(feed_);
    if (drainer_)
        ::WaitForSingleObject(handleOf(drainer_), 10000);
    closeHandle(drainer_);
    closeHandle(drain_);
}

bool ConsoleSession::start(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
                           const std::filesystem::path& folder)
{
    if (!joined_ || program_)
        return false;
    std::wstring command = quoted(program.native());
    for (const std::wstring& argument : arguments)
        command += L" " + quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handleOf(input_);
    startup.hStdOutput = handleOf(screen_);
    startup.hStdError = handleOf(screen_);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                          &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    program_ = started.hProcess;
    return true;
}

long long ConsoleSession::wait(int seconds)
{
    DWORD code = 0;
    if (!program_ ||
        ::WaitForSingleObject(handleOf(program_), static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(handleOf(program_), &code))
        return -1;
    return code;
}

bool ConsoleSession::press(unsigned long event)
{
    return joined_ && ::GenerateConsoleCtrlEvent(event, 0);
}

std::wstring ConsoleSession::text() const
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!joined_ || !::GetConsoleScreenBufferInfo(handleOf(screen_), &screen))
        return {};
    std::wstring text;
    std::wstring line(static_cast<std::size_t>(screen.dwSize.X), L' ');
    for (SHORT row = 0; row <= screen.dwCursorPosition.Y; ++row) {
        DWORD got = 0;
        if (!::ReadConsoleOutputCharacterW(handleOf(screen_), line.data(), static_cast<DWORD>(line.size()),
                                           {0, row}, &got))
            break;
        std::wstring shown = line.substr(0, got);
        shown.erase(shown.find_last_not_of(L' ') + 1);
        text += shown + L"\n";
    }
    return text;
}

} // namespace varnolo::testing
