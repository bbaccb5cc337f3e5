// Interrupts in the web page: none reach it, and an unfinished report in
// memory goes with the page.
#include "engine/os/interrupt.h"

namespace varnolo::os {

void installInterruptCleanup()
{}

void takeInterruptsHere()
{}

bool setUnfinishedFile(const Folder&, const std::filesystem::path&)
{
    return true;
}

void clearUnfinishedFile()
{}

void holdingInterrupts(const std::function<void()>& step)
{
    step();
}

} // namespace varnolo::os
