// Waits until it is ended, so that the pseudo console it was started in has
// a program in it that a test can join (ConsoleSession). The Ctrl+C and
// Ctrl+Break that the test presses in that console are not for it.
#include <windows.h>

namespace {

BOOL WINAPI stay(DWORD)
{
    return TRUE;
}

} // namespace

int main()
{
    ::SetConsoleCtrlHandler(stay, TRUE);
    ::Sleep(INFINITE);
}
