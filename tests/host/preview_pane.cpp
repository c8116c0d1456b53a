// preview_pane.exe: the display settings panel's preview pane, for the
// end-to-end tests of the P switch. A borderless top-level window at 40, 40
// (grey) holds the pane, a magenta child of the given size at 20, 20 in it.
//
//   preview_pane.exe [--size W H] [--then destroy|close|terminate|stay] start SCR ARGS
//       starts "SCR ARGS" in a process of its own, as the panel does; in ARGS,
//       %h stands for the pane's handle in decimal and %g for the handle of a
//       window that has gone. From the start it watches, in a tight loop, for
//       a window titled "Preview Window": it must appear only as a child of
//       the pane, filling it. Then, as --then says, it destroys the pane, ends
//       the preview's process from outside, or stays (the default) until
//       killed.
//   preview_pane.exe [--size W H] host
//       shows the preview form in this process, inside the pane (a window
//       that another process makes a child is not drawn under Wine), and runs
//       until killed.
//
// It writes what it saw to stdout, one "key=value" a line:
//   pane=HANDLE, pane_rect=L,T,R,B (screen), dpi=N
//   start: pid=N, adopted=0|1 (shown as a visible child filling the pane),
//     adopted_ms, child_rect=L,T,R,B (screen), child_style=0x..., parent_ok=0|1,
//     polls=N (loop passes until the preview was in place or its process
//     ended), toplevel_visible=N (passes that saw it as a visible top-level
//     window), other_visible=N (passes that saw any other visible top-level
//     window of the preview's process), own_windows=N (passes that saw any
//     top-level window of that process, shown or hidden), ended_ms=N|-1 (from the start, when it
//     ended while watched), exit_code=N;
//   then destroy or close: window_gone_ms=N|-1 and gone_ms=N|-1 (from
//     DestroyWindow of the pane or the WM_CLOSE to the end of the preview's
//     window and of its process, at most 10 s);
//   then terminate: terminated=0|1.
//   done (last)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "Orvanel_B_preview_win32.h"
#include "app.h"
#include "handles_win32.h"
#include "names.h"
#include "utf8_win32.h"

namespace {

const auto kPreviewTitle = orvanel::Wide(orvanel::kPreviewCaption);
const wchar_t kFrameClass[] = L"OrvanelPaneFrame";
const wchar_t kPaneClass[] = L"OrvanelPane";

LRESULT CALLBACK FillProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r,
                 reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)));
        return 1;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Register(const wchar_t* name, COLORREF colour) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FillProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Say(const char* key, const std::string& value) {
    std::printf("%s=%s\n", key, value.c_str());
    std::fflush(stdout);
}

