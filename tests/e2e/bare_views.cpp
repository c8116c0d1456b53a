// bare_views.exe SECONDS: the yardstick for the renderer's start and frame
// rate. The same work with nothing around it: the primary's mode set to its own
// size, one full-screen GL window over every monitor, one copy of the whole
// screen, a mipmapped texture per monitor from its part of the copy, and then,
// as fast as the buffer swap allows, one flat textured quad in each monitor's
// viewport with one swap a frame. Prints
//   first_frame_ms N     process creation to the return of the first swap
//   frames N seconds S   frames drawn in about SECONDS from the first one
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Destroying the window posts WM_QUIT, which the frame loop's PeekMessageA picks up to stop
// drawing early.
LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// EnumDisplayMonitors hands over the vector through data; each monitor's rectangle, in
// virtual-screen coordinates, is appended, and TRUE keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT area, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*area);
    return TRUE;
}

// A FILETIME joined into one 64-bit count of 100-nanosecond ticks.
std::uint64_t Ticks(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Both times are FILETIMEs, so their difference in ticks divided by 10000 gives milliseconds:
// 25,000,000 ticks is 2500 ms.
double MillisecondsSinceProcessStart() {
    FILETIME creation, exit, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<double>(Ticks(now) - Ticks(creation)) / 10000.0;
}

} // namespace

int main(int argc, char** argv) {
    // Without an argument it runs about three seconds; a non-numeric argument gives 0, which stops
    // the loop after the first frame.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    // DPI awareness makes the metrics and monitor rectangles physical pixels, matching what BitBlt
    // copies.
    SetProcessDPIAware();
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    // The virtual screen's origin is negative when a monitor lies left of or above the primary;
    // later offsets subtract left and top.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);

    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    // The primary's current size at 32 bits per pixel, set with CDS_FULLSCREEN.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = GetSystemMetrics(SM_CXSCREEN);
    mode.dmPelsHeight = GetSystemMetrics(SM_CYSCREEN);
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);

    WNDCLASSA wc = {};
    // CS_OWNDC keeps the DC from GetDC the same for the window's life, so the pixel format and GL
    // context stay bound to it.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BareViews";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(WS_EX_APPWINDOW, "BareViews", "bare views", WS_POPUP, left, top,
                                  width, height, nullptr, nullptr, wc.hInstance, nullptr);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    HGLRC context = wglCreateContext(dc);
    wglMakeCurrent(dc, context);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    ShowWindow(window, SW_SHOWNORMAL);

    // The whole screen at once, then a texture per monitor from its part.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes a top-down DIB: row 0 is the top of the virtual screen.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    HDC screen = GetDC(nullptr);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GdiFlush makes sure the BitBlt has finished writing the DIB's bits before they are read.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    std::vector<GLuint> textures(monitors.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& m = monitors[i];
        const int w = m.right - m.left, h = m.bottom - m.top;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            // Texture row y takes the monitor's screen row h - 1 - y, since GL's row 0 is the
            // bottom: for top 0 and h 1080, texture row 0 comes from screen row 1079.
            const std::uint32_t* row = source +
                                       static_cast<std::size_t>(m.top - top + h - 1 - y) * width +
                                       (m.left - left);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                // The DIB's 0x00RRGGBB words have red and blue swapped into 0xAABBGGRR, bytes R,
                // G, B, A in memory, with alpha forced opaque: 0x00112233 becomes 0xFF332211.
                pixels[static_cast<std::size_t>(y) * w + x] =
                    ((p & 0xFF) << 16) | ((p >> 16) & 0xFF) | (p & 0xFF00) | 0xFF000000u;
            }
        }
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // gluBuild2DMipmaps scales sizes that are not powers of two before building the levels.
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);

    LARGE_INTEGER frequency, start = {}, now = {};
    QueryPerformanceFrequency(&frequency);
    long frames = 0;
    MSG msg;
    for (;;) {
        // Pending messages are handled first; a frame is drawn only when the queue is empty.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                break;
            }
            DispatchMessageA(&msg);
            continue;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const RECT& m = monitors[i];
            const int w = m.right - m.left, h = m.bottom - m.top;
            const double aspect = static_cast<double>(w) / h;
            // GL viewports start at the window's bottom-left, so the monitor's top edge is
            // flipped: on a 1080-high virtual screen a monitor at top 0 with h 1080 gets y 0.
            glViewport(m.left - left, height - (m.top - top) - h, w, h);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(45.0, aspect, 0.01, 100.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef(0.0f, 0.0f, -18.1f);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            // At z -18.1 with a 45 degree field the visible half-height is about 7.5, so the quad
            // covers 1.334/aspect of each dimension: three quarters of a 16:9 monitor, all of a
            // 4:3 one.
            const float x = 10.0f, y = static_cast<float>(10.0 / aspect);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0), glVertex2f(-x, -y);
            glTexCoord2f(1, 0), glVertex2f(x, -y);
            glTexCoord2f(1, 1), glVertex2f(x, y);
            glTexCoord2f(0, 1), glVertex2f(-x, y);
            glEnd();
        }
        SwapBuffers(dc);
        QueryPerformanceCounter(&now);
        // The first swap fixes the start of the timed run and prints the time since process
        // creation.
        if (frames++ == 0) {
            start = now;
            std::printf("first_frame_ms %.1f\n", MillisecondsSinceProcessStart());
        }
        if (double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart) >= seconds) {
            break;
        }
    }
    // The count includes the first frame, while the elapsed time runs from its swap.
    const double elapsed = double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    std::printf("frames %ld seconds %.3f\n", frames, elapsed);
    std::fflush(stdout);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    return 0;
}
