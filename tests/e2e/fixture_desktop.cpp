// A stand-in for the Windows desktop: a borderless window over the whole
// screen, so that what the renderer captures is a Wine window of known
// content rather than whatever the X server holds outside Wine.
//
//   fixture_desktop.exe              4 x 3 solid cells on every monitor (the
//                                    same cells as fixture.py), the end-to-end
//                                    tests' desktop: the primary's in the first
//                                    order of colours, each other monitor's,
//                                    from left to right, turned on by one more
//   fixture_desktop.exe PICTURE.bmp  the picture stretched over the virtual
//                                    screen (all monitors); `make run` shows a
//                                    copy of the X screen this way
//
// It runs until it is killed. Exit code 2: the picture could not be loaded.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

namespace {

const COLORREF kColours[12] = {
    RGB(230, 40, 40),  RGB(40, 200, 60),   RGB(50, 80, 230),   RGB(240, 220, 40),
    RGB(230, 120, 30), RGB(40, 210, 210),  RGB(200, 60, 200),  RGB(250, 250, 250),
    RGB(130, 90, 40),  RGB(150, 150, 150), RGB(120, 200, 120), RGB(250, 160, 190),
};

// How far each monitor's colours are turned: 5 cells a step, so that every
// cell of one monitor differs from the same cell of every other.
constexpr int kTurn = 5;

// The picture given on the command line, or null for the cells.
HBITMAP g_picture = nullptr;

struct MonitorArea {
    RECT area;
    bool primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back(
            {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

// The primary first, then the others from left to right (then top down).
std::vector<MonitorArea> MonitorsInOrder() {
    std::vector<MonitorArea> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    std::stable_sort(
        monitors.begin(), monitors.end(), [](const MonitorArea& a, const MonitorArea& b) {
            if (a.primary != b.primary) {
                return a.primary;
            }
            return a.area.left != b.area.left ? a.area.left < b.area.left : a.area.top < b.area.top;
        });
    return monitors;
}

void PaintCells(HDC dc, const RECT& area, int variant) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            RECT cell = {area.left + col * width / 4, area.top + row * height / 3,
                         area.left + (col + 1) * width / 4, area.top + (row + 1) * height / 3};
            HBRUSH brush = CreateSolidBrush(kColours[(row * 4 + col + kTurn * variant) % 12]);
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
        }
    }
}

// Every monitor's cells, in the window's client coordinates.
void PaintMonitors(HWND window, HDC dc) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int variant = 0;
    for (const MonitorArea& monitor : MonitorsInOrder()) {
        RECT area = monitor.area;
        OffsetRect(&area, -origin.x, -origin.y);
        PaintCells(dc, area, variant++);
    }
}

void PaintPicture(HDC dc, int width, int height) {
    BITMAP info = {};
    GetObjectW(g_picture, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, g_picture);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

LRESULT CALLBACK FixtureProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        if (g_picture) {
            PaintPicture(dc, client.right, client.bottom);
        } else {
            PaintMonitors(window, dc);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Every monitor is covered: with cells of its own, or by its part of a
    // copy of the X screen, as the X screen holds them all.
    const RECT area = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc > 1) {
        g_picture = static_cast<HBITMAP>(LoadImageW(nullptr, argv[1], IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!g_picture) {
            LocalFree(argv);
            return 2;
        }
    }
    LocalFree(argv);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = FixtureProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"OrvanelFixtureDesktop";
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"Orvanel fixture desktop",
                        WS_POPUP | WS_VISIBLE, area.left, area.top, area.right - area.left,
                        area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (g_picture) {
        DeleteObject(g_picture);
    }
    return 0;
}
