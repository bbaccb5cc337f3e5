// The process on Windows, through the C runtime's descriptors.
#include "engine/os/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h> // needs windows.h first

#include "engine/os/names.h"
#include "engine/text/code_page.h"

namespace varnolo::os {

namespace {

constexpr int standardOutputNumber = 1;

} // namespace

bool holdStandardStreams()
{
    return ::_get_osfhandle(standardOutputNumber) != -1;
}

const File& standardOutput()
{
    // Never closed: the process's end closes it.
    static const File* const output = [] {
        _setmode(standardOutputNumber, _O_BINARY);
        return new File(standardOutputNumber);
    }();
    return *output;
}

std::FILE* keepBackStandardError()
{
    return nullptr;
}

void restoreStandardError()
{}

// A console takes wide text; anything else bytes, as a C runtime's stream
// writes them (in text mode: a line end as CR LF).
void writeError(std::string_view text)
{
    const std::u16string wide = nameText(text); // messages are in the names' bytes
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string bytes = toCodePageExactly(wide);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

std::uint32_t fileUser()
{
    return 0;
}

bool argumentsLoseCharacters()
{
    return true;
}

std::vector<std::u16string> wideArguments()
{
    int count = 0;
    wchar_t** const arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::u16string> list;
    if (!arguments)
        return list;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument = arguments[i];
        list.emplace_back(argument.begin(), argument.end());
    }
    ::LocalFree(arguments);
    return list;
}

char shellQuote()
{
    return '"';
}

bool helpOnSlashQuestionMark()
{
    return true;
}

bool desktopIsAlwaysThere()
{
    return true;
}

} // namespace varnolo::os
