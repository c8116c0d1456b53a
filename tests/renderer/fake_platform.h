// A renderer platform that keeps what a user would see (the display mode, the
// cursor, the window, the frames on screen) and answers from settings the test
// chooses. Its clocks are the test's: they move only as frames take time and
// waits pass.
//
// Its message queue is one of two kinds. A script: each entry is an event for
// the window, "nothing waiting" (time for a pass, once the clock has moved on
// to it) or a quit; when the script is used up it delivers a quit, so no test
// can loop for ever. Or a timeline: events at moments of the fine clock, the
// window's timer going off every period, and the end of the run; waits last
// until their time or the next event, whichever comes first.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Kelbrin.h"

namespace kelbrin_test {

// A screen picture of 4-byte pixels, rows from the top.
class FakeBitmap final : public Kelbrin::ScreenBitmap {
  public:
    FakeBitmap(int width, int height)
        : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 4) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void ConvertTo32Bits() override { converted = true; }
    const std::uint8_t* ScanLine(int row) const override {
        return bytes_.data() + static_cast<std::size_t>(row) * width_ * 4;
    }
    void SetPixel(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t x4) {
        std::uint8_t* p = bytes_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = x4;
    }
    bool converted = false;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

inline Kelbrin::ScreenLayout OneMonitor(std::int32_t width, std::int32_t height) {
    Kelbrin::ScreenLayout screen;
    screen.primary = Kelbrin::Rect{0, 0, width, height};
    screen.virtualScreen = screen.primary;
    screen.monitors.push_back(Kelbrin::Monitor{screen.primary, true, "DISPLAY1"});
    return screen;
}

// Monitors as Windows reports them: the first is the primary, at (0, 0); the
// names are DISPLAY1, DISPLAY2, ... in this order.
inline Kelbrin::ScreenLayout Monitors(std::initializer_list<Kelbrin::Rect> areas) {
    Kelbrin::ScreenLayout screen;
    int number = 0;
    for (const Kelbrin::Rect& area : areas) {
        if (number == 0) {
            screen.primary = area;
            screen.virtualScreen = area;
        }
        Kelbrin::Rect& all = screen.virtualScreen;
        all = {std::min(all.left, area.left), std::min(all.top, area.top),
               std::max(all.right, area.right), std::max(all.bottom, area.bottom)};
        screen.monitors.push_back(
            Kelbrin::Monitor{area, number == 0, "DISPLAY" + std::to_string(number + 1)});
        ++number;
    }
    return screen;
}

// What a tick count going in steps of `tickStep` reads at `t` on the fine clock.
inline std::uint32_t TickCountAt(std::chrono::microseconds t, std::chrono::microseconds tickStep) {
    return static_cast<std::uint32_t>((t / tickStep * tickStep).count() / 1000);
}

// The proportion a view's projection was made for: its vertical scale over
// its horizontal one.
inline double AspectOf(const Kelbrin::ViewDrawing& view) {
    return view.projection[5] / view.projection[0];
}

inline Kelbrin::WindowEvent Event(Kelbrin::WindowEventKind kind) {
    Kelbrin::WindowEvent event;
    event.kind = kind;
    return event;
}

inline Kelbrin::WindowEvent TimerEvent(std::uintptr_t timer) {
    Kelbrin::WindowEvent event = Event(Kelbrin::WindowEventKind::Timer);
    event.timer = timer;
    return event;
}

inline Kelbrin::WindowEvent SizeEvent(std::int32_t width, std::int32_t height) {
    Kelbrin::WindowEvent event = Event(Kelbrin::WindowEventKind::Size);
    event.width = width;
    event.height = height;
    return event;
}

class FakePlatform final : public Kelbrin::RendererPlatform {
  public:
    static constexpr std::size_t kMaxViews = 16;

