// The process on POSIX.
#include "engine/os/process.h"

#include <fcntl.h>
#include <unistd.h>

namespace varnolo::os {

namespace {

constexpr int standardOutputNumber = 1;
constexpr int standardErrorNumber = 2;

int heldError = -1; // the real standard error while it is kept back

bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

bool holdStandardStreams()
{
    const bool outputOpen = isOpen(standardOutputNumber);
    for (int fd = 0; fd <= 2; ++fd) {
        if (!isOpen(fd) && ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            break;
    }
    return outputOpen;
}

const File& standardOutput()
{
    // Never closed: the process's end closes it.
    static const File* const output = new File(standardOutputNumber);
    return *output;
}

std::FILE* keepBackStandardError()
{
    std::fflush(stderr);
    std::FILE* kept = std::tmpfile();
    if (!kept)
        return nullptr;
    heldError = ::dup(standardErrorNumber);
    if (heldError < 0 || ::dup2(::fileno(kept), standardErrorNumber) < 0) {
        if (heldError >= 0)
            ::close(heldError);
        heldError = -1;
        std::fclose(kept);
        return nullptr;
    }
    return kept;
}

void restoreStandardError()
{
    if (heldError < 0)
        return;
    std::fflush(stderr);
    ::dup2(heldError, standardErrorNumber);
    ::close(heldError);
    heldError = -1;
}

void writeError(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::uint32_t fileUser()
{
    return ::geteuid();
}

bool argumentsLoseCharacters()
{
    return false;
}

std::vector<std::u16string> wideArguments()
{
    return {};
}

char shellQuote()
{
    return '\'';
}

bool helpOnSlashQuestionMark()
{
    return false;
}

bool desktopIsAlwaysThere()
{
#ifdef __APPLE__
    return true;
#else
    return false;
#endif
}

} // namespace varnolo::os
