// The program the end-to-end tests start: the varnolo of this build, or the
// command that VARNOLO_E2E_PROGRAM holds (the Windows build's varnolo.exe
// through Wine).
#pragma once

class QProcess;

namespace varnolo::testing {

// Sets the program, and its leading arguments, that `process` starts.
void setProgram(QProcess& process);

// Ends the program that `process` started, at once, with every process
// below it (through Wine the process is wine-run, whose child is the
// Windows program), and waits until they have all ended and no window of
// an ended program is left on the screen, for the next test; a program
// that ended by itself is waited for too. The test fails when that takes
// more than 20 seconds each.
void endProgram(QProcess& process);

} // namespace varnolo::testing
