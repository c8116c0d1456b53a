// dialog_reader.exe: reads a window and everything in it as a screen reader
// does, from a process of its own, through Active Accessibility.
//
//   dialog_reader tree TITLE       every object of the window and of each
//                                  window inside it, and each object's parts
//   dialog_reader events TITLE MS  the focus events of the window's process for
//                                  MS milliseconds, once "listening" is written
//   dialog_reader do TITLE NAME    the default action of the object or part
//                                  named NAME
//
// One line an object or part (a part's line starts with a blank):
// role, name, value, states (words between blanks), default action,
// tab-separated; "events" writes "focus" and the object's role and name. Output
// is UTF-8; the exit code is 0 when the window (and for "do" the name) was
// found, 3 when not.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "accessible_read_win32.h"
#include "com_win32.h"
#include "utf8_win32.h"

namespace {

struct Text {
    BSTR b = nullptr;
    ~Text() { SysFreeString(b); }
    std::string Utf8Text() const { return b ? Utf8(b) : std::string(); }
};

const char* RoleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_DIALOG:
        return "dialog";
    case ROLE_SYSTEM_GROUPING:
        return "grouping";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "push button";
    case ROLE_SYSTEM_RADIOBUTTON:
        return "radio button";
    case ROLE_SYSTEM_COMBOBOX:
        return "combo box";
    case ROLE_SYSTEM_LINK:
        return "link";
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_TEXT:
        return "text";
    case ROLE_SYSTEM_LIST:
        return "list";
    case ROLE_SYSTEM_WINDOW:
        return "window";
    }
    return "other";
}

std::string States(long state) {
    const struct {
        long flag;
        const char* word;
    } words[] = {{STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
                 {STATE_SYSTEM_FOCUSED, "focused"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
                 {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_LINKED, "linked"}};
    std::string out;
    for (const auto& w : words) {
        if (state & w.flag) {
            out += out.empty() ? "" : " ";
            out += w.word;
        }
    }
    return out;
}

std::string Name(IAccessible* object, long part) {
    return Utf8(AccessibleName(object, part).c_str());
}

std::string RoleOf(IAccessible* object, long part) {
    const long role = AccessibleNumber(&IAccessible::get_accRole, object, part);
    return role >= 0 ? RoleName(role) : "other";
}

void PrintPart(IAccessible* object, long part) {
    Text value, action;
    object->get_accValue(AccessiblePart(part), &value.b);
    object->get_accDefaultAction(AccessiblePart(part), &action.b);
    const long state = AccessibleNumber(&IAccessible::get_accState, object, part);
    std::printf("%s%s\t%s\t%s\t%s\t%s\n", part == CHILDID_SELF ? "" : " ",
                RoleOf(object, part).c_str(), Name(object, part).c_str(), value.Utf8Text().c_str(),
                state >= 0 ? States(state).c_str() : "", action.Utf8Text().c_str());
}

// The client objects of the window and of every window inside it.
BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> Windows(HWND top) {
    std::vector<HWND> all{top};
    EnumChildWindows(top, AddWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

int Tree(HWND top) {
    for (HWND window : Windows(top)) {
        forms::ComRef<IAccessible> object;
        HRESULT hr = AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                object.PutVoid());
        if (FAILED(hr)) {
            std::fprintf(stderr, "window %p: %08lx\n", (void*)window, (unsigned long)hr);
            continue;
        }
        PrintPart(object.get(), CHILDID_SELF);
        long parts = 0;
        object->get_accChildCount(&parts);
        for (long part = 1; part <= parts; ++part) {
            // Parts that are objects of their own are windows, listed apart.
            forms::ComRef<IDispatch> own;
            if (object->get_accChild(AccessiblePart(part), own.Put()) == S_FALSE) {
                PrintPart(object.get(), part);
            }
        }
    }
    return 0;
}

int Do(HWND top, const std::string& wanted) {
    for (HWND window : Windows(top)) {
        forms::ComRef<IAccessible> object;
        if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              object.PutVoid()))) {
            continue;
        }
        long parts = 0;
        object->get_accChildCount(&parts);
        for (long part = 0; part <= parts; ++part) {
            if (Name(object.get(), part) == wanted) {
                const HRESULT hr = object->accDoDefaultAction(AccessiblePart(part));
                std::printf("%08lx\n", static_cast<unsigned long>(hr));
                return SUCCEEDED(hr) ? 0 : 1;
            }
        }
    }
    return 3;
}

void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    forms::ComRef<IAccessible> accessible;
    VARIANT part;
    VariantInit(&part);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, accessible.Put(), &part)) ||
        part.vt != VT_I4) {
        std::printf("focus\t?\t?\n");
    } else {
        std::printf("focus\t%s\t%s\n", RoleOf(accessible.get(), part.lVal).c_str(),
                    Name(accessible.get(), part.lVal).c_str());
    }
    std::fflush(stdout);
}

int Events(HWND top, DWORD ms) {
    DWORD process = 0;
    GetWindowThreadProcessId(top, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocus,
                                         process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + ms;
    for (DWORD now = GetTickCount(); static_cast<LONG>(end - now) > 0; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
    }
    UnhookWinEvent(hook);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_reader tree TITLE | events TITLE MS | do TITLE NAME\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring verb = argv[1];
    HWND top = FindWindowW(nullptr, argv[2]);
    int code = 2;
    if (!top) {
        std::printf("not found\n");
        code = 3;
    } else if (verb == L"tree") {
        code = Tree(top);
    } else if (verb == L"events" && argc >= 4) {
        code = Events(top, static_cast<DWORD>(_wtoi(argv[3])));
    } else if (verb == L"do" && argc >= 4) {
        code = Do(top, Utf8(argv[3]));
    }
    std::fflush(stdout);
    CoUninitialize();
    return code;
}
