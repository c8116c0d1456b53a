// The renderer over Win32, WGL, OpenGL 1.1 and GLU, and the program entry.
#include "Kelbrin_win32.h"

#include "Kelbrin.h"
#include "ScreenCopy_win32.h"
#include "Wallpaper_win32.h"
#include "names.h"

#include <GL/gl.h>

#include <float.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Kelbrin {

static_assert(sizeof(DEVMODEA) == 156, "the display-mode request is the 156-byte DEVMODEA");
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

namespace {

constexpr char kClassName[] = "OpenGL";
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW's headers lack.
constexpr DWORD kHighResolutionTimer = 0x00000002;

std::uint64_t Ticks(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::int64_t Counter() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(monitor, &info)) {
        reinterpret_cast<ScreenLayout*>(data)->monitors.push_back(Monitor{
            ToRect(info.rcMonitor), (info.dwFlags & MONITORINFOF_PRIMARY) != 0, info.szDevice});
    }
    return TRUE;
}

} // namespace

RunTiming::RunTiming() {
    const char* path = std::getenv("ORVANEL_RENDERER_TIMING");
    if (!path || !*path) {
        return;
    }
    path_ = path;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    frequency_ = static_cast<double>(frequency.QuadPart);
    start_ = Counter();
    // The counter starts here; the process was created a little earlier.
    FILETIME creation, exit, kernel, user, wallClock;
    if (::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
        ::GetSystemTimePreciseAsFileTime(&wallClock);
        beforeStartMs_ = static_cast<double>(Ticks(wallClock) - Ticks(creation)) / 10000.0;
    }
}

void RunTiming::CaptureStarted() {
    if (Enabled()) {
        lastMoment_ = Counter();
    }
}

void RunTiming::CaptureDone() {
    if (Enabled()) {
        const std::int64_t now = Counter();
        captureMs_ += Milliseconds(lastMoment_, now);
        lastMoment_ = now;
    }
}

// The set-up waited for the wallpaper from the last moment on; its making
// took `milliseconds` beside the set-up.
void RunTiming::WallpaperReady(double milliseconds) {
    if (Enabled()) {
        const std::int64_t now = Counter();
        wallpaperWaitMs_ += Milliseconds(lastMoment_, now);
        wallpaperMs_ += milliseconds;
        ++wallpapers_;
        lastMoment_ = now;
    }
}

// The copy is taken before the window; the conversion counts from here.
void RunTiming::TexturesStarted() {
    if (Enabled()) {
        lastMoment_ = Counter();
    }
}

// On several monitors each one's texture is converted and made in turn.
void RunTiming::UploadStarted() {
    if (Enabled()) {
        const std::int64_t now = Counter();
        conversionMs_ += Milliseconds(lastMoment_, now);
        lastMoment_ = now;
    }
}

void RunTiming::UploadDone() {
    if (Enabled()) {
        const std::int64_t now = Counter();
        uploadMs_ += Milliseconds(lastMoment_, now);
        lastMoment_ = now;
    }
}

void RunTiming::FrameShown(const ViewDrawing* views, std::size_t count, std::int64_t drawStart) {
    if (!Enabled()) {
        return;
    }
    const std::int64_t now = Counter();
    drawMs_ += Milliseconds(drawStart, now);
    if (++frames_ == 1) {
        firstFrame_ = now;
        Append("first_frame_ms %.1f\n", beforeStartMs_ + Milliseconds(start_, now));
        Append("capture_ms %.1f\nconversion_ms %.1f\nupload_ms %.1f\ncapture_upload_ms %.1f\n",
               captureMs_, conversionMs_, uploadMs_, captureMs_ + conversionMs_ + uploadMs_);
        Append("wallpaper_monitors %d\nwallpaper_ms %.1f\nwallpaper_wait_ms %.1f\n", wallpapers_,
               wallpaperMs_, wallpaperWaitMs_);
    }
    if (!std::equal(views, views + count, lastFrame_.begin(), lastFrame_.end())) {
        ++changes_;
        lastFrame_.assign(views, views + count);
    }
}