    // Answers.
    Kelbrin::ScreenLayout screen = OneMonitor(1024, 768);
    bool registerOk = true;
    Kelbrin::ModeChange modeChange = Kelbrin::ModeChange::Set;
    bool windowOk = true;
    bool contextOk = true;
    bool captureThrows = false;                      // resources exhausted while taking the picture
    bool captureFails = false;                       // the system gives no copy of the screen
    std::string desktopName = "Default";             // the desktop the renderer runs on
    std::uint32_t wallpaper = 0x3A6EA5;              // the wallpaper's one colour, as 0xRRGGBB
    std::optional<Kelbrin::WindowEvent> eventOnShow; // sent inside showing the window
    Kelbrin::Point cursor;
    // The fine clock, and the tick count read off it in steps of `tickStep`.
    std::chrono::microseconds now{};
    std::chrono::microseconds tickStep{1000};
    // What a frame costs when it starts at a moment; nothing when unset.
    std::function<std::chrono::microseconds(std::chrono::microseconds start)> frameCost;
    // Called whenever the renderer reads the clocks.
    std::function<void()> onClockRead;
    // The desktop's colour at a point of the virtual screen, as 0xRRGGBB;
    // unset, a pattern of many colours.
    std::function<std::uint32_t(std::int32_t x, std::int32_t y)> desktop;
    std::uint32_t nextTextureName = 42;

    // What the user would see, and what was asked for.
    bool classRegistered = false;
    int modeChanges = 0;  // requests for the full-screen mode
    int modeRestores = 0; // returns to the registry's mode
    int cursorCount = 0;  // the system's display count: the cursor shows when >= 0
    std::optional<Kelbrin::WindowMode> windowMode;
    Kelbrin::Rect windowArea;
    bool contextMade = false;
    std::uintptr_t timerId = 0;
    std::uint32_t timerPeriod = 0;
    bool shown = false;
    std::vector<Kelbrin::Rect> captures;
    std::vector<Kelbrin::Rect> wallpapers; // the monitors the wallpaper was drawn for
    std::uint32_t textureName = 0;         // the last texture made
    std::vector<std::uint8_t> uploaded;    // the last texture's pixels, bottom row first
    int uploadWidth = -1, uploadHeight = -1;
    struct Texture {
        std::uint32_t name;
        int width, height;
        std::uint32_t bottomLeft, topRight; // pixels as 0xAABBGGRR
    };
    std::vector<Texture> textures;
    std::vector<Kelbrin::Rect> placements; // where the window was moved
    int frames = 0;                        // frames shown
    int wakeups = 0; // waits that ended in a pass of the loop, no message come
    std::chrono::microseconds lastFrameAt{-1};               // when the last shown frame began
    Kelbrin::ViewDrawing firstView;                          // the first frame's first view
    std::array<Kelbrin::ViewDrawing, kMaxViews> lastFrame{}; // the views of the last frame
    std::size_t lastFrameViews = 0;
    // The client area's height the views lie in, as the first and last frame had it.
    std::int32_t firstFrameHeight = 0, lastFrameHeight = 0;
    int defaultProcessed = 0; // events the renderer left to the system
    // The moments a user could tell apart, in the order they came: "captured",
    // "mode" (the display mode requested), "shown" and "first frame".
    std::vector<std::string> moments;

    bool CursorShown() const { return cursorCount >= 0; }

    // The script.
    void QueueEvent(const Kelbrin::WindowEvent& event) {
        script.push_back(Step{kEvent, event, {}});
    }
    // The cursor moves to (x, y), and the window hears of it.
    void QueueMouseTo(std::int32_t x, std::int32_t y) {
        script.push_back(Step{kEvent, Event(Kelbrin::WindowEventKind::MouseMove), {{x, y}}});
    }
    void QueueNothing() { script.push_back(Step{kNothing, {}, {}}); }
    void QueueQuit() { script.push_back(Step{kQuit, {}, {}}); }
    // The timeline: an event at a moment of the fine clock, with the cursor
    // moved first when one is given.
    void QueueAt(std::chrono::microseconds when, const Kelbrin::WindowEvent& event,
                 std::optional<Kelbrin::Point> to = std::nullopt) {
        timeline.push_back(Timed{when, Step{kEvent, event, to}});
        SortTimeline();
    }
    void QuitAt(std::chrono::microseconds when) {
        timeline.push_back(Timed{when, Step{kQuit, {}, {}}});
        SortTimeline();
    }
    std::size_t ScriptLeft() const { return script.size(); }

