// dialog_probe.exe: looks at the settings dialog from inside Wine, where the X
// side sees neither child windows nor their states.
//
//   dialog_probe tree TITLE    the window, then every window inside it
//   dialog_probe owned TITLE   the top-level windows the window owns (the
//                              file dialog, a message box)
//   dialog_probe items TITLE   the list entries of each combo box inside the
//                              window: their count, then the entries between
//                              "|" characters
//   dialog_probe focus TITLE   the window inside the window that has the
//                              keyboard focus (exit code 4 when none has)
//   dialog_probe hold PATH     holds the file open without sharing it, as
//                              another program may, until killed
//   dialog_probe post TITLE CLASS PART
//                              posts the forms' default-action message for
//                              PART (a number, taken as the message's wParam)
//                              to every window of CLASS ("*": of any class) in
//                              the window, the window itself included, as any
//                              program may; writes how many it posted to
//   dialog_probe hide TITLE X Y
//                              hides the window inside the window (a child of
//                              it) at the screen point X,Y, as any program may
//   dialog_probe name TITLE TEXT
//                              writes TEXT into the file-name field of the
//                              open-file dialog the window owns, as typed;
//                              exit code 0 when the field holds it, 4 when
//                              there is no such dialog or field
//
// One line a window, tab-separated: class, control id, enabled, visible,
// screen rectangle (left,top,right,bottom), text. "tree" starts with the
// window's own line, then "client=X,Y" (its client area's screen origin) and
// "dpi=N". Output is UTF-8; the exit code is 0 when the window was found, 3
// when not.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "accessible_win32.h"
#include "utf8_win32.h"

namespace {

void PrintWindow(HWND window) {
    wchar_t cls[256] = L"";
    GetClassNameW(window, cls, 256);
    // Asked of the window itself: GetWindowText of another program's window
    // gives only its caption, never an edit field's text.
    wchar_t text[1024] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &copied);
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%s\t%d\t%d\t%d\t%ld,%ld,%ld,%ld\t%s\n", Utf8(cls).c_str(), GetDlgCtrlID(window),
                IsWindowEnabled(window) ? 1 : 0, IsWindowVisible(window) ? 1 : 0, r.left, r.top,
                r.right, r.bottom, Utf8(text).c_str());
}

BOOL CALLBACK PrintItems(HWND child, LPARAM) {
    wchar_t cls[256] = L"";
    GetClassNameW(child, cls, 256);
    if (std::wstring(cls) != L"ComboBox") {
        return TRUE;
    }
    const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
    std::printf("%ld\t|", static_cast<long>(count));
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t item[256] = L"";
        if (SendMessageW(child, CB_GETLBTEXTLEN, i, 0) < 255) {
            SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        }
        std::printf("%s|", Utf8(item).c_str());
    }
    std::printf("\n");
    return TRUE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    PrintWindow(child);
    return TRUE;
}

struct Post {
    std::wstring cls;
    WPARAM part;
    int posted;
};

BOOL CALLBACK PostTo(HWND window, LPARAM param) {
    auto* post = reinterpret_cast<Post*>(param);
    wchar_t cls[256] = L"";
    GetClassNameW(window, cls, 256);
    if ((post->cls == L"*" || post->cls == cls) &&
        PostMessageW(window, forms::kDefaultActionMessage, post->part, 0)) {
        ++post->posted;
    }
    return TRUE;
}

struct Owned {
    HWND owner;
    HWND fileDialog;
};

BOOL CALLBACK PrintOwned(HWND window, LPARAM param) {
    if (GetWindow(window, GW_OWNER) == reinterpret_cast<Owned*>(param)->owner) {
        PrintWindow(window);
    }
    return TRUE;
}

BOOL CALLBACK FindFileDialog(HWND window, LPARAM param) {
    auto* owned = reinterpret_cast<Owned*>(param);
    wchar_t cls[64] = L"";
    GetClassNameW(window, cls, 64);
    if (GetWindow(window, GW_OWNER) == owned->owner && std::wstring(cls) == L"#32770" &&
        IsWindowVisible(window)) {
        owned->fileDialog = window;
        return FALSE;
    }
    return TRUE;
}

// The file-name field: the explorer-style dialog's combo box (cmb13), or the
// older dialog's edit field (edt1). Filled by WM_SETTEXT, which the system
// carries across processes; no keyboard mapping stands in between, so
// characters outside the keyboard's layout arrive whole.
int WriteFileName(HWND owner, const wchar_t* text) {
    Owned owned{owner, nullptr};
    EnumWindows(FindFileDialog, reinterpret_cast<LPARAM>(&owned));
    if (!owned.fileDialog) {
        return 4;
    }
    constexpr int kCmb13 = 0x47C;
    constexpr int kEdt1 = 0x480;
    HWND field = GetDlgItem(owned.fileDialog, kCmb13);
    if (!field) {
        field = GetDlgItem(owned.fileDialog, kEdt1);
    }
    if (!field) {
        return 4;
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &result);
    wchar_t back[1024] = L"";
    SendMessageTimeoutW(field, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(back), SMTO_ABORTIFHUNG,
                        5000, &result);
    std::printf("%s\n", Utf8(back).c_str());
    return std::wstring(back) == text ? 0 : 4;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: dialog_probe tree|owned|items|focus TITLE | name TITLE TEXT | post TITLE CLASS "
            "PART | hide TITLE X Y | hold PATH\n");
        return 2;
    }
    const std::wstring verb = argv[1];
    if (verb == L"hold") {
        HANDLE file = CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 1;
        }
        std::printf("holding\n");
        std::fflush(stdout);
        Sleep(INFINITE);
        return 0;
    }
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window) {
        std::printf("not found\n");
        return 3;
    }
    if (verb == L"tree") {
        PrintWindow(window);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        HDC screen = GetDC(nullptr);
        std::printf("client=%ld,%ld\ndpi=%d\n", origin.x, origin.y,
                    GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
        EnumChildWindows(window, PrintChild, 0);
    } else if (verb == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ||
            !info.hwndFocus || !IsChild(window, info.hwndFocus)) {
            std::printf("none\n");
            std::fflush(stdout);
            return 4;
        }
        PrintWindow(info.hwndFocus);
    } else if (verb == L"items") {
        EnumChildWindows(window, PrintItems, 0);
    } else if (verb == L"owned") {
        Owned owned{window, nullptr};
        EnumWindows(PrintOwned, reinterpret_cast<LPARAM>(&owned));
    } else if (verb == L"post" && argc >= 5) {
        // Negative numbers wrap, as a program passing an int would have them.
        Post post{argv[3], static_cast<WPARAM>(_wcstoi64(argv[4], nullptr, 0)), 0};
        PostTo(window, reinterpret_cast<LPARAM>(&post));
        EnumChildWindows(window, PostTo, reinterpret_cast<LPARAM>(&post));
        std::printf("%d\n", post.posted);
    } else if (verb == L"hide" && argc >= 5) {
        POINT p{_wtoi(argv[3]), _wtoi(argv[4])};
        ScreenToClient(window, &p);
        HWND child = ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE);
        if (!child || child == window) {
            return 4;
        }
        ShowWindow(child, SW_HIDE);
        PrintWindow(child);
    } else if (verb == L"name" && argc >= 4) {
        const int code = WriteFileName(window, argv[3]);
        std::fflush(stdout);
        return code;
    } else {
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
