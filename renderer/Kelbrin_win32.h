// The renderer's platform over Win32, WGL, OpenGL 1.1 and GLU.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Platform.h"

namespace Kelbrin {

// Optional figures for benchmarks: when the environment variable
// ORVANEL_RENDERER_TIMING names a file, the renderer appends to it
//   first_frame_ms N      process creation to the return of the first swap
//   capture_upload_ms N   screen copy, conversion and texture upload
//   frames N seconds S    on exit: frames drawn, and seconds from the first one
// Without the variable nothing is measured or written and nothing else changes.
class RunTiming {
  public:
    RunTiming();
    void CaptureStarted();
    void UploadDone();
    void FrameShown();
    void Finished();

  private:
    bool Enabled() const { return !path_.empty(); }
    double Milliseconds(std::int64_t from, std::int64_t to) const;
    void Append(const char* format, ...) const;

    std::string path_;
    double frequency_ = 1.0;
    std::int64_t start_ = 0;
    double beforeStartMs_ = 0.0;
    std::int64_t captureStart_ = 0;
    std::int64_t firstFrame_ = 0;
    std::uint64_t frames_ = 0;
};

class Win32Platform final : public RendererPlatform {
  public:
    Win32Platform() = default;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;
    // Writes the timing's last line. The window, its device context and the GL
    // context are left to the end of the process, as the system takes them
    // back then: destroying a full-screen window first only delays the end,
    // which the host is waiting for (under Wine by up to two seconds).
    ~Win32Platform() override;

    ScreenLayout ReadScreen() override;
    bool RegisterWindowClass(WindowEvents& events) override;
    std::int32_t ChangeDisplayMode(std::int32_t width, std::int32_t height,
                                   std::int32_t colorBits) override;
    void RestoreDisplayMode() override;
    void ShowCursor(bool show) override;
    bool OpenWindow(WindowMode mode, const Rect& area) override;
    void PlaceWindow(const Rect& area) override;
    bool CreateGlContext(std::int32_t colorBits) override;
    void StartTimer(std::uintptr_t id, std::uint32_t milliseconds) override;
    void ShowAndFocus() override;
    std::unique_ptr<ScreenBitmap> CaptureScreen(const Rect& area) override;
    std::uint32_t CreateTexture(std::uint16_t width, std::uint16_t height,
                                const std::uint8_t* pixels) override;
    void DrawFrame(const ViewDrawing* views, std::size_t count) override;
    MessageStep NextMessage() override;
    bool CursorPosition(Point& position) override;
    std::uint32_t TickCount() override;

  private:
    static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The class's window procedure hands every event to these.
    static WindowEvents* events_;

    HWND window_ = nullptr;
    HDC dc_ = nullptr; // the window's own (the class has CS_OWNDC)
    HGLRC context_ = nullptr;
    RunTiming timing_;
};

// A window message as the renderer tells events apart.
WindowEvent ToWindowEvent(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Kelbrin
