// The renderer's platform over Win32, WGL, OpenGL 1.1 and GLU.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform.h"
#include "handles_win32.h"

namespace Kelbrin {

// Optional figures for benchmarks: when the environment variable
// ORVANEL_RENDERER_TIMING names a file, the renderer appends to it
//   first_frame_ms N      process creation to the return of the first swap
//   capture_ms N          the screen copy,
//   conversion_ms N       the pixels turned into the textures' own,
//   upload_ms N           the textures made from them,
//   capture_upload_ms N   and the three together
//   wallpaper_monitors N  the monitors that show the wallpaper rather than
//                         the copy of the screen (0: the copy everywhere)
//   wallpaper_ms N        the wallpaper found, decoded and drawn for them (on
//                         a thread beside the window's set-up)
//   wallpaper_wait_ms N   how long the textures waited for it
//   at S frames F steps K draw_ms D wakeups W
//                         at every timer tick, S seconds after the first frame:
//                         the frames shown so far, how many of them showed a
//                         picture other than the one before (once the quad
//                         tumbles, the animation's steps), the ms they took,
//                         and the waits of the loop so far, each ended by a
//                         message or by its time
//   frames N seconds S frame_ms D
//                         on exit: frames drawn, seconds from the first one,
//                         and what one took on average
// Without the variable nothing is measured or written and nothing else changes.
class RunTiming {
  public:
    RunTiming();
    void CaptureStarted();
    void CaptureDone();
    void WallpaperReady(double milliseconds);
    // The window is up: what follows makes the textures.
    void TexturesStarted();
    void UploadStarted();
    void UploadDone();
    void FrameShown(const ViewDrawing* views, std::size_t count, std::int64_t drawStart);
    void Woken() { ++wakeups_; }
    void TimerTick();
    void Finished();

  private:
    bool Enabled() const { return !path_.empty(); }
    double Milliseconds(std::int64_t from, std::int64_t to) const;
    void Append(const char* format, ...) const;

    std::string path_;
    double frequency_ = 1.0;
    std::int64_t start_ = 0;
    double beforeStartMs_ = 0.0;
    std::int64_t lastMoment_ = 0; // the end of the last step of the capture and upload
    double captureMs_ = 0.0, conversionMs_ = 0.0, uploadMs_ = 0.0, wallpaperMs_ = 0.0,
           wallpaperWaitMs_ = 0.0;
    int wallpapers_ = 0; // monitors that show the wallpaper
    std::int64_t firstFrame_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t changes_ = 0;
    std::uint64_t wakeups_ = 0;
    double drawMs_ = 0.0;
    std::vector<ViewDrawing> lastFrame_;
};

class Win32Platform final : public RendererPlatform {
  public:
    Win32Platform();
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;
    // Writes the timing's last line. The window, its device context and the GL
    // context are left to the end of the process, as the system takes them
    // back then: destroying a full-screen window first only delays the end,
    // which the host is waiting for (under Wine by up to two seconds).
    ~Win32Platform() override;

    ScreenLayout ReadScreen() override;
    bool RegisterWindowClass(WindowEvents& events) override;
    ModeChange ChangeDisplayMode(std::int32_t width, std::int32_t height,
                                 std::int32_t colorBits) override;
    void RestoreDisplayMode() override;
    void ShowCursor(bool show) override;
    bool OpenWindow(WindowMode mode, const Rect& area) override;
    void PlaceWindow(const Rect& area) override;
    bool CreateGlContext(std::int32_t colorBits) override;
    void StartTimer(std::uintptr_t id, std::uint32_t milliseconds) override;
    void ShowAndFocus() override;
    std::string DesktopName() override;
    std::unique_ptr<ScreenBitmap> CaptureScreen(const Rect& area) override;
    std::unique_ptr<ScreenBitmap> Wallpaper(const ScreenLayout& screen,
                                            const Monitor& monitor) override;
    std::uint32_t CreateTexture(std::uint16_t width, std::uint16_t height,
                                const std::uint8_t* pixels) override;
    std::chrono::microseconds DrawFrame(const ViewDrawing* views, std::size_t count,
                                        std::int32_t clientHeight) override;
    MessageStep NextMessage(std::chrono::microseconds until) override;
    bool CursorPosition(Point& position) override;
    Clock Now() override;

  private:
    std::chrono::microseconds FineClock() const;
    std::chrono::microseconds Microseconds(std::int64_t counts) const;
    void WaitForMessage(std::chrono::microseconds left);

    // The class's window procedure: finds the platform whose window it is,
    // kept in the window's user data from its creation on.
    static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WindowEvents* events_ = nullptr; // where the window's events go

    HWND window_ = nullptr;
    HDC dc_ = nullptr; // the window's own (the class has CS_OWNDC)
    HGLRC context_ = nullptr;
    std::int64_t counterFrequency_ = 1; // of the performance counter, per second
    // Ends the waits between passes to the fraction of a millisecond, where a
    // plain time limit would be rounded to the system's 15.6 ms tick.
    orvanel::KernelHandle waitTimer_;
    RunTiming timing_;
    // The thread of the wallpaper asked for last: the next one is made after it.
    orvanel::KernelHandle lastWallpaper_;
};

// A window message as the renderer tells events apart.
WindowEvent ToWindowEvent(UINT message, WPARAM wParam, LPARAM lParam);

// ChangeDisplaySettings' result in the renderer's words.
ModeChange ToModeChange(LONG result);

} // namespace Kelbrin