    // Hands an event to the window as the system would.
    void Send(const Kelbrin::WindowEvent& event) {
        if (events_ && !events_->OnWindowEvent(event)) {
            ++defaultProcessed;
        }
    }

    Kelbrin::ScreenLayout ReadScreen() override { return screen; }
    bool RegisterWindowClass(Kelbrin::WindowEvents& events) override {
        if (!registerOk) {
            return false;
        }
        events_ = &events;
        classRegistered = true;
        return true;
    }
    Kelbrin::ModeChange ChangeDisplayMode(std::int32_t width, std::int32_t height,
                                          std::int32_t colorBits) override {
        ++modeChanges;
        moments.push_back("mode");
        modeWidth = width;
        modeHeight = height;
        modeBits = colorBits;
        return modeChange;
    }
    void RestoreDisplayMode() override { ++modeRestores; }
    void ShowCursor(bool show) override { cursorCount += show ? 1 : -1; }
    bool OpenWindow(Kelbrin::WindowMode mode, const Kelbrin::Rect& area) override {
        if (!windowOk) {
            return false;
        }
        windowMode = mode;
        windowArea = area;
        return true;
    }
    void PlaceWindow(const Kelbrin::Rect& area) override {
        placements.push_back(area);
        const bool resized =
            area.Width() != windowArea.Width() || area.Height() != windowArea.Height();
        windowArea = area;
        if (resized) {
            Send(SizeEvent(area.Width(), area.Height()));
        }
    }
    bool CreateGlContext(std::int32_t) override {
        contextMade = contextOk;
        return contextOk;
    }
    void StartTimer(std::uintptr_t id, std::uint32_t milliseconds) override {
        timerId = id;
        timerPeriod = milliseconds;
        timerDue = now + std::chrono::milliseconds(milliseconds);
    }
    void ShowAndFocus() override {
        shown = true;
        moments.push_back("shown");
        if (eventOnShow) {
            Send(*eventOnShow);
        }
    }
    std::unique_ptr<Kelbrin::ScreenBitmap> CaptureScreen(const Kelbrin::Rect& area) override {
        if (captureThrows) {
            throw std::bad_alloc();
        }
        captures.push_back(area);
        moments.push_back("captured");
        if (captureFails) {
            return nullptr;
        }
        auto bitmap = std::make_unique<FakeBitmap>(area.Width(), area.Height());
        for (std::int32_t y = 0; y < area.Height(); ++y) {
            for (std::int32_t x = 0; x < area.Width(); ++x) {
                const std::int32_t vx = area.left + x, vy = area.top + y;
                const std::uint32_t c =
                    desktop ? desktop(vx, vy) : static_cast<std::uint32_t>(vx ^ vy) & 0xFF;
                bitmap->SetPixel(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0);
            }
        }
        return bitmap;
    }
    std::string DesktopName() override { return desktopName; }
    std::unique_ptr<Kelbrin::ScreenBitmap> Wallpaper(const Kelbrin::ScreenLayout&,
                                                     const Kelbrin::Monitor& monitor) override {
        wallpapers.push_back(monitor.area);
        moments.push_back("wallpaper");
        const Kelbrin::Rect& m = monitor.area;
        auto bitmap = std::make_unique<FakeBitmap>(m.Width(), m.Height());
        for (std::int32_t y = 0; y < m.Height(); ++y) {
            for (std::int32_t x = 0; x < m.Width(); ++x) {
                bitmap->SetPixel(x, y, wallpaper & 0xFF, (wallpaper >> 8) & 0xFF,
                                 (wallpaper >> 16) & 0xFF, 0);
            }
        }
        return bitmap;
    }
    std::uint32_t CreateTexture(std::uint16_t width, std::uint16_t height,
                                const std::uint8_t* pixels) override {
        uploadWidth = width;
        uploadHeight = height;
        uploaded.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
        textureName = nextTextureName++;
        const auto pixel = [&](std::size_t index) {
            std::uint32_t value;
            std::memcpy(&value, pixels + 4 * index, 4);
            return value;
        };
        textures.push_back(Texture{textureName, width, height, pixel(0),
                                   pixel(static_cast<std::size_t>(width) * height - 1)});
        return textureName;
    }
    std::chrono::microseconds DrawFrame(const Kelbrin::ViewDrawing* views, std::size_t count,
                                        std::int32_t clientHeight) override {
        const std::chrono::microseconds cost =
            frameCost ? frameCost(now) : std::chrono::microseconds{};
        lastFrameHeight = clientHeight;
        lastFrameAt = now;
        now += cost;
        if (frames++ == 0) {
            moments.push_back("first frame");
            firstFrameHeight = clientHeight;
            firstView = count ? views[0] : Kelbrin::ViewDrawing();
        }
        lastFrameViews = count < kMaxViews ? count : kMaxViews;
        for (std::size_t i = 0; i < lastFrameViews; ++i) {
            lastFrame[i] = views[i];
        }
        return cost;
    }
    Kelbrin::MessageStep NextMessage(std::chrono::microseconds until) override {
        if (!timeline.empty()) {
            return NextOnTimeline(until);
        }
        if (script.empty()) {
            return Kelbrin::MessageStep::Quit;
        }
        const Step step = script.front();
        script.pop_front();
        if (step.kind == kNothing && until != Kelbrin::kNoPass) {
            now = std::max(now, until);
        }
        return Deliver(step);
    }
    bool CursorPosition(Kelbrin::Point& position) override {
        position = cursor;
        return true;
    }
    Kelbrin::Clock Now() override {
        if (onClockRead) {
            onClockRead();
        }
        Kelbrin::Clock clock;
        clock.fine = now;
        clock.tickCount = TickCountAt(now, tickStep);
        return clock;
    }