void RunTiming::TimerTick() {
    if (Enabled() && frames_ > 0) {
        Append("at %.3f frames %lu steps %lu draw_ms %.1f wakeups %lu\n",
               Milliseconds(firstFrame_, Counter()) / 1000.0, static_cast<unsigned long>(frames_),
               static_cast<unsigned long>(changes_), drawMs_, static_cast<unsigned long>(wakeups_));
    }
}

void RunTiming::Finished() {
    if (Enabled()) {
        const double seconds = frames_ ? Milliseconds(firstFrame_, Counter()) / 1000.0 : 0.0;
        Append("frames %lu seconds %.3f frame_ms %.3f\n", static_cast<unsigned long>(frames_),
               seconds, frames_ ? drawMs_ / static_cast<double>(frames_) : 0.0);
    }
}

double RunTiming::Milliseconds(std::int64_t from, std::int64_t to) const {
    return static_cast<double>(to - from) * 1000.0 / frequency_;
}

void RunTiming::Append(const char* format, ...) const {
    if (std::FILE* f = std::fopen(path_.c_str(), "a")) {
        va_list values;
        va_start(values, format);
        std::vfprintf(f, format, values);
        va_end(values);
        std::fclose(f);
    }
}

Win32Platform::Win32Platform() {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    counterFrequency_ = frequency.QuadPart;
    // High resolution where the system has it (Windows 10 1803 on), else an
    // ordinary timer: Wine's are fine anyway.
    waitTimer_.reset(
        ::CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS));
    if (!waitTimer_) {
        waitTimer_.reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    }
}

Win32Platform::~Win32Platform() {
    // Nothing may reach a platform, or a renderer, that has gone.
    if (window_) {
        ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    }
    timing_.Finished();
}

WindowEvent ToWindowEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEvent event;
    if (message == WM_SIZE) {
        event.kind = WindowEventKind::Size;
        event.width = LOWORD(lParam);
        event.height = HIWORD(lParam);
    } else if (message == WM_TIMER) {
        event.kind = WindowEventKind::Timer;
        event.timer = wParam;
    } else {
        // Keys that come as WM_SYSKEYDOWN (Alt, F10, keys with Alt held) are
        // not among them: they stay Other, for the system's own handling.
        static const struct {
            UINT message;
            WindowEventKind kind;
        } kinds[] = {{WM_KEYDOWN, WindowEventKind::KeyDown},
                     {WM_LBUTTONDOWN, WindowEventKind::LeftButtonDown},
                     {WM_MOUSEMOVE, WindowEventKind::MouseMove},
                     {WM_DISPLAYCHANGE, WindowEventKind::DisplayChange},
                     {WM_PAINT, WindowEventKind::Repaint},
                     {WM_DESTROY, WindowEventKind::Destroyed}};
        for (const auto& k : kinds) {
            if (k.message == message) {
                event.kind = k.kind;
            }
        }
    }
    return event;
}

ModeChange ToModeChange(LONG result) {
    switch (result) {
    case DISP_CHANGE_SUCCESSFUL:
        return ModeChange::Set;
    case DISP_CHANGE_FAILED:
        return ModeChange::Refused;
    default:
        return ModeChange::Failed;
    }
}

LRESULT CALLBACK Win32Platform::ClassProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    // Before WM_NCCREATE (WM_GETMINMAXINFO comes first) the window has none.
    auto* platform = reinterpret_cast<Win32Platform*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!platform) {
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    return platform->WindowProcedure(window, message, wParam, lParam);
}

LRESULT Win32Platform::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The loop draws the window, not this; validating what was asked for
        // keeps the system from asking again and again.
        const orvanel::PaintDc validated(window);
    }
    if (events_ && events_->OnWindowEvent(ToWindowEvent(message, wParam, lParam))) {
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

ScreenLayout Win32Platform::ReadScreen() {
    ScreenLayout screen;
    screen.primary = Rect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    screen.virtualScreen = Rect{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&screen));
    return screen;
}

