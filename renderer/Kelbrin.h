// Kelbrin: the renderer program behind Orvanel.dll. It switches to a 32-bit
// full-screen mode, shows the desktop picture taken at start-up as one
// textured quad that starts to tumble after a few seconds, and ends on the
// first key press, left click or large mouse movement. The picture is copied
// before anything of the renderer reaches the screen; where the copy holds
// nothing of the user's desktop (another desktop, no copy, one colour over a
// monitor), that monitor shows the user's wallpaper as Windows draws it.
//
// Everything here is plain C++ and makes every decision of the run: the order
// of the set-up and what a failure undoes, what each window event does, the
// mouse rule, messages before frames. The steps themselves are the platform's
// (Platform.h; Kelbrin_win32.cpp over Win32 and OpenGL).
//
// The loop draws only the frames that change the picture. A pass whose
// picture would repeat the one on screen draws nothing, and the loop waits
// out the time that frame would have taken before the next pass, so the
// animation keeps the pace of a loop that draws every frame while the
// machine rests. Messages still go first, and any message ends a wait.
//
// What that frame would have taken is what a frame costs in a run of frames,
// as every frame ran in a loop that drew them all. A frame after a rest
// costs more (caches and threads gone cold, a processor clocked down), so
// once a second, right after a shown frame, a pass that would repeat the
// picture rehearses it instead: draws it without showing it, and so learns
// the cost. The shown frames themselves still cost more, and the pass after
// one comes late: it takes the tick count it would have read on time, as
// near as the readings of the two clocks tell. Where swaps wait for the
// display's retrace, all this is an estimate still.
//
// On several monitors the full-screen window spans them all, and each monitor
// shows its own part of the desktop in a view of its own: its viewport, its
// proportion, its texture, all moved by the one scene. With one monitor, or in
// the windowed fallback, there is the one view of the whole client area.
//
// Units: sizes and places in physical pixels, tick counts in milliseconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform.h"
#include "Scene.h"

namespace Kelbrin {

class Renderer final : public WindowEvents {
  public:
    explicit Renderer(RendererPlatform& platform) : platform_(platform) {}
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The program's whole run: the set-up, then the loop until Done. Returns
    // at once when the set-up fails.
    void RunRenderer();

    // Everything from the window class to the first view and the scene's
    // set-up; true when the window and its GL context are ready. A refused
    // mode falls back to a window; any later failure undoes the mode.
    bool CreateRenderWindow(std::int32_t width, std::int32_t height, bool fullScreen,
                            std::int32_t colorBits);
    // After a failed set-up: the display mode back and the cursor shown, if
    // the mode was changed; nothing at all otherwise.
    void RestoreDisplay(bool fullScreen);

    // What each window event does; false leaves it to the default processing.
    bool WindowProc(const WindowEvent& event);

    // The views over a client area of width x height.
    void ResizeView(std::int32_t width, std::int32_t height);
    // The copy of the screen, taken before anything of the renderer changes
    // the screen and kept until the textures are made (none on a desktop that
    // is not the user's), and the wallpaper asked for every monitor whose
    // part of it shows nothing of the desktop.
    void TakeDesktopCopy();
    // The desktop picture into the scene's textures, one a monitor: the copy,
    // or the user's wallpaper where the copy holds nothing of the desktop.
    void SetUpScene();
    void CaptureDesktop();
    // One pass of the loop: an animation step when due, then one frame of
    // every view, if the picture differs from the one on screen or the system
    // asked for it again.
    void RenderFrame();

    // State, zero or false at start.
    bool Done = false;             // ends the loop
    float AspectRatio = 0.0f;      // the primary screen's width over its height
    std::uint16_t MouseStartX = 0; // the cursor's place after set-up, low 16 bits
    std::uint16_t MouseStartY = 0;
    Point CursorPos;             // the cursor's place as last read
    std::uint32_t TextureId = 0; // the primary monitor's desktop picture, once taken
    Scene scene;

  private:
    // A monitor's desktop picture, known by the monitor's name.
    struct Picture {
        std::string monitor;
        std::uint32_t texture = 0;
    };
    struct View {
        Viewport viewport;
        float aspect = 0.0f;
        std::uint32_t texture = 0;
    };

    bool OnWindowEvent(const WindowEvent& event) override { return WindowProc(event); }
    void MouseRule();
    // The window spans several monitors, each with a view of its own.
    bool Spanning() const { return fullScreen_ && screen_.monitors.size() > 1; }
    // Where the full-screen window belongs: over every monitor.
    Rect FullScreenArea() const;
    void OnDisplayChange(ScreenLayout screen);
    void LayOutViews();
    std::uint32_t TextureOf(const Monitor& monitor) const;
    // The texture of one monitor's picture: its part of the copy when that
    // shows anything, else the wallpaper.
    std::uint32_t PictureTexture(const Monitor& monitor);

    RendererPlatform& platform_;
    ScreenLayout screen_; // the monitors as last read
    bool fullScreen_ = false;
    Rect windowArea_;
    std::int32_t clientWidth_ = 0;
    std::int32_t clientHeight_ = 0;
    std::vector<Picture> pictures_;
    // A monitor's wallpaper, asked for before the window is set up.
    struct PreparedWallpaper {
        Monitor monitor;
        std::unique_ptr<ScreenBitmap> bitmap;
    };
    bool copyTaken_ = false;
    std::unique_ptr<ScreenBitmap> desktopCopy_; // until the textures are made
    Rect copyArea_;                             // what it shows of the virtual screen
    std::vector<Rect> copyShows_;               // the monitors whose part of it shows
    std::vector<PreparedWallpaper> wallpapers_; // until the textures are made
    std::vector<View> views_;
    std::vector<ViewDrawing> drawings_; // as many as views, so that a frame allocates nothing
    std::vector<ViewDrawing> shown_;    // what the screen shows now
    bool repaint_ = true;               // the screen needs the picture, whatever it shows
    // The pacing, on the fine clock.
    std::chrono::microseconds passDue_{};                  // when the next pass runs
    std::chrono::microseconds frameCost_{};                // what a frame in a run of frames costs
    std::optional<std::chrono::microseconds> rehearsedAt_; // the last rehearsal
    bool lastPassShown_ = false;                           // the last pass showed a frame
    std::optional<Clock> lastPass_;                        // the clocks as the last pass read them
    std::uint32_t tickOffset_ = 0; // the fine clock's ms less the tick count, the least seen

    // The tick count a pass reads: the one it would have read on time.
    std::uint32_t TickCountOnTime(const Clock& now);
};

// The process's run over `platform`; its exit code, always 0, whether the
// renderer ran or its set-up failed.
int RendererMain(RendererPlatform& platform);

} // namespace Kelbrin
