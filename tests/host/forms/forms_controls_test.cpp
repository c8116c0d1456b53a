// Controls of the forms layer against the real API: user controls (property
// bag, ambient font, focus, mouse, resize, transparent background), picture
// boxes, labels and the combo box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "controls_win32.h"
#include "test_form_win32.h"
#include "user_control_win32.h"

namespace {

// Shared by Probe, its label and the tests; each test clears it before the steps it checks.
std::vector<std::string> g_log;

std::string Joined() {
    std::string out;
    for (const auto& s : g_log) {
        out += (out.empty() ? "" : " ") + s;
    }
    return out;
}

// A control with two stored properties under the button's rules: "Caption"
// written with the default "Command", read with "Command1"; "Enabled" True.
class Probe : public forms::UserControl {
  public:
    // The stored bag is given when the control is read back from a saved layout. Without one, the
    // control starts from its initial properties.
    Probe(forms::Container& parent, std::optional<forms::PropertyBag> stored)
        : UserControl(parent, std::move(stored)) {
        caption.Move(0, 0, 40, 10);
        caption.onMouseDown = [](const forms::MouseArgs& a) {
            g_log.push_back("label.down" + std::to_string(a.button) + "@" + std::to_string(a.x));
        };
        // Called last, after the caption and its handler are set. Creating the window runs the
        // overrides ("init", "read", "resize"), which C++ would not dispatch to Probe from the
        // base class constructor. When the parent has no window yet, the control is made later,
        // together with the form.
        CreateIfParentReady();
    }
    std::wstring captionText;
    bool enabled = false;
    forms::Label caption{*this};
    std::function<void()> Click;

