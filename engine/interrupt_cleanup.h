// Leaving no unfinished report behind when the program is interrupted.
//
// A program calls installInterruptCleanup() once at its start. From then on
// SIGTERM, SIGINT and SIGHUP first remove the unfinished file, if one is
// named, and then end the program as they would have; and a file-size limit
// makes writes fail (so the report says why) instead of ending the program.
#pragma once

#include <functional>
#include <string>

namespace varnolo {

void installInterruptCleanup();

// Names the file that an interrupt should remove; false (and nothing named)
// when the name is too long to keep.
bool setUnfinishedFile(const std::string& name);
void clearUnfinishedFile();

// Runs `step` with the interrupts held back, so that a file is created and
// named for removal as one step.
void holdingInterrupts(const std::function<void()>& step);

} // namespace varnolo
