// The renderer's platform against real Win32 and OpenGL under Wine: the
// messages it tells apart, how it waits for them, the GL state its context
// starts with, and what a frame of views puts on screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Kelbrin_win32.h"
#include "ScreenCopy_win32.h"
#include "names.h"

namespace {

using Kelbrin::WindowEventKind;

// Keeps what reached the window and leaves everything to the default
// processing.
class RecordEvents final : public Kelbrin::WindowEvents {
  public:
    bool OnWindowEvent(const Kelbrin::WindowEvent& event) override {
        kinds.push_back(event.kind);
        return false;
    }
    std::vector<WindowEventKind> kinds;
};

TEST(PlatformTest, MessagesAsTheRendererTellsThemApart) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        WindowEventKind kind;
    } cases[] = {
        {"key", WM_KEYDOWN, 'A', 0x001E0001, WindowEventKind::KeyDown},
        {"system key", WM_SYSKEYDOWN, VK_MENU, 0x20380001, WindowEventKind::Other},
        {"F10", WM_SYSKEYDOWN, VK_F10, 0x00440001, WindowEventKind::Other},
        {"key up", WM_KEYUP, 'A', 0, WindowEventKind::Other},
        {"character", WM_CHAR, 'a', 0, WindowEventKind::Other},
        {"left button", WM_LBUTTONDOWN, MK_LBUTTON, 0, WindowEventKind::LeftButtonDown},
        {"left button up", WM_LBUTTONUP, 0, 0, WindowEventKind::Other},
        {"right button", WM_RBUTTONDOWN, MK_RBUTTON, 0, WindowEventKind::Other},
        {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, 0, WindowEventKind::Other},
        {"wheel", WM_MOUSEWHEEL, 0x00780000, 0, WindowEventKind::Other},
        {"mouse move", WM_MOUSEMOVE, 0, 0x01000100, WindowEventKind::MouseMove},
        {"close", WM_CLOSE, 0, 0, WindowEventKind::Other},
        {"destroy", WM_DESTROY, 0, 0, WindowEventKind::Destroyed},
        {"display change", WM_DISPLAYCHANGE, 32, MAKELPARAM(2048, 768),
         WindowEventKind::DisplayChange},
        {"timer", WM_TIMER, 1, 0, WindowEventKind::Timer},
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1024, 768), WindowEventKind::Size},
        {"paint", WM_PAINT, 0, 0, WindowEventKind::Repaint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kelbrin::ToWindowEvent(c.message, c.wParam, c.lParam).kind, c.kind);
    }
    const Kelbrin::WindowEvent timer = Kelbrin::ToWindowEvent(WM_TIMER, 7, 0);
    EXPECT_EQ(timer.timer, 7u);
    // The client size is two unsigned 16-bit words.
    const Kelbrin::WindowEvent size =
        Kelbrin::ToWindowEvent(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(size.width, 0xFFFF);
    EXPECT_EQ(size.height, 0);
}

TEST(PlatformTest, DisplayModeResultsInTheRenderersWords) {
    using Kelbrin::ModeChange;
    const struct {
        LONG result;
        ModeChange change;
    } cases[] = {
        {DISP_CHANGE_SUCCESSFUL, ModeChange::Set},
        {DISP_CHANGE_FAILED, ModeChange::Refused}, // -1
        {DISP_CHANGE_BADMODE, ModeChange::Failed}, // -2
        {DISP_CHANGE_BADFLAGS, ModeChange::Failed},
        {DISP_CHANGE_BADPARAM, ModeChange::Failed},
        {DISP_CHANGE_NOTUPDATED, ModeChange::Failed},
        {DISP_CHANGE_BADDUALVIEW, ModeChange::Failed},
        {DISP_CHANGE_RESTART, ModeChange::Failed}, // 1
        {7, ModeChange::Failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kelbrin::ToModeChange(c.result), c.change) << c.result;
    }
}

