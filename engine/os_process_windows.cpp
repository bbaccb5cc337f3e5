// The process on Windows, through the C runtime's descriptors.
#include "engine/os_process.h"

#include <fcntl.h>
#include <io.h>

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

bool argumentsLoseCharacters()
{
    return true;
}

bool desktopIsAlwaysThere()
{
    return true;
}

} // namespace varnolo::os
