#include "Kelbrin.h"

namespace Kelbrin {

namespace {

constexpr std::int32_t kColorBits = 32;
// The system's answer when it refuses a display mode outright. Only that
// falls back to a window; every other code, the other failures included,
// keeps the run full screen.
constexpr std::int32_t kModeRefused = -1;
constexpr std::uintptr_t kTimerId = 1;
constexpr std::uint32_t kTimerPeriod = 1000; // ms
constexpr std::int64_t kMouseThreshold = 30; // pixels, on both axes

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
    const ScreenLayout screen = platform_.ReadScreen();
    const std::int32_t width = screen.primary.Width();
    const std::int32_t height = screen.primary.Height();
    AspectRatio = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    if (!CreateRenderWindow(width, height, true, kColorBits)) {
        return;
    }
    platform_.CursorPosition(CursorPos);
    MouseStartX = static_cast<std::uint16_t>(CursorPos.x);
    MouseStartY = static_cast<std::uint16_t>(CursorPos.y);

    // Messages always go before frames; a frame is drawn only when none waits.
    while (!Done) {
        switch (platform_.NextMessage()) {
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
    if (fullScreen && platform_.ChangeDisplayMode(width, height, colorBits) == kModeRefused) {
        fullScreen = false;
    }
    platform_.ShowCursor(false);

    const Rect area{0, 0, width, height};
    if (!platform_.OpenWindow(fullScreen ? WindowMode::FullScreen : WindowMode::Windowed, area) ||
        !platform_.CreateGlContext(colorBits)) {
        // A window already made is left to the end of the process.
        RestoreDisplay(fullScreen);
        return false;
    }

    platform_.StartTimer(kTimerId, kTimerPeriod);
    platform_.ShowAndFocus();
    // In the windowed fallback this is the whole screen, larger than the client
    // area, until the window's size changes.
    ResizeView(width, height);
    // The window has no background and has drawn nothing yet, so the screen
    // still shows the desktop as the user left it.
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
    case WindowEventKind::DisplayChange:
    case WindowEventKind::Other:
        break;
    }
    return false;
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
    viewport_ = Viewport{0, 0, width, height};
}

void Renderer::SetUpScene() {
    // The scene's fixed GL state came with the context.
    CaptureDesktop();
}

void Renderer::CaptureDesktop() {
    const ScreenLayout screen = platform_.ReadScreen();
    const std::unique_ptr<ScreenBitmap> bitmap =
        platform_.CaptureScreen(Rect{0, 0, screen.primary.Width(), screen.primary.Height()});
    if (bitmap) {
        BitmapToTexture(*bitmap, TextureId, platform_);
    }
}

void Renderer::RenderFrame() {
    StepScene(scene, platform_.TickCount());
    // The projection always takes the screen's proportion, whatever the
    // client area's is.
    drawing_ = DrawView(scene, viewport_, AspectRatio, TextureId);
    platform_.DrawFrame(&drawing_, 1);
}

} // namespace Kelbrin