bool Win32Platform::RegisterWindowClass(WindowEvents& events) {
    events_ = &events;
    WNDCLASSA windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = ClassProcedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_CROSS);
    // No background brush: the window never erases itself, so until the
    // first frame the screen still shows the desktop.
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassA(&windowClass) != 0;
}

ModeChange Win32Platform::ChangeDisplayMode(std::int32_t width, std::int32_t height,
                                            std::int32_t colorBits) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = static_cast<DWORD>(colorBits);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    // Some drivers move the pointer onto the primary while they set its mode,
    // the X servers under Wine among them when other monitors are there: it
    // goes back where the user left it, if that is still on a monitor.
    POINT before{};
    const bool known = ::GetCursorPos(&before) != FALSE;
    // Temporary: not written to the registry, and undone when the process ends.
    const LONG result = ::ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
    POINT after{};
    if (known && ::GetCursorPos(&after) && (after.x != before.x || after.y != before.y) &&
        ::MonitorFromPoint(before, MONITOR_DEFAULTTONULL)) {
        ::SetCursorPos(before.x, before.y);
    }
    return ToModeChange(result);
}

void Win32Platform::RestoreDisplayMode() {
    ::ChangeDisplaySettingsA(nullptr, 0);
}

void Win32Platform::ShowCursor(bool show) {
    ::ShowCursor(show ? TRUE : FALSE);
}

bool Win32Platform::OpenWindow(WindowMode mode, const Rect& area) {
    const bool fullScreen = mode == WindowMode::FullScreen;
    const DWORD style =
        (fullScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD exStyle = fullScreen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    // Hidden until shown, and the outer size is the area: no room is made
    // for the fallback window's frame.
    window_ = ::CreateWindowExA(exStyle, kClassName, orvanel::kRendererTitle, style, area.left,
                                area.top, area.Width(), area.Height(), nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), this);
    dc_ = window_ ? ::GetDC(window_) : nullptr;
    return dc_ != nullptr;
}

