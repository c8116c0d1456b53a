/*
 * Carries out the program-wide services over the running system. The folder and the title both
 * come from the program file's path, which is read afresh on each call; once SetAppTitle has run,
 * its title replaces the derived one for good. Run hands the message loop its test of loaded
 * forms. MsgBox counts itself as a handler around the system's box. The screen pointer is kept in
 * a variable of its own, which the containers' cursor handling reads back.
 */
#include "app.h"

#include <windows.h>

#include <vector>

#include "ansi_path.h"
#include "command_line.h"
#include "form_win32.h"
#include "handlers_win32.h"
#include "message_loop_win32.h"
#include "twips.h"
#include "wide_win32.h"

namespace forms {

namespace {
// What SetAppTitle stored; it is read only once g_titleSet is true.
std::wstring g_title;
// True once SetAppTitle has run, so an empty title set on purpose stays empty instead of falling
// back to the file name.
bool g_titleSet = false;
// Kept here because SetCursor alone does not last: each container's WM_SETCURSOR reads this value
// to set the hourglass again.
MousePointer g_pointer = MousePointer::Default;

// The program file's full path; the buffer grows until the path fits.
std::wstring ModuleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520, 1040 and so on) and the call repeats; zero is a failure and gives an empty
        // path.
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return std::wstring();
        }
        if (n < buffer.size()) {
            return std::wstring(buffer.data(), n);
        }
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

std::wstring AppPathW() {
    const std::wstring path = ModuleFileName();
    // Either kind of separator counts; a path with none gives an empty folder.
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::string AppPath() {
    const std::wstring folder = AppPathW();
    AnsiPath ansi = AnsiPathOf(folder);
    // Where no ANSI text names the folder, the narrowed wide text is returned anyway, so the
    // caller always gets some string.
    return ansi.form == AnsiPathForm::None ? NarrowAnsi(folder) : ansi.text;
}

std::string Command() {
    const char* line = GetCommandLineA();
    // A null command line is treated as an empty one.
    return CommandAfterProgramName(line ? line : "");
}

void Run() {
    // The loop goes on while this test holds, so it returns once the last loaded form unloads.
    detail::RunMessageLoop([] { return LoadedFormCount() > 0; });
}

void End() {
    // ExitProcess does not return; no destructor or form handler runs after it.
    ExitProcess(0);
}

std::wstring AppTitle() {
    // Without a set title the name is derived on each call: C:\Apps\tool.exe gives tool, and a
    // file name without a dot is kept whole.
    if (!g_titleSet) {
        std::wstring path = ModuleFileName();
        std::wstring::size_type slash = path.find_last_of(L"\\/");
        std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
        std::wstring::size_type dot = name.find_last_of(L'.');
        return dot == std::wstring::npos ? name : name.substr(0, dot);
    }
    return g_title;
}

void SetAppTitle(const std::wstring& title) {
    g_title = title;
    g_titleSet = true;
}

void MsgBox(const std::wstring& text) {
    std::wstring caption = AppTitle();
    // The box runs its own message loop; counting it as a handler keeps every
    // timer of the program from ticking inside it.
    detail::Gate().Enter();
    // MB_TASKMODAL with no owner window disables the thread's top-level windows while the box is
    // up.
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
    detail::Gate().Leave();
    detail::AfterHandler();
}

bool Shell(const std::wstring& path, unsigned waitForInputIdleMs) {
    if (path.empty()) {
        return false;
    }
    // The file is named as the program to run, and quoted as its first word, so
    // a folder with blanks in its name starts the right file.
    std::wstring commandLine = L"\"" + path + L"\"";
    // CreateProcessW may write into its command line, so it gets a writable copy that ends in a
    // null.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // The path is also passed as the application name, so the system runs that file and does no
    // search for it.
    if (!CreateProcessW(path.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        return false;
    }
    // Held for the rest of the call, because WaitForInputIdle needs the process handle.
    KernelHandle process(pi.hProcess);
    KernelHandle thread(pi.hThread);
    // The host's own windows are hidden; let the new program take the focus.
    AllowSetForegroundWindow(pi.dwProcessId);
    if (waitForInputIdleMs > 0) {
        // The wait's result is ignored: a timeout, or a program that never waits for input, still
        // counts as started.
        WaitForInputIdle(process.get(), waitForInputIdleMs);
    }
    return true;
}

bool Shell(const std::string& ansiPath, unsigned waitForInputIdleMs) {
    // An ANSI path is widened first, so both overloads take the same route.
    return Shell(WidenAnsi(ansiPath), waitForInputIdleMs);
}

double TwipsPerPixelX() {
    WindowDc screen(nullptr);
    // Without a screen DC, 0 pixels per inch is passed on; at 96 pixels per inch the result is
    // 1440 / 96 = 15.
    return TwipsPerPixel(screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0);
}

double TwipsPerPixelY() {
    WindowDc screen(nullptr);
    return TwipsPerPixel(screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0);
}

double ScreenWidthTwips() {
    // For example, 1920 pixels at 15 twips each give 28800 twips.
    return GetSystemMetrics(SM_CXSCREEN) * TwipsPerPixelX();
}
double ScreenHeightTwips() {
    return GetSystemMetrics(SM_CYSCREEN) * TwipsPerPixelY();
}

void SetScreenMousePointer(MousePointer pointer) {
    g_pointer = pointer;
    // Any pointer other than Hourglass shows the arrow.
    LPCWSTR id = pointer == MousePointer::Hourglass ? reinterpret_cast<LPCWSTR>(IDC_WAIT)
                                                    : reinterpret_cast<LPCWSTR>(IDC_ARROW);
    SetCursor(LoadCursorW(nullptr, id));
}

MousePointer ScreenMousePointer() {
    return g_pointer;
}

} // namespace forms
