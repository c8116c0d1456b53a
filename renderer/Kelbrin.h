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
// The loop draws only the frames that change the picture, and wakes only
// for the passes that can change something: that can step the animation,
// arm its next step or repaint, and the bursts below. Yet every step comes
// at the tick count that a loop drawing every frame would give it, because
// the passes keep that loop's own times: they lie on a plan one period of
// that loop apart; the loop sleeps through the passes before the tick count
// can reach the step's time (it learns how the tick count goes against the
// fine clock: where it moves, and how coarsely); and a pass that runs late,
// behind a frame or woken late, takes the tick count it would have read on
// time. Messages still go first, and any message ends a wait.
//
// The period is measured, never estimated: from time to time the loop runs a
// short burst of itself, every pass drawn and swapped (a repeated picture
// too, which the screen shows unchanged), until the queue of frames the
// display keeps is full and the period of the last passes has settled (8 to
// 24 passes), and takes that period. It is the pace of the loop it imitates,
// whatever the display does with a swap (returns at once, waits for the
// retrace, or waits only when its queue is full) and whatever the graphics
// overlap from one frame to the next. A burst comes first when the picture
// first moves (until then the steps move nothing, and what the first frame
// took serves as the period), then every two seconds while the picture
// moves, and at once when a shown frame takes far longer than the period
// says. Its steps are the loop's own.
//
// On several monitors the full-screen window spans them all, and each monitor
// shows its own part of the desktop in a view of its own: its viewport, its
// proportion, its texture, all moved by the one scene. With one monitor, or in
// the windowed fallback, there is the one view of the whole client area.
//
// Units: sizes and places in physical pixels, tick counts in milliseconds.
#pragma once

#include <array>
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
    // every view, if the picture differs from the one on screen, the system
    // asked for it again or a burst is measuring the loop.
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
    // The pacing, on the fine clock. Passes are numbered on a plan that
    // starts at planStart_ and puts one every period_.
    std::chrono::nanoseconds period_{};     // of the loop drawing every frame; 0 until steps begin
    bool measured_ = false;                 // period_ comes from a burst, not the first frame
    std::chrono::microseconds lastCost_{};  // what the last frame drawn took
    std::chrono::microseconds planStart_{}; // when pass 0 of the plan is due
    std::int64_t nextPass_ = 0;             // the first pass of the plan not yet run
    std::int64_t plannedPass_ = 0;          // the pass the loop waits for
    int burstPass_ = -1;                    // the pass of a burst that runs next; -1 outside one
    std::chrono::microseconds burstDue_{};  // when the burst's first pass was due
    std::chrono::microseconds burstAt_{};   // when the last burst began
    // When the burst's first pass began, and when each of its passes ended.
    static constexpr int kLongestBurst = 24;
    std::array<std::chrono::microseconds, kLongestBurst + 1> burstEnds_{};
    bool burstWanted_ = false;            // the next pass begins a burst
    std::chrono::microseconds lastEnd_{}; // when the last pass's frame ended
    std::optional<Clock> lastReading_;    // the clocks as the last pass read them
    // What the tick count does against the fine clock: the reading taken
    // soonest after the tick count moved, and the least it moves by at a time.
    Clock tickBase_;
    std::uint32_t tickGrain_ = 0; // ms; 0 until it is seen to move in steps of more than 1
    // A coarse tick count's last move seen closely (the first reading after
    // it), and the least interval between two such moves in a row.
    std::optional<Clock> lastMove_;
    std::chrono::microseconds moveInterval_{};

    std::chrono::microseconds DueOf(std::int64_t pass) const;
    std::int64_t FirstPassFrom(std::chrono::microseconds t) const;
    // When the fine clock reads the moment the tick count reaches `tick`, at the soonest.
    std::chrono::microseconds TimeOfTick(std::uint32_t tick) const;
    void LearnTickCount(const Clock& now);
    // The tick count a pass due at `due` reads: the one it would have read on time.
    std::uint32_t TickCountAt(std::chrono::microseconds due, const Clock& now) const;
    // The burst is over: `period` plans the passes from here.
    void EndBurst(std::chrono::nanoseconds period);
    // When the next pass that can change something is due; plans it.
    std::chrono::microseconds NextPassDue();
};

// The process's run over `platform`; its exit code, always 0, whether the
// renderer ran or its set-up failed.
int RendererMain(RendererPlatform& platform);

} // namespace Kelbrin