std::string Rect(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Decimal(HWND hwnd) {
    // As the panel writes it: the window's 32 bits in decimal.
    return std::to_string(static_cast<long>(reinterpret_cast<std::intptr_t>(hwnd)));
}

std::wstring Expand(std::wstring args, HWND pane, HWND gone) {
    const std::pair<const wchar_t*, HWND> marks[] = {{L"%h", pane}, {L"%g", gone}};
    for (const auto& mark : marks) {
        std::wstring value;
        for (char c : Decimal(mark.second)) {
            value += static_cast<wchar_t>(c);
        }
        for (std::size_t at = args.find(mark.first); at != std::wstring::npos;
             at = args.find(mark.first, at + value.size())) {
            args.replace(at, 2, value);
        }
    }
    return args;
}

struct Sightings {
    DWORD pid = 0;
    bool previewVisible = false;
    bool otherVisible = false;
    bool anyOwn = false; // any top-level window of the process, shown or not
};

BOOL CALLBACK LookAtTopLevel(HWND window, LPARAM lparam) {
    auto* seen = reinterpret_cast<Sightings*>(lparam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    seen->anyOwn = seen->anyOwn || pid == seen->pid;
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    if (std::wcscmp(title, kPreviewTitle.text) == 0) {
        seen->previewVisible = true;
    } else if (pid == seen->pid) {
        seen->otherVisible = true;
    }
    return TRUE;
}

ULONGLONG Now() {
    return GetTickCount64();
}

int Start(HWND pane, const std::wstring& scr, const std::wstring& args, const std::wstring& then) {
    // A window that has gone: its handle is not reused at once.
    HWND gone = CreateWindowExW(0, kPaneClass, L"gone", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    DestroyWindow(gone);

    std::wstring cmdline = L"\"" + scr + L"\" " + Expand(args, pane, gone);
    Say("cmdline", Utf8(cmdline.c_str())); // the program's path may hold any character
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const ULONGLONG started = Now();
    if (!CreateProcessW(nullptr, &cmdline[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        Say("start_error", std::to_string(GetLastError()));
        return 1;
    }
    CloseHandle(pi.hThread);
    Say("pid", std::to_string(pi.dwProcessId));

    RECT paneRect;
    GetWindowRect(pane, &paneRect);
    long polls = 0, toplevelVisible = 0, otherVisible = 0, anyOwn = 0;
    bool adopted = false, ended = false;
    ULONGLONG adoptedAt = 0, endedAt = 0;
    HWND child = nullptr;
    // Watch until the preview is in place (and a while after) or has ended.
    while (Now() - started < 30000) {
        Pump();
        ++polls;
        Sightings seen;
        seen.pid = pi.dwProcessId;
        EnumWindows(LookAtTopLevel, reinterpret_cast<LPARAM>(&seen));
        toplevelVisible += seen.previewVisible;
        otherVisible += seen.otherVisible;
        anyOwn += seen.anyOwn;
        if (!adopted) {
            child = FindWindowExW(pane, nullptr, nullptr, kPreviewTitle.text);
            RECT r = {};
            if (child && IsWindowVisible(child) && GetWindowRect(child, &r) &&
                EqualRect(&r, &paneRect)) {
                adopted = true;
                adoptedAt = Now();
            }
        }
        if (!ended && WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
            ended = true;
            endedAt = Now();
            break;
        }
        if (adopted && Now() - adoptedAt > 1000) {
            break;
        }
    }
    Say("adopted", adopted ? "1" : "0");
    Say("adopted_ms", adopted ? std::to_string(adoptedAt - started) : "-1");
    if (child) {
        RECT r = {};
        GetWindowRect(child, &r);
        char style[32];
        std::snprintf(style, sizeof style, "0x%08lX",
                      static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)));
        Say("child_rect", Rect(r));
        Say("child_style", style);
        Say("parent_ok", GetAncestor(child, GA_PARENT) == pane ? "1" : "0");
    }
    Say("polls", std::to_string(polls));
    Say("toplevel_visible", std::to_string(toplevelVisible));
    Say("other_visible", std::to_string(otherVisible));
    Say("own_windows", std::to_string(anyOwn));
    Say("ended_ms", ended ? std::to_string(endedAt - started) : "-1");
    if (ended) {
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        Say("exit_code", std::to_string(code));
    }

    if ((then == L"destroy" || then == L"close") && !ended) {
        const ULONGLONG at = Now();
        if (then == L"destroy") {
            DestroyWindow(pane);
        } else {
            PostMessageW(child, WM_CLOSE, 0, 0);
        }
        // Keep serving messages while waiting: the preview's window goes
        // with the pane.
        long gone_ms = -1, windowGone = -1;
        while (Now() - at < 10000) {
            Pump();
            if (windowGone < 0 && !IsWindow(child)) {
                windowGone = static_cast<long>(Now() - at);
            }
            if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) {
                gone_ms = static_cast<long>(Now() - at);
                break;
            }
        }
        Say("window_gone_ms", std::to_string(windowGone));
        Say("gone_ms", std::to_string(gone_ms));
    } else if (then == L"terminate" && !ended) {
        Say("terminated", TerminateProcess(pi.hProcess, 0) ? "1" : "0");
        WaitForSingleObject(pi.hProcess, 10000);
    }
    CloseHandle(pi.hProcess);
    Say("done", "1");
    if (then == L"stay") {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageW(&msg);
        }
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int width = 152, height = 112, i = 1;
    std::wstring then = L"stay";
    for (; i < argc && argv[i][0] == L'-'; ++i) {
        if (std::wcscmp(argv[i], L"--size") == 0 && i + 2 < argc) {
            width = _wtoi(argv[i + 1]);
            height = _wtoi(argv[i + 2]);
            i += 2;
        } else if (std::wcscmp(argv[i], L"--then") == 0 && i + 1 < argc) {
            then = argv[++i];
        }
    }
    const std::wstring verb = i < argc ? argv[i] : L"";
    if (!(verb == L"host" || (verb == L"start" && i + 2 < argc))) {
        std::fprintf(stderr,
                     "usage: preview_pane [--size W H] [--then destroy|close|terminate|stay] "
                     "start SCR ARGS | host\n");
        return 2;
    }

    Register(kFrameClass, RGB(128, 128, 128));
    Register(kPaneClass, RGB(255, 0, 255));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND frame =
        CreateWindowExW(0, kFrameClass, L"Orvanel preview panel", WS_POPUP | WS_VISIBLE, 40, 40,
                        width + 40, height + 40, nullptr, nullptr, instance, nullptr);
    HWND pane = CreateWindowExW(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                                width, height, frame, nullptr, instance, nullptr);
    if (!frame || !pane) {
        return 1;
    }
    UpdateWindow(frame);
    RECT r;
    GetWindowRect(pane, &r);
    Say("pane", Decimal(pane));
    Say("pane_rect", Rect(r));
    orvanel::WindowDc screen(nullptr);
    Say("dpi", std::to_string(GetDeviceCaps(screen.get(), LOGPIXELSX)));

    if (verb == L"start") {
        return Start(pane, argv[i + 1], argv[i + 2], then);
    }
    ShowPreview("/p " + Decimal(pane));
    Say("done", "1");
    forms::Run();
    return 0;
}
