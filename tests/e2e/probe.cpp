// probe.exe: looks at the windows of the programs under test from inside Wine,
// where the X side cannot see Win32 classes, styles or child texts.
//
//   probe info TITLE    class, style, extended style, rectangle, visibility and the
//                       window's DPI awareness (0 unaware, 1 system, 2 per monitor)
//   probe text TITLE    the texts of the window's children, one a line
//   probe close TITLE   posts WM_CLOSE to the window
//   probe press TITLE N clicks the child button with control id N (BM_CLICK)
//   probe cursor        the cursor position as Win32 sees it, and whether it shows
//   probe hold TITLE    owns a hidden top-level window with that title until killed
//   probe cover X Y W H MS
//                       puts a white window over that part of the screen, in front
//                       of everything and without taking the focus, for MS ms
//
// Output is UTF-8 on stdout; the exit code is 0 when the window was found, 3 when not.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "utf8_win32.h"

namespace {

BOOL CALLBACK PrintChildText(HWND child, LPARAM) {
    wchar_t text[1024] = L"";
    GetWindowTextW(child, text, 1024);
    wchar_t cls[256] = L"";
    GetClassNameW(child, cls, 256);
    std::printf("%s\t%d\t%s\n", Utf8(cls).c_str(), GetDlgCtrlID(child), Utf8(text).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring verb = argc > 1 ? argv[1] : L"";
    if (verb == L"cursor") {
        POINT p = {};
        GetCursorPos(&p);
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        GetCursorInfo(&info);
        std::printf("pos=%ld,%ld\nshowing=%d\n", p.x, p.y, (info.flags & CURSOR_SHOWING) ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }
    if (verb == L"cover" && argc > 6) {
        HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC",
                                     L"probe cover", WS_POPUP | SS_WHITERECT, _wtoi(argv[2]),
                                     _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!cover) {
            return 1;
        }
        ShowWindow(cover, SW_SHOWNOACTIVATE);
        UpdateWindow(cover);
        std::printf("covered\n");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>(_wtoi(argv[6]));
        MSG msg;
        while (static_cast<LONG>(end - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, end - GetTickCount(), QS_ALLINPUT);
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
        }
        DestroyWindow(cover);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: probe cursor | cover X Y W H MS | info|text|close|press|hold TITLE [ID]\n");
        return 2;
    }
    if (verb == L"hold") {
        HWND held = CreateWindowExW(0, L"STATIC", argv[2], WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!held) {
            return 1;
        }
        std::printf("holding\n");
        std::fflush(stdout);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageW(&msg);
        }
        return 0;
    }
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window) {
        std::printf("not found\n");
        return 3;
    }
    if (verb == L"info") {
        wchar_t cls[256] = L"";
        GetClassNameW(window, cls, 256);
        RECT r = {};
        GetWindowRect(window, &r);
        std::printf("class=%s\nstyle=0x%08lX\nexstyle=0x%08lX\nrect=%ld,%ld,%ld,%ld\nvisible=%d\n",
                    Utf8(cls).c_str(),
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), r.left, r.top,
                    r.right, r.bottom, IsWindowVisible(window) ? 1 : 0);
        std::printf("dpi_awareness=%d\n", static_cast<int>(GetAwarenessFromDpiAwarenessContext(
                                              GetWindowDpiAwarenessContext(window))));
    } else if (verb == L"text") {
        EnumChildWindows(window, PrintChildText, 0);
    } else if (verb == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (verb == L"press" && argc > 3) {
        HWND button = GetDlgItem(window, _wtoi(argv[3]));
        if (!button) {
            return 3;
        }
        PostMessageW(button, BM_CLICK, 0, 0);
    } else {
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
