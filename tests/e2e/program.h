// The program the end-to-end tests start: the varnolo of this build, or the
// command that VARNOLO_E2E_PROGRAM holds (the Windows build's varnolo.exe
// through Wine).
#pragma once

class QProcess;

namespace varnolo::testing {

// Sets the program, and its leading arguments, that `process` starts.
void setProgram(QProcess& process);

} // namespace varnolo::testing
