#include "Kelbrin.h"

#include <algorithm>
#include <new>
#include <utility>

#include "Wallpaper.h"

namespace Kelbrin {

namespace {

constexpr std::int32_t kColorBits = 32;
constexpr std::uintptr_t kTimerId = 1;
constexpr std::uint32_t kTimerPeriod = 1000; // ms
constexpr std::int64_t kMouseThreshold = 30; // pixels, on both axes
// The shortest time a pass is given: a quicker frame would turn the waits
// between passes into a spin.
constexpr std::chrono::microseconds kShortestPass{500};
// How often a frame is rehearsed, at most.
constexpr std::chrono::seconds kRehearsalInterval{1};

std::int64_t Distance(std::int32_t position, std::uint16_t start) {
    // 32-bit signed difference from the zero-extended 16-bit start.
    const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) -
                                             static_cast<std::uint32_t>(start));
    return d < 0 ? -static_cast<std::int64_t>(d) : d;
}

} // namespace

int RendererMain(RendererPlatform& platform) {
    try {
        Renderer renderer(platform);
        renderer.RunRenderer();
    } catch (...) {
        // Resources ran out during set-up: end quietly like any other run.
    }
    return 0;
}

void Renderer::RunRenderer() {
    screen_ = platform_.ReadScreen();
    const std::int32_t width = screen_.primary.Width();
    const std::int32_t height = screen_.primary.Height();
    AspectRatio = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    // Before the mode changes and any window shows: a compositing desktop
    // copies every visible window, and a mode change may blank the screen.
    TakeDesktopCopy();
    if (!CreateRenderWindow(width, height, true, kColorBits)) {
        return;
    }
    platform_.CursorPosition(CursorPos);
    MouseStartX = static_cast<std::uint16_t>(CursorPos.x);
    MouseStartY = static_cast<std::uint16_t>(CursorPos.y);

    // Messages always go before frames; a pass runs only when none waits and
    // its time has come: at once after a frame was drawn, and a frame's time
    // later after a pass that drew nothing.
    passDue_ = platform_.Now().fine;
    while (!Done) {
        switch (platform_.NextMessage(passDue_)) {
        case MessageStep::Quit:
            Done = true;
            break;
        case MessageStep::Dispatched:
            break;
        case MessageStep::NoneWaiting:
            RenderFrame();
            break;
        }
    }
}

bool Renderer::CreateRenderWindow(std::int32_t width, std::int32_t height, bool fullScreen,
                                  std::int32_t colorBits) {
    // Refused before anything has changed: nothing to undo.
    if (!platform_.RegisterWindowClass(*this)) {
        return false;
    }
    // Only a mode refused outright falls back to a window; a change that
    // failed otherwise keeps the run full screen.
    if (fullScreen &&
        platform_.ChangeDisplayMode(width, height, colorBits) == ModeChange::Refused) {
        fullScreen = false;
    }
    platform_.ShowCursor(false);

    // The mode is the primary's alone; the other monitors keep theirs, and the
    // full-screen window covers them too. The fallback window is the primary's.
    fullScreen_ = fullScreen;
    windowArea_ = fullScreen ? FullScreenArea() : Rect{0, 0, width, height};
    if (!platform_.OpenWindow(fullScreen ? WindowMode::FullScreen : WindowMode::Windowed,
                              windowArea_) ||
        !platform_.CreateGlContext(colorBits)) {
        // A window already made is left to the end of the process.
        RestoreDisplay(fullScreen);
        return false;
    }

    platform_.StartTimer(kTimerId, kTimerPeriod);
    platform_.ShowAndFocus();
    // In the windowed fallback this is the whole screen, larger than the client
    // area, until the window's size changes.
    ResizeView(windowArea_.Width(), windowArea_.Height());
    // The textures, from the copy taken before anything changed.
    SetUpScene();
    return true;
}

void Renderer::RestoreDisplay(bool fullScreen) {
    if (fullScreen) {
        platform_.RestoreDisplayMode();
        platform_.ShowCursor(true);
    }
}

