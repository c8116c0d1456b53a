// saver_desktop.exe: starts a program the way Windows starts a secure
// screensaver, on a desktop of its own named "Screen-saver" of WinSta0, waits
// for it and ends with its exit code.
//
//   saver_desktop.exe PROGRAM [ARGUMENT ...]
//
// Exit codes of its own: 90 no program given, 91 the desktop could not be
// made, 92 the program could not be started.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "handles_win32.h"

namespace {

struct DesktopCloser {
    void operator()(HDESK h) const {
        if (h) {
            CloseDesktop(h);
        }
    }
};
using UniqueDesktop = std::unique_ptr<std::remove_pointer_t<HDESK>, DesktopCloser>;

// The program's path quoted, as the system quotes a screensaver's path that
// may hold blanks; the arguments as given (the screensaver switches).
std::wstring CommandLine(int argc, wchar_t** argv) {
    std::wstring line = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 2; i < argc; ++i) {
        line += L" ";
        line += argv[i];
    }
    return line;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: saver_desktop PROGRAM [ARGUMENT ...]\n");
        return 90;
    }
    UniqueDesktop saver(CreateDesktopW(L"Screen-saver", nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    if (!saver) {
        std::fprintf(stderr, "CreateDesktopW failed: %lu\n", GetLastError());
        return 91;
    }
    // The user's desktop, to switch back to when the screensaver has ended.
    HDESK user = GetThreadDesktop(GetCurrentThreadId());
    SwitchDesktop(saver.get());

    wchar_t desktop[] = L"WinSta0\\Screen-saver";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop;
    PROCESS_INFORMATION started = {};
    std::wstring line = CommandLine(argc, argv);
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fprintf(stderr, "CreateProcessW failed: %lu\n", GetLastError());
        SwitchDesktop(user);
        return 92;
    }
    orvanel::KernelHandle process(started.hProcess);
    orvanel::KernelHandle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    SwitchDesktop(user);
    return static_cast<int>(code);
}