// One platform for the program: its window class is registered once.
class PlatformGlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform_ = new Kelbrin::Win32Platform;
        ready_ = platform_->RegisterWindowClass(events_) &&
                 platform_->OpenWindow(Kelbrin::WindowMode::FullScreen, {0, 0, 200, 100}) &&
                 platform_->CreateGlContext(32);
        if (ready_) {
            platform_->ShowAndFocus();
            window_ = ::FindWindowA("OpenGL", orvanel::kRendererTitle);
        }
    }
    void SetUp() override { ASSERT_TRUE(ready_ && window_); }

    static RecordEvents events_;
    static Kelbrin::Win32Platform* platform_; // left to the process's end, as the renderer's is
    static bool ready_;
    static HWND window_;
};

RecordEvents PlatformGlTest::events_;
Kelbrin::Win32Platform* PlatformGlTest::platform_ = nullptr;
bool PlatformGlTest::ready_ = false;
HWND PlatformGlTest::window_ = nullptr;

TEST_F(PlatformGlTest, ContextStartsWithTheScenesState) {
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_COLOR);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_GE(bits, 16);
}

// Takes every message that waits now, without waiting for more.
void TakeWaitingMessages(Kelbrin::Win32Platform& platform) {
    while (platform.NextMessage(platform.Now().fine) == Kelbrin::MessageStep::Dispatched) {
    }
}

TEST_F(PlatformGlTest, WaitEndsAtItsTimeOrAtOnceWhenAMessageComes) {
    using namespace std::chrono_literals;
    TakeWaitingMessages(*platform_);
    // Nothing comes: the wait lasts until its time, and not short of it.
    const std::chrono::microseconds start = platform_->Now().fine;
    EXPECT_EQ(platform_->NextMessage(start + 40ms), Kelbrin::MessageStep::NoneWaiting);
    EXPECT_GE(platform_->Now().fine - start, 40ms);

    // A message posted from another thread during a long wait ends it.
    const HWND window = window_;
    const auto post = [](void* to) -> DWORD {
        ::Sleep(20);
        ::PostMessageA(static_cast<HWND>(to), WM_KEYDOWN, 'A', 0x001E0001);
        return 0;
    };
    events_.kinds.clear();
    const std::chrono::microseconds before = platform_->Now().fine;
    const orvanel::KernelHandle poster(::CreateThread(nullptr, 0, post, window, 0, nullptr));
    ASSERT_TRUE(poster);
    EXPECT_EQ(platform_->NextMessage(before + 10s), Kelbrin::MessageStep::Dispatched);
    ::WaitForSingleObject(poster.get(), INFINITE);
    // At once: the post comes 20 ms in, and the wait ends right after it.
    EXPECT_LT(platform_->Now().fine - before, 100ms);
    ASSERT_FALSE(events_.kinds.empty());
    EXPECT_EQ(events_.kinds[0], WindowEventKind::KeyDown);

    // A wait whose time has passed takes what waits (here the key's
    // character), and then finds nothing.
    EXPECT_EQ(platform_->NextMessage(before), Kelbrin::MessageStep::Dispatched);
    EXPECT_EQ(platform_->NextMessage(before), Kelbrin::MessageStep::NoneWaiting);
    ::PostQuitMessage(0);
    EXPECT_EQ(platform_->NextMessage(before), Kelbrin::MessageStep::Quit);
}

BOOL CALLBACK AddWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

TEST_F(PlatformGlTest, EachWindowReachesItsOwnPlatformAndNoneOnceItHasGone) {
    const HWND first = window_;
    RecordEvents secondEvents;
    auto second = std::make_unique<Kelbrin::Win32Platform>();
    second->RegisterWindowClass(secondEvents); // refused: the class is there already
    ASSERT_TRUE(second->OpenWindow(Kelbrin::WindowMode::Windowed, {0, 0, 120, 90}));
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), AddWindow, reinterpret_cast<LPARAM>(&windows));
    HWND other = nullptr;
    for (HWND w : windows) {
        char name[16] = "";
        ::GetClassNameA(w, name, sizeof name);
        if (w != first && std::string(name) == "OpenGL") {
            other = w;
        }
    }
    ASSERT_NE(other, nullptr);

    events_.kinds.clear();
    secondEvents.kinds.clear();
    ::SendMessageA(other, WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(secondEvents.kinds, std::vector<WindowEventKind>{WindowEventKind::KeyDown});
    EXPECT_TRUE(events_.kinds.empty());

    second.reset();
    ::SendMessageA(other, WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(secondEvents.kinds.size(), 1u);
    EXPECT_TRUE(events_.kinds.empty());
    ::DestroyWindow(other);
}

TEST_F(PlatformGlTest, UncoveredWindowAsksForThePictureOnce) {
    const HWND window = window_;
    TakeWaitingMessages(*platform_);
    events_.kinds.clear();
    ::InvalidateRect(window, nullptr, FALSE);
    TakeWaitingMessages(*platform_);
    TakeWaitingMessages(*platform_);
    // Asked for once, and the window is left valid, so it is not asked again
    // and again while the queue is empty.
    EXPECT_EQ(std::count(events_.kinds.begin(), events_.kinds.end(), WindowEventKind::Repaint), 1);
    EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
}

// The colours at points of the screen as the user sees them now.
std::vector<COLORREF> PixelsOnScreen(const std::vector<POINT>& points) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::DispatchMessageW(&msg);
    }
    const auto copy = Kelbrin::CopyScreen(200, 100);
    copy->ConvertTo32Bits();
    std::vector<COLORREF> shown;
    for (const POINT& p : points) {
        const std::uint8_t* bgrx = copy->ScanLine(p.y) + 4 * p.x;
        shown.push_back(RGB(bgrx[2], bgrx[1], bgrx[0]));
    }
    return shown;
}