  protected:
    void OnInitProperties() override { g_log.push_back("init"); }
    void OnReadProperties(const forms::PropertyBag& bag) override {
        g_log.push_back("read");
        // Read defaults apply only to keys missing from the bag. The caption's read default,
        // "Command1", differs from its write default, "Command", as with the button.
        enabled = bag.ReadBool("Enabled", true);
        std::string c = bag.Read("Caption", "Command1");
        captionText = std::wstring(c.begin(), c.end());
    }
    void OnWriteProperties(forms::PropertyBag& bag) override {
        // A value equal to its default is left out of the bag. That is why "Enabled" appears only
        // when false and "Caption" only when it is not "Command".
        bag.WriteBool("Enabled", enabled, true);
        bag.Write("Caption", std::string(captionText.begin(), captionText.end()), "Command");
    }
    void OnResize() override { g_log.push_back("resize" + std::to_string(ScaleWidth())); }
    void OnGotFocus() override { g_log.push_back("gotfocus"); }
    void OnLostFocus() override { g_log.push_back("lostfocus"); }
    void OnMouseDown(const forms::MouseArgs& a) override {
        g_log.push_back("down" + std::to_string(a.button));
    }
    void OnMouseMove(const forms::MouseArgs& a) override {
        g_log.push_back("move" + std::to_string(a.button));
    }
    void OnMouseUp(const forms::MouseArgs& a) override {
        g_log.push_back("up" + std::to_string(a.button));
        // Each release raises Click. In the focus test, three releases on a give three clicks.
        RaiseEvent(Click);
    }
};

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

TEST(UserControl, PropertyBagRoundTripKeepsDefaultsOut) {
    TestForm form(L"Controls", 400, 300);
    form.Load();
    struct Case {
        std::wstring caption;
        bool enabled;
        std::string stored;
        std::wstring readBack;
        bool enabledBack;
    } cases[] = {
        {L"Command", true, "", L"Command1", true},
        {L"OK", true, "Caption=OK\n", L"OK", true},
        {L"Command", false, "Enabled=0\n", L"Command1", false},
        {L"", true, "Caption=\n", L"", true},
    };
    for (const auto& c : cases) {
        g_log.clear();
        Probe first(form, std::nullopt);
        // No bag means initial properties, then a resize to the default width, which the log shows
        // as 100.
        EXPECT_EQ(Joined(), "init resize100");
        first.captionText = c.caption;
        first.enabled = c.enabled;
        std::string text = first.SaveProperties().ToText();
        EXPECT_EQ(text, c.stored);
        // The layout keeps the text; the next load reads it back.
        auto bag = forms::PropertyBag::FromText(text);
        ASSERT_TRUE(bag);
        g_log.clear();
        Probe again(form, *bag);
        // With a bag, reading replaces initialising.
        EXPECT_EQ(Joined(), "read resize100");
        EXPECT_EQ(again.captionText, c.readBack);
        EXPECT_EQ(again.enabled, c.enabledBack);
    }
    form.Unload();
}

TEST(UserControl, MadeWithTheFormAndTakesTheAmbientFont) {
    g_log.clear();
    TestForm form(L"Controls", 400, 300);
    forms::PictureBox panel(form), plain(form);
    Probe onForm(form, std::nullopt);
    Probe onPanel(panel, std::nullopt);
    forms::Label onPlain(plain);
    // The form has no window yet, so no control is made and no handler runs.
    EXPECT_EQ(Joined(), ""); // nothing before the form's window exists
    // Fonts set after the controls were declared still reach them.
    panel.SetDrawingFont(forms::FontDescription{"Tahoma", 8.25, false, 0});
    form.SetDrawingFont(forms::FontDescription{"DejaVu Serif", 9.75, false, 0});
    onForm.Move(10, 10, 80, 30);
    form.Load();
    // The panel was made first, and its control with it.
    EXPECT_EQ(Joined(), "init resize100 init resize80");
    ASSERT_NE(onForm.Hwnd(), nullptr);
    EXPECT_EQ(GetParent(onForm.Hwnd()), form.Hwnd());
    EXPECT_EQ(GetParent(onPanel.Hwnd()), panel.Hwnd());
    EXPECT_EQ(onForm.AmbientFont().name, "DejaVu Serif");
    EXPECT_EQ(onPanel.AmbientFont().name, "Tahoma");
    EXPECT_EQ(onPanel.caption.Font().name, "Tahoma"); // a label uses its container's
    // The label on the plain picture box has no font of its own and gets the form's font through
    // the box, as the device context's face shows.
    EXPECT_EQ(onPlain.Font().name, "DejaVu Serif");   // through a picture box
    wchar_t face[64] = {};
    GetTextFaceW(plain.Dc(), 64, face);
    EXPECT_STREQ(face, L"DejaVu Serif");
    onPlain.SetFont(forms::FontDescription{"Other", 12, true, 0});
    EXPECT_EQ(onPlain.Font().name, "Other");
    // The control was moved to 80 pixels wide: 80 × 15 = 1200 twips.
    EXPECT_DOUBLE_EQ(onForm.WidthTwips(), 1200);
    g_log.clear();
    onForm.Move(10, 10, 120, 30);
    EXPECT_EQ(Joined(), "resize120");
    form.Unload();
    // The window goes with the form; the object stays, with no handle.
    EXPECT_EQ(onForm.Hwnd(), nullptr);
}

TEST(UserControl, FocusAndMouseEventsInOrder) {
    TestForm form(L"Controls", 400, 300);
    form.Load();
    form.Show();
    Probe a(form, std::nullopt), b(form, std::nullopt);
    a.Move(0, 100, 100, 40);
    b.Move(120, 100, 100, 40);
    int clicks = 0;
    a.Click = [&] { ++clicks; };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* logged;
    } steps[] = {
        {"move", [&] { SendMessageW(a.Hwnd(), WM_MOUSEMOVE, 0, At(50, 20)); }, "move0"},
        {"left press gives the focus first",
         [&] { SendMessageW(a.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(50, 20)); }, "gotfocus down1"},
        {"drag", [&] { SendMessageW(a.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, At(60, 20)); }, "move1"},
        {"release", [&] { SendMessageW(a.Hwnd(), WM_LBUTTONUP, 0, At(60, 20)); }, "up1"},
        {"right click, focus kept",
         [&] {
             SendMessageW(a.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, At(50, 20));
             SendMessageW(a.Hwnd(), WM_RBUTTONUP, 0, At(50, 20));
         },
         "down2 up2"},
        {"middle", [&] { SendMessageW(a.Hwnd(), WM_MBUTTONDOWN, MK_MBUTTON, At(50, 30)); },
         "down4"},
        {"middle up", [&] { SendMessageW(a.Hwnd(), WM_MBUTTONUP, 0, At(50, 30)); }, "up4"},
        {"press on the caption label",
         [&] { SendMessageW(b.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 5)); },
         "lostfocus gotfocus label.down1@25"},
        {"focus set by the program", [&] { a.SetFocus(); }, "lostfocus gotfocus"},
    };
    for (const auto& s : steps) {
        g_log.clear();
        s.act();
        EXPECT_EQ(Joined(), s.logged) << s.what;
    }
    // Releases the left button on b. b has no Click handler, so the count below comes only from a.
    SendMessageW(b.Hwnd(), WM_LBUTTONUP, 0, At(25, 5));
    EXPECT_EQ(clicks, 3); // raised from each release on a
    EXPECT_TRUE(a.HasFocus());
    // A disabled caption takes no mouse: the control gets the press itself.
    b.caption.SetEnabled(false);
    g_log.clear();
    SendMessageW(b.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 5));
    SendMessageW(b.Hwnd(), WM_LBUTTONUP, 0, At(25, 5));
    EXPECT_EQ(Joined(), "lostfocus gotfocus down1 up1");
    form.Unload();
}