    std::int32_t modeWidth = 0, modeHeight = 0, modeBits = 0;

  private:
    enum Kind { kEvent, kNothing, kQuit };
    struct Step {
        Kind kind;
        Kelbrin::WindowEvent event;
        std::optional<Kelbrin::Point> cursor;
    };
    struct Timed {
        std::chrono::microseconds when;
        Step step;
    };

    Kelbrin::MessageStep Deliver(const Step& step) {
        switch (step.kind) {
        case kNothing:
            return Kelbrin::MessageStep::NoneWaiting;
        case kQuit:
            return Kelbrin::MessageStep::Quit;
        case kEvent:
            if (step.cursor) {
                cursor = *step.cursor;
            }
            Send(step.event);
            break;
        }
        return Kelbrin::MessageStep::Dispatched;
    }

    // Whatever is due by `until` (or already), the earliest first: the timer
    // before an event of the same moment, as the system would post it.
    Kelbrin::MessageStep NextOnTimeline(std::chrono::microseconds until) {
        const std::chrono::microseconds horizon = std::max(now, until);
        const bool timerRunning = timerPeriod != 0;
        if (timerRunning && timerDue <= horizon && timerDue <= timeline.front().when) {
            now = std::max(now, timerDue);
            timerDue += std::chrono::milliseconds(timerPeriod);
            return Deliver(Step{kEvent, TimerEvent(timerId), {}});
        }
        if (timeline.front().when <= horizon) {
            now = std::max(now, timeline.front().when);
            const Step step = timeline.front().step;
            timeline.pop_front();
            return Deliver(step);
        }
        if (horizon > now) {
            ++wakeups;
        }
        now = horizon;
        return Kelbrin::MessageStep::NoneWaiting;
    }
    void SortTimeline() {
        std::stable_sort(timeline.begin(), timeline.end(),
                         [](const Timed& a, const Timed& b) { return a.when < b.when; });
    }

    std::deque<Step> script;
    std::deque<Timed> timeline;
    std::chrono::microseconds timerDue{};
    Kelbrin::WindowEvents* events_ = nullptr;
};

} // namespace kelbrin_test