bool Renderer::WindowProc(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEventKind::Size:
        ResizeView(event.width, event.height);
        return true;
    case WindowEventKind::Timer:
        if (event.timer == kTimerId) {
            OnTimerTick(scene);
            // Not every system says when a monitor comes or goes (Wine does
            // not): look once a second too.
            ScreenLayout screen = platform_.ReadScreen();
            if (screen != screen_) {
                OnDisplayChange(std::move(screen));
            }
        }
        return true;
    case WindowEventKind::KeyDown:
    case WindowEventKind::LeftButtonDown:
        Done = true;
        return true;
    case WindowEventKind::MouseMove:
        // Right after start and after each speed change the mouse is not read.
        if (scene.TimerTicks != 0) {
            MouseRule();
        }
        return true;
    case WindowEventKind::Destroyed:
        // The system's close key or the fallback window's close box took the
        // window away: never run on without it.
        Done = true;
        return false;
    case WindowEventKind::Repaint:
        // Part of the window was uncovered, or the like: the screen lost
        // the picture there.
        repaint_ = true;
        return true;
    case WindowEventKind::DisplayChange:
        // A monitor came, went or moved: cover the monitors there are now.
        OnDisplayChange(platform_.ReadScreen());
        break;
    case WindowEventKind::Other:
        break;
    }
    return false;
}

Rect Renderer::FullScreenArea() const {
    return screen_.monitors.size() > 1 ? screen_.virtualScreen : screen_.primary;
}

void Renderer::OnDisplayChange(ScreenLayout screen) {
    screen_ = std::move(screen);
    if (fullScreen_) {
        const Rect area = FullScreenArea();
        if (area != windowArea_) {
            windowArea_ = area;
            // The window's new size comes back as a size event.
            platform_.PlaceWindow(area);
        }
    }
    LayOutViews();
}

void Renderer::MouseRule() {
    // Where the cursor is now, not where the message says it was.
    platform_.CursorPosition(CursorPos);
    if (Distance(CursorPos.x, MouseStartX) > kMouseThreshold &&
        Distance(CursorPos.y, MouseStartY) > kMouseThreshold) {
        Done = true;
    }
}

void Renderer::ResizeView(std::int32_t width, std::int32_t height) {
    if (height == 0) {
        height = 1;
    }
    clientWidth_ = width;
    clientHeight_ = height;
    LayOutViews();
}

void Renderer::LayOutViews() {
    views_.clear();
    if (!Spanning()) {
        // The whole client area in the primary screen's proportion, whatever
        // the client area's own is, with the primary's picture; where the
        // window spanned several monitors and one is left, with that one's.
        const std::uint32_t own = screen_.monitors.size() == 1 ? TextureOf(screen_.monitors[0]) : 0;
        const std::uint32_t texture = own != 0 ? own : TextureId;
        views_.push_back(View{{0, 0, clientWidth_, clientHeight_}, AspectRatio, texture});
    } else {
        for (const Monitor& monitor : screen_.monitors) {
            const std::uint32_t texture = TextureOf(monitor);
            if (texture == 0) {
                continue; // came after the picture was taken: it stays black
            }
            const Rect& m = monitor.area;
            const Viewport viewport{m.left - windowArea_.left, m.top - windowArea_.top, m.Width(),
                                    m.Height()};
            const float aspect =
                monitor.primary ? AspectRatio
                                : static_cast<float>(static_cast<double>(m.Width()) / m.Height());
            views_.push_back(View{viewport, aspect, texture});
        }
    }
    drawings_.resize(views_.size());
    // The window may have grown over parts that nothing has drawn yet.
    repaint_ = true;
}

std::uint32_t Renderer::TextureOf(const Monitor& monitor) const {
    for (const Picture& picture : pictures_) {
        if (picture.monitor == monitor.name) {
            return picture.texture;
        }
    }
    return 0;
}

