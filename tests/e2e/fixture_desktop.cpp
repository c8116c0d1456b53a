// A stand-in for the Windows desktop: a borderless window over the whole
// screen, so that what the renderer captures is a Wine window of known
// content rather than whatever the X server holds outside Wine.
//
//   fixture_desktop.exe              4 x 3 solid cells (the same cells as
//                                    fixture.py), the end-to-end tests' desktop
//   fixture_desktop.exe PICTURE.bmp  the picture stretched over the virtual
//                                    screen (all monitors); `make run` shows a
//                                    copy of the X screen this way
//
// It runs until it is killed. Exit code 2: the picture could not be loaded.
#include <windows.h>
#include <shellapi.h>

namespace {

const COLORREF kColours[12] = {
    RGB(230, 40, 40),  RGB(40, 200, 60),   RGB(50, 80, 230),   RGB(240, 220, 40),
    RGB(230, 120, 30), RGB(40, 210, 210),  RGB(200, 60, 200),  RGB(250, 250, 250),
    RGB(130, 90, 40),  RGB(150, 150, 150), RGB(120, 200, 120), RGB(250, 160, 190),
};

// The picture given on the command line, or null for the cells.
HBITMAP g_picture = nullptr;

void PaintCells(HDC dc, int width, int height) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            RECT cell = {col * width / 4, row * height / 3, (col + 1) * width / 4,
                         (row + 1) * height / 3};
            HBRUSH brush = CreateSolidBrush(kColours[row * 4 + col]);
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
        }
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
            PaintCells(dc, client.right, client.bottom);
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
    // The cells cover the primary screen, as the tests' screenshots expect; a
    // copy of the X screen covers every monitor, as the X screen does.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc > 1) {
        g_picture = static_cast<HBITMAP>(LoadImageW(nullptr, argv[1], IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!g_picture) {
            LocalFree(argv);
            return 2;
        }
        area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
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
