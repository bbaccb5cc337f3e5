// Another program on the desktop, for the end-to-end test under Wine: a
// small window of its own, "Another program", in the screen's bottom right
// corner, that writes the caption of the desktop's foreground window, each
// time it changes, into foreground.txt in its current folder. Windows only.
#include <windows.h>

#include <string>

namespace {

constexpr UINT_PTR timerId = 1;
std::wstring written = L"\n"; // no caption is a line end

void writeForeground()
{
    wchar_t caption[256] = L"";
    ::GetWindowTextW(::GetForegroundWindow(), caption, 256);
    if (written == caption)
        return;
    written = caption;
    // The whole caption replaces the last one in one step.
    const HANDLE file =
        ::CreateFileW(L"foreground.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, caption, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, caption, -1, text.data(), size, nullptr, nullptr);
    DWORD put = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    ::CloseHandle(file);
    ::MoveFileExW(L"foreground.tmp", L"foreground.txt", MOVEFILE_REPLACE_EXISTING);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER: writeForeground(); return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"AnotherProgram";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassW(&windowClass);
    const int right = ::GetSystemMetrics(SM_CXSCREEN);
    const int bottom = ::GetSystemMetrics(SM_CYSCREEN);
    const HWND window =
        ::CreateWindowW(L"AnotherProgram", L"Another program", WS_OVERLAPPEDWINDOW, right - 320, bottom - 220,
                        300, 200, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOW);
    ::SetTimer(window, timerId, 20, nullptr);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
