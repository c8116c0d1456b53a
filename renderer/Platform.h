// What the renderer asks of its window system and GL: one operation per step a
// user could see or that can fail, never one per system call. The renderer
// (Kelbrin.cpp) keeps every decision; Kelbrin_win32.cpp does the steps over
// Win32, WGL, OpenGL 1.1 and GLU, and owns every struct and constant of theirs.
// The unit tests answer the same operations with a fake.
//
// Sizes and places are in physical pixels of the screen.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kelbrin_V103.h"
#include "Scene.h"

namespace Kelbrin {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Monitor {
    Rect area;
    bool primary = false;
    std::string name; // the system's name for the monitor, the same for as long as it stays
    bool operator==(const Monitor& o) const {
        return area == o.area && primary == o.primary && name == o.name;
    }
};

struct ScreenLayout {
    Rect primary;       // from (0, 0): the primary monitor
    Rect virtualScreen; // every monitor's area together; the primary's alone on one monitor
    std::vector<Monitor> monitors;
    bool operator==(const ScreenLayout& o) const {
        return primary == o.primary && virtualScreen == o.virtualScreen && monitors == o.monitors;
    }
    bool operator!=(const ScreenLayout& o) const { return !(*this == o); }
};

// What happened to the window, as the renderer tells messages apart.
enum class WindowEventKind {
    Other,          // everything the renderer leaves to the default processing
    Size,           // the client area's new size
    Timer,          // a timer of the window went off
    KeyDown,        // an ordinary key (not a system key)
    LeftButtonDown, // the left mouse button
    MouseMove,
    DisplayChange, // the monitors or their modes changed
    Repaint,       // the system asks for the picture again, as when the window was uncovered
    Destroyed,     // the window is going away
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Other;
    std::uintptr_t timer = 0; // Timer: which one
    std::int32_t width = 0;   // Size: the client area, 0 to 65535 each
    std::int32_t height = 0;
};

// The window's events, delivered as they come, also from inside a call such
// as showing the window. True when handled; false asks for the system's
// default processing.
class WindowEvents {
  public:
    virtual bool OnWindowEvent(const WindowEvent& event) = 0;

  protected:
    ~WindowEvents() = default;
};

enum class WindowMode { FullScreen, Windowed };

// What became of a request for a display mode.
enum class ModeChange {
    Set,     // the mode is set
    Refused, // the system will not have that mode: the run falls back to a window
    Failed,  // it failed otherwise: the run carries on full screen regardless
};

enum class MessageStep {
    NoneWaiting, // the queue is empty and the time has come: time for a pass of the loop
    Dispatched,  // a message was taken and handed to the window
    Quit,        // the thread was asked to end
};

// The two clocks, read together. The tick count paces the animation, as
// coarse as the system keeps it (every 15.6 ms on Windows unless something
// asks for more); the fine clock times the frames and plans the waits.
// A time on the fine clock that never comes: wait for messages alone.
constexpr std::chrono::microseconds kNoPass = std::chrono::microseconds::max();

struct Clock {
    std::uint32_t tickCount = 0;      // milliseconds since the system started, wrapping at 2^32
    std::chrono::microseconds fine{}; // from an arbitrary start, never going back
};

class RendererPlatform : public TextureUploader {
  public:
    // The primary monitor and every other, as they are now.
    virtual ScreenLayout ReadScreen() = 0;

    // The window class of the renderer, whose window's events go to `events`.
    virtual bool RegisterWindowClass(WindowEvents& events) = 0;

    // A temporary full-screen mode for the primary monitor.
    virtual ModeChange ChangeDisplayMode(std::int32_t width, std::int32_t height,
                                         std::int32_t colorBits) = 0;
    // Back to the mode the system has on record.
    virtual void RestoreDisplayMode() = 0;

    // Hides or shows the mouse cursor (a count, as the system keeps it).
    virtual void ShowCursor(bool show) = 0;

    // The renderer's window, hidden, covering `area` (its outer size), and its
    // device context.
    virtual bool OpenWindow(WindowMode mode, const Rect& area) = 0;
    // Moves and sizes the window over `area`.
    virtual void PlaceWindow(const Rect& area) = 0;
    // A double-buffered RGBA context with a 16-bit depth buffer on the window,
    // made current, with the scene's fixed state: black clearing, depth test,
    // blending of one minus the source colour, texturing.
    virtual bool CreateGlContext(std::int32_t colorBits) = 0;
    // A timer of the window that goes off every `milliseconds`.
    virtual void StartTimer(std::uintptr_t id, std::uint32_t milliseconds) = 0;
    // The window shown, in front, with the keyboard focus.
    virtual void ShowAndFocus() = 0;

    // The name of the desktop the renderer's thread runs on; empty when the
    // system does not tell.
    virtual std::string DesktopName() = 0;
    // A copy of `area` of the screen as the user sees it, 1:1; null when the
    // system has no picture to give. Running out of memory throws.
    virtual std::unique_ptr<ScreenBitmap> CaptureScreen(const Rect& area) = 0;
    // The user's wallpaper as the system draws it on `monitor` of `screen`, at
    // the monitor's size, on the desktop's background colour; that colour
    // alone where there is no wallpaper or it cannot be read. It may still be
    // in the making when this returns: its rows are there once
    // ConvertTo32Bits has returned. Never null; running out of memory throws.
    virtual std::unique_ptr<ScreenBitmap> Wallpaper(const ScreenLayout& screen,
                                                    const Monitor& monitor) = 0;

    // One frame: the window cleared to black, each view drawn, and the frame
    // swapped onto the screen, as the display takes it (a swap may wait for
    // the display's retrace, or for room in its queue). The views' places
    // count down from the top of a client area `clientHeight` pixels high;
    // where that differs from the window's own, the two share their bottom
    // left corner. Returns, on the fine clock's scale, the time it took.
    virtual std::chrono::microseconds DrawFrame(const ViewDrawing* views, std::size_t count,
                                                std::int32_t clientHeight) = 0;

    // Takes the next message of the thread and dispatches it. When none waits,
    // waits for one until the fine clock reads `until` (for ever when `until`
    // is kNoPass), and not at all once that has passed; any message ends the
    // wait at once.
    virtual MessageStep NextMessage(std::chrono::microseconds until) = 0;

    virtual bool CursorPosition(Point& position) = 0;
    virtual Clock Now() = 0;
};

} // namespace Kelbrin