void Win32Platform::PlaceWindow(const Rect& area) {
    ::SetWindowPos(window_, nullptr, area.left, area.top, area.Width(), area.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32Platform::CreateGlContext(std::int32_t colorBits) {
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = static_cast<BYTE>(colorBits);
    request.cDepthBits = 16;
    const int format = ::ChoosePixelFormat(dc_, &request);
    if (format == 0 || !::SetPixelFormat(dc_, format, &request)) {
        return false;
    }
    context_ = ::wglCreateContext(dc_);
    if (!context_ || !::wglMakeCurrent(dc_, context_)) {
        return false;
    }

    ::glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ::glShadeModel(GL_SMOOTH);
    ::glClearDepth(1.0);
    ::glEnable(GL_DEPTH_TEST);
    ::glDepthFunc(GL_LESS);
    ::glEnable(GL_BLEND);
    // One minus the source colour, not the source alpha.
    ::glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    ::glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    ::glEnable(GL_TEXTURE_2D);
    return true;
}

void Win32Platform::StartTimer(std::uintptr_t id, std::uint32_t milliseconds) {
    ::SetTimer(window_, id, milliseconds, nullptr);
}

void Win32Platform::ShowAndFocus() {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
    ::SetFocus(window_);
    timing_.TexturesStarted();
}

std::string Win32Platform::DesktopName() {
    return ThreadDesktopName();
}

std::unique_ptr<ScreenBitmap> Win32Platform::CaptureScreen(const Rect& area) {
    timing_.CaptureStarted();
    std::unique_ptr<ScreenBitmap> copy =
        CopyScreen(area.Width(), area.Height(), area.left, area.top);
    timing_.CaptureDone();
    return copy;
}

std::unique_ptr<ScreenBitmap> Win32Platform::Wallpaper(const ScreenLayout& screen,
                                                       const Monitor& monitor) {
    // Made beside the window's set-up, one monitor after the other; the
    // texture waits for it.
    auto wallpaper = std::make_unique<PendingWallpaper>(
        screen, monitor, [this](double milliseconds) { timing_.WallpaperReady(milliseconds); },
        lastWallpaper_.get());
    lastWallpaper_ = wallpaper->Thread();
    return wallpaper;
}

std::uint32_t Win32Platform::CreateTexture(std::uint16_t width, std::uint16_t height,
                                           const std::uint8_t* pixels) {
    timing_.UploadStarted();
    const std::uint32_t name = Kelbrin::CreateTexture(width, height, pixels);
    timing_.UploadDone();
    return name;
}

std::chrono::microseconds Win32Platform::DrawFrame(const ViewDrawing* views, std::size_t count,
                                                   std::int32_t clientHeight) {
    const std::int64_t start = Counter();
    ::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t i = 0; i < count; ++i) {
        const ViewDrawing& view = views[i];
        // GL counts the viewport's rows from the bottom.
        const Viewport& v = view.viewport;
        ::glViewport(v.x, clientHeight - v.y - v.height, v.width, v.height);
        ::glMatrixMode(GL_PROJECTION);
        ::glLoadMatrixd(view.projection.data());
        ::glMatrixMode(GL_MODELVIEW);
        ::glLoadMatrixd(view.modelView.data());
        ::glBindTexture(GL_TEXTURE_2D, view.texture);
        // White, so that the texture shows with its own colours.
        ::glColor3f(1.0f, 1.0f, 1.0f);
        ::glBegin(GL_QUADS);
        for (const QuadCorner& corner : view.corners) {
            ::glTexCoord2f(corner.s, corner.t);
            ::glVertex2f(corner.x, corner.y);
        }
        ::glEnd();
    }
    // No glFinish: the swap takes the frame as a loop drawing every frame
    // would hand it over, and the graphics may go on with it meanwhile.
    ::SwapBuffers(dc_);
    timing_.FrameShown(views, count, start);
    return Microseconds(Counter() - start);
}

MessageStep Win32Platform::NextMessage(std::chrono::microseconds until) {
    MSG message;
    while (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        const std::chrono::microseconds left = until - FineClock();
        if (left <= std::chrono::microseconds::zero()) {
            return MessageStep::NoneWaiting;
        }
        WaitForMessage(until == kNoPass ? kNoPass : left);
        timing_.Woken();
    }
    if (message.message == WM_QUIT) {
        return MessageStep::Quit;
    }
    if (message.message == WM_TIMER) {
        timing_.TimerTick();
    }
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
    return MessageStep::Dispatched;
}

bool Win32Platform::CursorPosition(Point& position) {
    POINT p;
    if (!::GetCursorPos(&p)) {
        return false;
    }
    position = Point{p.x, p.y};
    return true;
}

void Win32Platform::WaitForMessage(std::chrono::microseconds left) {
    // MWMO_INPUTAVAILABLE also wakes for messages that were in the queue
    // before the last look at it, not only for those that came after.
    if (left == kNoPass) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return;
    }
    if (waitTimer_) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(left.count()) * 10; // from now, in 100 ns
        HANDLE timer = waitTimer_.get();
        if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            ::MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            return;
        }
    }
    const auto milliseconds = static_cast<DWORD>((left.count() + 999) / 1000);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

std::chrono::microseconds Win32Platform::FineClock() const {
    return Microseconds(Counter());
}

std::chrono::microseconds Win32Platform::Microseconds(std::int64_t counts) const {
    return std::chrono::microseconds(counts / counterFrequency_ * 1000000 +
                                     counts % counterFrequency_ * 1000000 / counterFrequency_);
}

Clock Win32Platform::Now() {
    Clock clock;
    clock.tickCount = ::GetTickCount();
    clock.fine = FineClock();
    return clock;
}

} // namespace Kelbrin

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Every floating-point exception stays masked for the whole run, before
    // anything of the renderer runs (x87 and SSE alike).
    _controlfp(_MCW_EM, _MCW_EM);
    _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK);

    Kelbrin::Win32Platform platform;
    return Kelbrin::RendererMain(platform);
}