TEST(UserControl, TabMovesTheFocusBetweenControls) {
    TestForm form(L"Controls", 400, 300);
    Probe a(form, std::nullopt), b(form, std::nullopt);
    a.Move(0, 0, 50, 20);
    b.Move(60, 0, 50, 20);
    forms::Timer press(form);
    int step = 0;
    bool bFocused = false, aFocused = false;
    std::string events;
    press.SetInterval(50);
    press.onTick = [&] {
        // Read at the start of the tick, after the posted key from the previous tick has been
        // handled.
        HWND focus = GetFocus();
        switch (++step) {
        case 1:
            a.SetFocus();
            g_log.clear();
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
            break;
        case 2:
            bFocused = focus == b.Hwnd();
            // With only two controls, a second Tab from b wraps back to a.
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, MAKELPARAM(1, 0));
            break;
        default:
            aFocused = focus == a.Hwnd();
            events = Joined();
            form.Unload();
        }
    };
    press.SetEnabled(true);
    form.Show();
    // Brought to the foreground so that focus can be given to the form's controls.
    SetForegroundWindow(form.Hwnd());
    forms::Run();
    EXPECT_TRUE(bFocused);
    EXPECT_TRUE(aFocused);
    EXPECT_EQ(events, "lostfocus gotfocus lostfocus gotfocus");
}

TEST(UserControl, TransparentBackgroundShowsTheContainer) {
    TestForm form(L"Controls", 400, 300);
    form.SetBackColor(RGB(10, 20, 30));
    Probe c(form, std::nullopt);
    c.Move(20, 20, 50, 20);
    c.SetBackColor(RGB(200, 0, 0));
    form.Load();
    c.Cls();
    EXPECT_EQ(GetPixel(c.Dc(), 5, 5), RGB(200, 0, 0));
    c.SetBackStyle(forms::BackStyle::Transparent);
    c.Cls();
    // Transparent, Cls paints the container's back colour instead of the control's own colour.
    EXPECT_EQ(GetPixel(c.Dc(), 5, 5), RGB(10, 20, 30));
    form.Unload();
}

