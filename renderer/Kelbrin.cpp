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
// A burst: passes in a row, enough to fill the deepest queue of frames a
// display keeps (two or three), then the last few, timed.
constexpr int kBurstPasses = 8;
constexpr int kMeasuredPasses = 4;
// A burst goes on until the period of its last passes is within 1/kSettled of
// that of the passes before, or is this long.
constexpr int kSettled = 10;
// While the picture moves, a burst every so often; and one at once when a
// shown frame takes this many periods, but not more often than that.
constexpr std::chrono::seconds kBurstInterval{2};
constexpr int kFarFromThePeriod = 4;
constexpr std::chrono::milliseconds kLeastBetweenBursts{500};
// A period no shorter than this, so that the plan's arithmetic stays sound.
constexpr std::chrono::nanoseconds kShortestPeriod{50000};
// Two readings of the clocks this close together tell how coarse the tick
// count is; no tick count is coarser than Windows' default 15.6 ms.
constexpr std::chrono::milliseconds kCloseReadings{2};
constexpr std::uint32_t kLongestGrain = 15;
// A pass this late, or less, counts as on time.
constexpr std::chrono::microseconds kOnTime{500};
// A pass due at once.
constexpr std::chrono::microseconds kAtOnce{0};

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
    // its time has come.
    while (!Done) {
        switch (platform_.NextMessage(NextPassDue())) {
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

std::chrono::microseconds Renderer::DueOf(std::int64_t pass) const {
    return planStart_ + std::chrono::duration_cast<std::chrono::microseconds>(period_ * pass);
}

std::int64_t Renderer::FirstPassFrom(std::chrono::microseconds t) const {
    if (t <= planStart_) {
        return 0;
    }
    const std::chrono::nanoseconds after = t - planStart_;
    return (after + period_ - std::chrono::nanoseconds{1}) / period_;
}

std::chrono::microseconds Renderer::TimeOfTick(std::uint32_t tick) const {
    // Unsigned, so the tick count may wrap.
    const auto ahead = static_cast<std::int32_t>(tick - tickBase_.tickCount);
    return tickBase_.fine + std::chrono::milliseconds(ahead);
}

void Renderer::LearnTickCount(const Clock& now) {
    if (!lastReading_) {
        tickBase_ = now;
    } else {
        // The tick count goes with the fine clock, in steps of its own (a
        // millisecond, or Windows' 15.6): the reading that lags the fine
        // clock least came soonest after a step.
        const std::chrono::microseconds lag =
            (now.fine - tickBase_.fine) - std::chrono::milliseconds(static_cast<std::int32_t>(
                                              now.tickCount - tickBase_.tickCount));
        if (lag < std::chrono::microseconds::zero()) {
            tickBase_ = now;
        }
        // A tick count that moved further than the fine clock did between two
        // readings close together moves in steps of at least the difference;
        // one seen to move by less does not (Wine's moves by 1 ms at times,
        // and by a dozen at others).
        const std::uint32_t moved = now.tickCount - lastReading_->tickCount;
        const std::chrono::microseconds elapsed = now.fine - lastReading_->fine;
        if (moved > 0 && moved < tickGrain_) {
            tickGrain_ = 0;
        } else if (elapsed < kCloseReadings && std::chrono::milliseconds(moved) > elapsed) {
            const auto grain = static_cast<std::uint32_t>(
                (std::chrono::milliseconds(moved) - elapsed).count() / 1000);
            tickGrain_ = std::max(tickGrain_, std::min(grain, kLongestGrain));
        }
        // A coarse tick count moves at a steady interval: the least seen
        // between two moves in a row, each seen closely, right after the
        // reading before or where it was expected. A pass that wakes a little
        // after a move reads what one right at it would.
        const bool expected = lastMove_ && moveInterval_ != std::chrono::microseconds::zero() &&
                              now.fine - (lastMove_->fine + moveInterval_) < kCloseReadings;
        if (moved > 0 && tickGrain_ > 1 && (elapsed < kCloseReadings || expected)) {
            if (lastMove_ && now.tickCount - lastMove_->tickCount <= tickGrain_ + 1) {
                const std::chrono::microseconds apart = now.fine - lastMove_->fine;
                if (moveInterval_ == std::chrono::microseconds::zero() || apart < moveInterval_) {
                    moveInterval_ = apart;
                }
            }
            lastMove_ = now;
        }
    }
    lastReading_ = now;
}

std::uint32_t Renderer::TickCountAt(std::chrono::microseconds due, const Clock& now) const {
    // On time; or woken a period late or more, after a stall, which a loop
    // drawing every frame would have met too.
    const std::chrono::microseconds late = now.fine - due;
    if (!lastReading_ || late <= kOnTime || (lastEnd_ <= due && late >= period_)) {
        return now.tickCount;
    }
    // Late behind a frame that took longer than one in a run, or woken late:
    // what the tick count read when the pass was due, between what the last
    // pass read and what it reads now.
    const std::uint32_t before = lastReading_->tickCount;
    const std::uint32_t after = now.tickCount;
    const std::chrono::microseconds sinceBase = due - tickBase_.fine;
    auto ms = sinceBase.count() / 1000;
    if (sinceBase.count() < 0 && sinceBase.count() % 1000 != 0) {
        --ms; // rounded down, before the base too
    }
    std::uint32_t onTime = tickBase_.tickCount + static_cast<std::uint32_t>(ms);
    if (static_cast<std::int32_t>(onTime - before) < 0) {
        onTime = before;
    }
    if (static_cast<std::int32_t>(onTime - after) > 0) {
        onTime = after;
    }
    // A tick count that moved further than the fine clock did took a step of
    // its own in between, from the one reading to the other.
    const auto elapsedMs = (now.fine - lastReading_->fine).count() / 1000;
    if (static_cast<std::int64_t>(after - before) > elapsedMs + 1 && onTime != after) {
        return before;
    }
    return onTime;
}

std::chrono::microseconds Renderer::NextPassDue() {
    if (burstPass_ >= 0) {
        return kAtOnce; // the loop as it is: a pass right after the last
    }
    if (period_ == std::chrono::nanoseconds::zero()) {
        // No plan yet: the first frame, and the first pass when the
        // animation starts.
        return repaint_ || scene.Animating ? kAtOnce : kNoPass;
    }
    plannedPass_ = nextPass_;
    if (repaint_ || burstWanted_) {
        return DueOf(plannedPass_);
    }
    if (!scene.Animating) {
        return kNoPass;
    }
    const std::uint32_t grain = tickGrain_ != 0 ? tickGrain_ : 1;
    if (!scene.StepArmed) {
        // This pass arms the next step with the tick count it reads. When
        // the tick count cannot move before the pass is due, it reads the
        // same now, and the loop need not wake for it.
        const std::chrono::microseconds due = DueOf(plannedPass_);
        if (lastReading_ && TimeOfTick(lastReading_->tickCount + grain) > due) {
            return kAtOnce;
        }
        return due;
    }
    // Armed: the passes before the tick count can reach the step's time
    // change nothing, and the loop sleeps through them.
    if (lastReading_ && static_cast<std::int32_t>(scene.StepDue - lastReading_->tickCount) > 0) {
        std::chrono::microseconds soonest =
            std::max(TimeOfTick(scene.StepDue), TimeOfTick(lastReading_->tickCount + grain));
        if (tickGrain_ > 1 && lastMove_ && lastMove_->tickCount == lastReading_->tickCount &&
            moveInterval_ != std::chrono::microseconds::zero()) {
            soonest = std::max(soonest, lastMove_->fine + moveInterval_);
        }
        plannedPass_ = std::max(plannedPass_, FirstPassFrom(soonest));
    }
    return DueOf(plannedPass_);
}

void Renderer::RenderFrame() {
    const Clock now = platform_.Now();
    if (period_ == std::chrono::nanoseconds::zero() && scene.Animating) {
        // Steps begin; until the picture first moves, what the first frame
        // took will do as the period: the steps move nothing yet, and a burst
        // now would cost the still picture more than all its rest.
        period_ = std::max<std::chrono::nanoseconds>(lastCost_, kShortestPeriod);
        planStart_ = now.fine;
        plannedPass_ = nextPass_ = 0;
    }
    if (burstPass_ < 0 && burstWanted_) {
        burstPass_ = 0;
        burstWanted_ = false;
        burstAt_ = now.fine;
        burstDue_ = measured_ ? DueOf(plannedPass_) : now.fine;
    }
    // When this pass was due: a burst's passes follow each other a period
    // apart, as the loop's do (the first burst's as they come); a pass of
    // the plan at its place.
    std::chrono::microseconds due = now.fine;
    if (burstPass_ >= 0) {
        if (measured_) {
            due = burstDue_ +
                  std::chrono::duration_cast<std::chrono::microseconds>(period_ * burstPass_);
        }
    } else if (period_ != std::chrono::nanoseconds::zero()) {
        due = DueOf(plannedPass_);
    }
    StepScene(scene, TickCountAt(due, now));
    LearnTickCount(now);
    // One step, however many views show it.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const View& view = views_[i];
        drawings_[i] = DrawView(scene, view.viewport, view.aspect, view.texture);
    }

    const bool changed = drawings_ != shown_;
    lastEnd_ = now.fine;
    if (burstPass_ >= 0 || repaint_ || changed) {
        const std::chrono::microseconds cost =
            platform_.DrawFrame(drawings_.data(), drawings_.size(), clientHeight_);
        lastEnd_ = now.fine + cost;
        lastCost_ = cost;
        shown_ = drawings_;
        repaint_ = false;
        if (burstPass_ < 0 && period_ != std::chrono::nanoseconds::zero()) {
            // The picture moves: measure at once, and again now and then. A
            // frame far slower than the period says the machine or the
            // display changed.
            if ((changed && (!measured_ || now.fine - burstAt_ >= kBurstInterval)) ||
                (measured_ && cost > period_ * kFarFromThePeriod &&
                 now.fine - burstAt_ >= kLeastBetweenBursts)) {
                burstWanted_ = true;
            }
        }
    }
    // Otherwise nothing is drawn or swapped, and the next pass keeps to the
    // plan: the passes read the tick counts that a loop drawing every frame
    // would read, and the steps keep its pace.
    if (burstPass_ >= 0) {
        if (burstPass_ == 0) {
            burstEnds_[0] = now.fine;
        }
        burstEnds_[++burstPass_] = lastEnd_;
        // The last passes' period, once it has settled: a queue of frames
        // fills by what a frame takes less than a retrace, and while it
        // fills the passes come quicker than they will.
        const int n = burstPass_;
        if (n >= kBurstPasses) {
            const std::chrono::microseconds last = burstEnds_[n] - burstEnds_[n - kMeasuredPasses];
            const std::chrono::microseconds before =
                burstEnds_[n - kMeasuredPasses] - burstEnds_[n - 2 * kMeasuredPasses];
            const bool settled =
                (before - last) * kSettled <= last && (last - before) * kSettled <= last;
            if (n == kLongestBurst || settled) {
                EndBurst(last / kMeasuredPasses);
            }
        }
    } else if (period_ != std::chrono::nanoseconds::zero()) {
        nextPass_ = plannedPass_ + 1;
    }
}

void Renderer::EndBurst(std::chrono::nanoseconds period) {
    const int passes = burstPass_;
    burstPass_ = -1;
    measured_ = true;
    period_ = std::max(period, kShortestPeriod);
    // The plan goes on from the burst's end, or from where the loop would
    // have ended it when its first frames came slow after a rest: the passes
    // behind then run at once, each with the tick count it would have read
    // on time.
    planStart_ = std::min(
        lastEnd_,
        burstDue_ + std::chrono::duration_cast<std::chrono::microseconds>(period_ * passes));
    nextPass_ = 0;
}

} // namespace Kelbrin