// The colours at points of the screen once `frame` has been drawn: the frame
// is drawn again until the window is on screen.
template <typename Frame>
std::vector<COLORREF> ShownPixels(const std::vector<POINT>& points,
                                  const std::vector<COLORREF>& expected, Frame frame) {
    std::vector<COLORREF> shown;
    for (int attempt = 0; attempt < 100; ++attempt) {
        frame();
        shown = PixelsOnScreen(points);
        if (shown == expected) {
            break;
        }
        ::Sleep(50);
    }
    return shown;
}

std::uint32_t SolidTexture(Kelbrin::Win32Platform& platform, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b) {
    const std::vector<std::uint8_t> pixels = {r, g, b, 255, r, g, b, 255,
                                              r, g, b, 255, r, g, b, 255};
    return platform.CreateTexture(2, 2, pixels.data());
}

TEST_F(PlatformGlTest, EachViewShowsItsOwnTextureInItsOwnViewport) {
    // Two flat quads side by side, each filling its 100 x 100 view: the left
    // one red, the right one blue; where no view lies stays black.
    const std::uint32_t red = SolidTexture(*platform_, 220, 30, 40);
    const std::uint32_t blue = SolidTexture(*platform_, 20, 60, 210);
    const Kelbrin::Scene still;
    Kelbrin::ViewDrawing views[] = {
        Kelbrin::DrawView(still, {0, 0, 100, 100}, 1.0f, red),
        Kelbrin::DrawView(still, {100, 0, 100, 100}, 1.0f, blue),
    };
    const COLORREF kRed = RGB(220, 30, 40), kBlue = RGB(20, 60, 210), kBlack = RGB(0, 0, 0);
    const std::vector<POINT> points = {{50, 50}, {5, 5}, {150, 50}, {195, 95}};
    const std::vector<COLORREF> both = {kRed, kRed, kBlue, kBlue};
    EXPECT_EQ(ShownPixels(points, both, [&] { platform_->DrawFrame(views, 2, 100); }), both);

    // One view only, on the right: the left is cleared to black.
    const std::vector<COLORREF> right = {kBlack, kBlack, kBlue, kBlue};
    EXPECT_EQ(ShownPixels(points, right, [&] { platform_->DrawFrame(views + 1, 1, 100); }), right);

    // One above the other, placed from the top: red over blue. A 4:3
    // projection fills any view.
    Kelbrin::ViewDrawing stacked[] = {
        Kelbrin::DrawView(still, {0, 0, 200, 50}, 4.0f / 3.0f, red),
        Kelbrin::DrawView(still, {0, 50, 200, 50}, 4.0f / 3.0f, blue),
    };
    const std::vector<POINT> rows = {{100, 10}, {100, 40}, {100, 60}, {100, 90}};
    const std::vector<COLORREF> redOverBlue = {kRed, kRed, kBlue, kBlue};
    EXPECT_EQ(ShownPixels(rows, redOverBlue, [&] { platform_->DrawFrame(stacked, 2, 100); }),
              redOverBlue);
}

} // namespace