TEST(UserControl, ItsTimersTick) {
    TestForm form(L"Controls", 400, 300);
    Probe c(form, std::nullopt);
    forms::Timer poll(c);
    int ticks = 0;
    poll.SetInterval(20);
    poll.onTick = [&] {
        // The timer belongs to the user control, so its ticks must arrive there. Unloading the
        // form on the third tick ends Run.
        if (++ticks == 3) {
            form.Unload();
        }
    };
    poll.SetEnabled(true);
    form.Load();
    forms::Run();
    EXPECT_EQ(ticks, 3);
}

TEST(PictureBox, PersistentImageKeepsDrawingAndTakesPictureSize) {
    TestForm form(L"Controls", 400, 300);
    forms::PictureBox box(form);
    // A persistent image: what is drawn on Dc stays through a resize and through Cls with new
    // colours.
    box.SetAutoRedraw(true);
    box.SetBackColor(RGB(0, 0, 0));
    box.Move(0, 0, 30, 20);
    form.Load();
    HDC dc = box.Dc();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(0, 0, 0));
    SetPixel(dc, 3, 4, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(1, 2, 3));
    // Resized: the drawing stays, the new part takes the back colour.
    box.SetBackColor(RGB(0, 0, 255));
    box.Move(0, 0, 309, 25);
    EXPECT_EQ(box.ScaleWidth(), 309);
    EXPECT_EQ(GetPixel(box.Dc(), 3, 4), RGB(1, 2, 3));
    // The area gained by the resize takes the back colour current at the time of the resize; Cls
    // then fills the whole image with it.
    EXPECT_EQ(GetPixel(box.Dc(), 300, 22), RGB(0, 0, 255));
    box.Cls();
    EXPECT_EQ(GetPixel(box.Dc(), 3, 4), RGB(0, 0, 255));
    // Font and text settings of the drawing surface.
    // Only the DejaVu and IPA families are installed here; others are replaced.
    box.SetDrawingFont(forms::FontDescription{"DejaVu Serif", 14, true, 0});
    wchar_t face[64] = {};
    GetTextFaceW(box.Dc(), 64, face);
    EXPECT_STREQ(face, L"DejaVu Serif");
    TEXTMETRICW tm{};
    GetTextMetricsW(box.Dc(), &tm);
    // At 96 dpi, 14 points is 14 × 96 / 72 ≈ 18.7, which rounds to 19 pixels of character height
    // without internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 19);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(GetBkMode(box.Dc()), TRANSPARENT);
    box.SetForeColor(RGB(200, 200, 100));
    EXPECT_EQ(GetTextColor(box.Dc()), RGB(200, 200, 100));
    // Sized to its picture, which is drawn into the image.
    std::uint32_t px[6] = {0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00};
    forms::PictureBox sprite(form);
    sprite.SetAutoRedraw(true);
    sprite.SetAutoSize(true);
    sprite.SetPicture(forms::Picture::FromPixels(3, 2, px));
    EXPECT_EQ(sprite.ScaleWidth(), 3);
    EXPECT_EQ(sprite.ScaleHeight(), 2);
    EXPECT_EQ(GetPixel(sprite.Dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(sprite.Dc(), 2, 1), RGB(0, 255, 0));
    form.Unload();
}

TEST(Label, AutoSizeFollowsTheText) {
    TestForm form(L"Controls", 400, 300);
    form.Load();
    forms::Label wide(form), wrapped(form);
    wide.Move(10, 10, 5, 5);
    wide.SetAutoSize(true);
    wide.SetCaption(L"a fairly long caption");
    EXPECT_GT(wide.Width(), 60);
    int lineHeight = wide.Height();
    EXPECT_GT(lineHeight, 8);
    EXPECT_LT(lineHeight, 30);
    wrapped.Move(10, 40, 60, 5);
    wrapped.SetWordWrap(true);
    wrapped.SetAutoSize(true);
    wrapped.SetCaption(L"a fairly long caption");
    // With word wrap on, AutoSize keeps the width and grows the height to at least two lines.
    EXPECT_EQ(wrapped.Width(), 60);
    EXPECT_GE(wrapped.Height(), 2 * lineHeight);
    wide.SetCaption(L"");
    EXPECT_EQ(wide.Width(), 0);
    // An empty caption gives no width but still keeps one line's height.
    EXPECT_EQ(wide.Height(), lineHeight);
    form.Unload();
}