void Renderer::SetUpScene() {
    // The scene's fixed GL state came with the context.
    CaptureDesktop();
}

void Renderer::TakeDesktopCopy() {
    copyTaken_ = true;
    desktopCopy_.reset();
    copyShows_.clear();
    wallpapers_.clear();
    // Another desktop (the secure one a screensaver may be started on) shows
    // none of the user's windows, by design: nothing there is worth a copy.
    if (platform_.DesktopName() == kUsersDesktop) {
        // Every monitor at once, so that none shows another moment; in the
        // windowed fallback the primary's part of it serves.
        copyArea_ = FullScreenArea();
        try {
            desktopCopy_ = platform_.CaptureScreen(copyArea_);
        } catch (const std::bad_alloc&) {
            // No room for the copy: the wallpaper instead.
            desktopCopy_.reset();
        }
    }
    // Which monitors show the copy is known now, before anything changes
    // the screen: a monitor whose part is one colour shows a blanked screen
    // or nothing of the desktop.
    std::vector<Monitor> monitors = screen_.monitors;
    if (monitors.empty()) {
        monitors.push_back(Monitor{screen_.primary, true, {}});
    }
    std::vector<Monitor> others;
    if (desktopCopy_) {
        desktopCopy_->ConvertTo32Bits();
    }
    for (const Monitor& monitor : monitors) {
        const Rect& m = monitor.area;
        const Rect& c = copyArea_;
        if (desktopCopy_ && m.left >= c.left && m.top >= c.top && m.right <= c.right &&
            m.bottom <= c.bottom &&
            !IsOneColour(ScreenBitmapPart(*desktopCopy_, m.left - c.left, m.top - c.top, m.Width(),
                                          m.Height()))) {
            copyShows_.push_back(monitor.area);
        } else {
            others.push_back(monitor);
        }
    }
    if (copyShows_.empty()) {
        desktopCopy_.reset(); // its room goes to the wallpaper
    }
    // Asked for now, the wallpaper may be made while the window is set up.
    for (const Monitor& monitor : others) {
        wallpapers_.push_back(PreparedWallpaper{monitor, platform_.Wallpaper(screen_, monitor)});
    }
}

void Renderer::CaptureDesktop() {
    if (!copyTaken_) {
        TakeDesktopCopy();
    }
    pictures_.clear();
    // The monitors that get a picture: every one where the window spans
    // them, else the primary's area alone.
    std::vector<Monitor> targets;
    if (Spanning()) {
        targets = screen_.monitors;
    } else {
        Monitor primary{screen_.primary, true, {}};
        for (const Monitor& monitor : screen_.monitors) {
            if (monitor.primary) {
                primary.name = monitor.name;
            }
        }
        targets.push_back(primary);
    }
    for (const Monitor& monitor : targets) {
        const std::uint32_t texture = PictureTexture(monitor);
        if (monitor.primary) {
            TextureId = texture;
        }
        if (Spanning() || !monitor.name.empty()) {
            pictures_.push_back(Picture{monitor.name, texture});
        }
    }
    // Taken once: nothing later reaches the textures.
    desktopCopy_.reset();
    copyShows_.clear();
    wallpapers_.clear();
    LayOutViews();
}

std::uint32_t Renderer::PictureTexture(const Monitor& monitor) {
    std::uint32_t texture = 0;
    const Rect& m = monitor.area;
    for (PreparedWallpaper& wallpaper : wallpapers_) {
        if (wallpaper.bitmap && wallpaper.monitor == monitor) {
            BitmapToTexture(*wallpaper.bitmap, texture, platform_);
            wallpaper.bitmap.reset();
            return texture;
        }
    }
    if (desktopCopy_ && std::find(copyShows_.begin(), copyShows_.end(), m) != copyShows_.end()) {
        ScreenBitmapPart part(*desktopCopy_, m.left - copyArea_.left, m.top - copyArea_.top,
                              m.Width(), m.Height());
        BitmapToTexture(part, texture, platform_);
        return texture;
    }
    // A monitor that came since the choice was made.
    const std::unique_ptr<ScreenBitmap> wallpaper = platform_.Wallpaper(screen_, monitor);
    if (wallpaper) {
        BitmapToTexture(*wallpaper, texture, platform_);
    }
    return texture;
}

