// Leaving no unfinished report behind when the program is interrupted.
//
// A program calls installInterruptCleanup() at the start of main, before any
// other thread starts, and takeInterruptsHere() once its libraries have
// started theirs. From then on the signals that end a program by default
// first remove the unfinished file, if one is named, and then end the
// program as they would have; a signal that was ignored at the start stays
// ignored, and one that was blocked stays blocked. On POSIX those are the
// interrupts (TERM, INT, HUP, QUIT, ALRM, USR1, USR2, VTALRM, PROF, PIPE,
// XCPU, on Linux PWR, IO and STKFLT too, and the real-time signals), which
// the main thread takes, and those of faults (SEGV, BUS, ILL, FPE, TRAP,
// SYS, ABRT), which the thread that meets one takes; on Windows the
// console's Ctrl+C, Ctrl+Break, close, log-off and shut-down, each ending
// the program as Ctrl+C does. And a file-size limit makes writes fail (so
// the report says why) instead of ending the program.
//
// Each system implements it in its own file (os/interrupt_posix.cpp,
// os/interrupt_win32.cpp).
#pragma once

#include <filesystem>
#include <functional>

#include "engine/os/file.h"

namespace varnolo::os {

// Installs the handlers and holds the signals back in the calling thread,
// and so in every thread started from it.
void installInterruptCleanup();
// Lets the calling thread, which installed the cleanup, take the signals.
// Another thread that takes one hands it to this thread, which takes it
// once it no longer holds it back.
void takeInterruptsHere();

// Names the file that an interrupt should remove: `name` in `folder`, which
// must stay open until clearUnfinishedFile(). False (and nothing named) when
// the name is too long to keep.
bool setUnfinishedFile(const Folder& folder, const std::filesystem::path& name);
void clearUnfinishedFile();

// Runs `step` with the interrupts held back, so that a file is created and
// named for removal, or renamed and no longer named, as one step.
void holdingInterrupts(const std::function<void()>& step);

} // namespace varnolo::os