TEST(ComboBox, EditableTextAndItemList) {
    TestForm form(L"Controls", 400, 300);
    forms::PictureBox panel(form);
    forms::ComboBox combo(panel);
    combo.Move(5, 5, 41, 20);
    combo.SetText(L"7");
    combo.AddItem(L"");
    combo.AddItem(L"1");
    // Text and items are kept before the window exists and are placed in it when the form loads.
    EXPECT_EQ(combo.Text(), L"7"); // before the window exists
    form.Load();
    ASSERT_NE(combo.ControlHwnd(), nullptr);
    EXPECT_EQ(combo.Text(), L"7");
    EXPECT_EQ(SendMessageW(combo.ControlHwnd(), CB_GETCOUNT, 0, 0), 2);
    combo.AddItem(L"2");
    EXPECT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.List(2), L"2");
    // An index past the last item gives an empty string.
    EXPECT_EQ(combo.List(3), L"");
    // What the user types is the text.
    HWND edit = FindWindowExW(combo.ControlHwnd(), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L" 12 ");
    EXPECT_EQ(combo.Text(), L" 12 ");
    combo.SetWindowEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(combo.ControlHwnd()));
    EXPECT_EQ(combo.Text(), L" 12 "); // read whether enabled or not
    form.Unload();
    EXPECT_EQ(combo.ControlHwnd(), nullptr);
    // The text survives the window and is still read after the unload.
    EXPECT_EQ(combo.Text(), L" 12 ");
}

} // namespace

// Twips per pixel of the screen the test runs on: 15 at 96 dots per inch, 12
// at 120. A run that names the resolution it wants (ORVANEL_EXPECT_DPI) insists
// on it, so a prefix that lost its setting cannot pass for another.
int ScreenDpi() {
    orvanel::WindowDc screen(nullptr);
    return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

RECT PlacedIn(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // Treats the rectangle as two points and converts it from screen coordinates into the parent's
    // client coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(Twips, ControlsPlacedInTwipsLandOnTheScreensPixels) {
    int dpi = ScreenDpi();
    if (const char* wanted = std::getenv("ORVANEL_EXPECT_DPI")) {
        ASSERT_EQ(dpi, std::atoi(wanted));
    }
    // 240, 360, 2400, 1200 twips: whole pixels at both resolutions.
    struct Case {
        int dpi;
        RECT pixels;
    } cases[] = {
        {96, {16, 24, 176, 104}},
        {120, {20, 30, 220, 130}},
    };
    const Case* c = nullptr;
    for (const auto& k : cases) {
        if (k.dpi == dpi) {
            c = &k;
        }
    }
    ASSERT_NE(c, nullptr) << "no expectation for " << dpi << " dpi";

    TestForm form(L"Controls", 400, 300);
    forms::PictureBox box(form); // a window of its own
    forms::Label label(form);    // drawn by the form
    Probe control(form, std::nullopt);
    forms::ComboBox combo(form);
    box.MoveTwips(240, 360, 2400, 1200);
    label.MoveTwips(240, 360, 2400, 1200);
    form.Load();
    control.MoveTwips(240, 360, 2400, 1200); // after the window exists, too
    combo.MoveTwips(240, 360, 2400, 1200);
    for (HWND h : {box.Hwnd(), control.Hwnd()}) {
        RECT r = PlacedIn(h);
        EXPECT_EQ(r.left, c->pixels.left);
        EXPECT_EQ(r.top, c->pixels.top);
        EXPECT_EQ(r.right, c->pixels.right);
        EXPECT_EQ(r.bottom, c->pixels.bottom);
    }
    EXPECT_EQ(PlacedIn(combo.ControlHwnd()).left, c->pixels.left);
    // The label has no window of its own, so its rectangle in the form is checked directly.
    EXPECT_TRUE(EqualRect(&label.Bounds(), &c->pixels));
    // Read back in twips and in pixels, through the same scale.
    EXPECT_DOUBLE_EQ(label.LeftTwips(), 240);
    EXPECT_DOUBLE_EQ(label.TopTwips(), 360);
    EXPECT_DOUBLE_EQ(control.WidthTwips(), 2400);
    EXPECT_DOUBLE_EQ(box.HeightTwips(), 1200);
    EXPECT_EQ(box.Width(), c->pixels.right - c->pixels.left);
    RECT viaScale = form.PixelRect(240, 360, 2400, 1200);
    EXPECT_TRUE(EqualRect(&viaScale, &c->pixels));
    form.Unload();
}

TEST(Label, WithoutHandlersItLeavesTheMouseToItsContainer) {
    TestForm form(L"Controls", 400, 300);
    forms::Label label(form);
    label.Move(10, 10, 100, 20);
    label.SetCaption(L"caption");
    form.Load();
    std::string seen;
    form.onMouseDown = [&](const forms::MouseArgs& a) {
        seen += "form.down@" + std::to_string(a.x) + "," + std::to_string(a.y) + " ";
    };
    form.onClick = [&] { seen += "form.click "; };
    auto click = [&] {
        seen.clear();
        SendMessageW(form.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 15));
        SendMessageW(form.Hwnd(), WM_LBUTTONUP, 0, At(30, 15));
        return seen;
    };
    // Without handlers, the label lets the press and the click through to the form, at the form's
    // coordinates.
    EXPECT_EQ(click(), "form.down@30,15 form.click ");
    // Given a handler, the label keeps its clicks.
    label.onClick = [&] { seen += "label.click "; };
    // Once the label has a click handler, it takes the click, and the form gets neither the press
    // nor the click.
    EXPECT_EQ(click(), "label.click ");
    form.Unload();
}