std::uint32_t Renderer::TickCountOnTime(const Clock& now) {
    // The tick count goes with the fine clock less an offset, in steps of its
    // own (a millisecond, or Windows' 15.6): the least offset seen is the one
    // read right after a step. Unsigned, so the tick count may wrap.
    const auto fineMs = static_cast<std::uint32_t>(now.fine.count() / 1000);
    const std::uint32_t offset = fineMs - now.tickCount;
    if (!lastPass_ || static_cast<std::int32_t>(offset - tickOffset_) < 0) {
        tickOffset_ = offset;
    }
    // On time, give or take a wake-up's lateness; or so late, after a stall,
    // that the plan starts afresh.
    const std::chrono::microseconds late = now.fine - passDue_;
    if (!lastPass_ || late <= kShortestPass || late > frameCost_ || passDue_ < lastPass_->fine) {
        return now.tickCount;
    }
    // Late behind a frame that took longer than one in a run: what the tick
    // count read when the pass was due, between what the last pass read and
    // what it reads now.
    const std::uint32_t before = lastPass_->tickCount;
    const std::uint32_t after = now.tickCount;
    const auto dueMs = static_cast<std::uint32_t>(passDue_.count() / 1000);
    std::uint32_t onTime = dueMs - tickOffset_;
    if (static_cast<std::int32_t>(onTime - before) < 0) {
        onTime = before;
    }
    if (static_cast<std::int32_t>(onTime - after) > 0) {
        onTime = after;
    }
    // A tick count that moved further than the fine clock did took a step of
    // its own in between, from the one reading to the other.
    const auto elapsedMs = static_cast<std::uint32_t>((now.fine - lastPass_->fine).count() / 1000);
    if (after - before > elapsedMs + 1 && onTime != after) {
        return before;
    }
    return onTime;
}

void Renderer::RenderFrame() {
    const Clock now = platform_.Now();
    StepScene(scene, TickCountOnTime(now));
    lastPass_ = now;
    // One step, however many views show it.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const View& view = views_[i];
        drawings_[i] = DrawView(scene, view.viewport, view.aspect, view.texture);
    }

    const bool afterShownFrame = lastPassShown_;
    lastPassShown_ = false;
    if (repaint_ || drawings_ != shown_) {
        const std::chrono::microseconds cost = platform_.DrawFrame(
            drawings_.data(), drawings_.size(), clientHeight_, FrameKind::Shown);
        // It stands in for a frame in a run only until a rehearsal has told.
        if (!rehearsedAt_) {
            frameCost_ = std::max(cost, kShortestPass);
        }
        shown_ = drawings_;
        repaint_ = false;
        lastPassShown_ = true;
    } else if (afterShownFrame &&
               (!rehearsedAt_ || now.fine - *rehearsedAt_ >= kRehearsalInterval)) {
        // The frame would repeat the picture on screen, so nothing is shown;
        // drawn right after another, it tells what a frame in a run costs.
        frameCost_ = std::max(platform_.DrawFrame(drawings_.data(), drawings_.size(), clientHeight_,
                                                  FrameKind::Rehearsal),
                              kShortestPass);
        rehearsedAt_ = now.fine;
    }
    // Otherwise nothing is drawn or swapped. Either way the next pass comes
    // when a frame in a run would have ended: the passes read the tick counts
    // that a loop drawing every frame would read, and the steps keep its
    // pace. Planned from when this pass was due rather than from when it ran,
    // so that late wake-ups do not add up; a pass more than a frame late,
    // after a stall, plans afresh instead of hurrying to catch up.
    passDue_ = std::max(passDue_ + frameCost_, now.fine);
}

} // namespace Kelbrin