// A control whose caption's mouse events are its own, with the caption's arguments.
class Forwarding : public forms::UserControl {
  public:
    explicit Forwarding(forms::Container& parent) : UserControl(parent, std::nullopt) {
        caption.Move(10, 4, 60, 12);
        // The caption's mouse events reach this control's handlers in the caption's own
        // coordinates, after the caption is placed at 10, 4.
        ForwardMouse(caption);
        CreateIfParentReady();
    }
    forms::Label caption{*this};

  protected:
    void OnMouseDown(const forms::MouseArgs& a) override { Log("down", a); }
    void OnMouseUp(const forms::MouseArgs& a) override { Log("up", a); }
    void OnMouseMove(const forms::MouseArgs& a) override { Log("move", a); }

  private:
    static void Log(const char* what, const forms::MouseArgs& a) {
        g_log.push_back(std::string(what) + std::to_string(a.button) + "," +
                        std::to_string(a.shift) + "@" + std::to_string(a.x) + "," +
                        std::to_string(a.y));
    }
};

TEST(UserControl, ForwardedCaptionEventsArriveWithTheCaptionsArguments) {
    TestForm form(L"Controls", 400, 300);
    Forwarding c(form);
    c.Move(0, 0, 100, 20);
    form.Load();
    g_log.clear();
    SendMessageW(c.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(25, 9));
    SendMessageW(c.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, At(26, 9));
    SendMessageW(c.Hwnd(), WM_LBUTTONUP, 0, At(26, 9));
    // Outside the caption: the control's own events, in its own coordinates.
    SendMessageW(c.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, At(90, 18));
    SendMessageW(c.Hwnd(), WM_RBUTTONUP, 0, At(90, 18));
    // The press at (25, 9) lands on the caption at 10, 4, so it arrives as (15, 5), with shift 1
    // from MK_SHIFT. (90, 18) is outside the caption's 10..70 by 4..16, so it stays in the
    // control's coordinates.
    EXPECT_EQ(Joined(), "down1,1@15,5 move1,0@16,5 up1,0@16,5 down2,0@90,18 up2,0@90,18");
    form.Unload();
}
