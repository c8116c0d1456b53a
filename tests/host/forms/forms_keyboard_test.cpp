// The forms layer's keyboard and screen-reader side against the real API:
// the Tab order of tab stops (a drawn control's stop, a picture box that is a
// stop), the keys the forms' message loop hands to a control and to its form,
// the keyboard cues (hidden until a key moves the focus, or shown from the
// start when the user has asked for them: CMake runs those tests on a prefix
// of each kind), the focus given back on activation, and the accessible
// object a control answers WM_GETOBJECT with (with its parts, or leaving the
// windows inside it to the system's object).
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessible_read_win32.h"
#include "com_win32.h"
#include "controls_win32.h"
#include "focus_stop_win32.h"
#include "keyboard_win32.h"
#include "message_loop_win32.h"
#include "test_form_win32.h"

namespace {

// A form with, in Tab order: a drawn control's stop, a combo box, and a
// picture box that is a stop; it notes the keys it gets.
class KeyForm : public TestForm {
  public:
    KeyForm() : TestForm(L"Forms keyboard", 300, 200) {
        stop.onKeyDown = [this](forms::Key k) { keys.push_back("stop " + Name(k)); };
        stop.SetWantsArrows(true);
        combo.Move(20, 20, 100, 24);
        strip.Move(20, 80, 200, 30);
        strip.SetTabStop(true);
        strip.onKeyDown = [this](forms::Key k) { keys.push_back("strip " + Name(k)); };
    }

    static std::string Name(forms::Key k) {
        const char* names[] = {"Enter", "Escape", "Space", "Up", "Down", "Left", "Right"};
        return names[static_cast<int>(k)];
    }

    forms::FocusStop stop{*this};
    forms::ComboBox combo{*this};
    forms::PictureBox strip{*this};
    std::vector<std::string> keys;

  protected:
    void OnDialogKey(forms::Key k) override { keys.push_back("form " + Name(k)); }
};

// The user of the test's prefix has asked to see keyboard cues always.
bool CuesAlways() {
    const char* expect = std::getenv("ORVANEL_EXPECT_KEYBOARD_CUES");
    return expect && std::string(expect) == "1";
}

bool g_markSeen = false;

LRESULT CALLBACK MarkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        g_markSeen = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the forms' own message loop until the messages posted so far have
// been handled: a mark posted after them ends it.
void RunLoopThroughPosted() {
    static const HWND mark = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MarkProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FormsKeyboardTestMark";
        RegisterClassW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    }();
    g_markSeen = false;
    PostMessageW(mark, WM_APP, 0, 0);
    forms::detail::RunMessageLoop([] { return !g_markSeen; });
}

// A key pressed and released on the focused window, through the forms'
// message loop.
void Press(WPARAM key, bool shift = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    RunLoopThroughPosted();
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    PumpFor(20);
}

struct FormsKeyboard : ::testing::Test {
    forms::ComApartment com;
    KeyForm form;

    void SetUp() override {
        form.Show();
        SetActiveWindow(form.Hwnd());
        PumpFor(50);
    }
    void TearDown() override { form.Unload(); }
};

TEST_F(FormsKeyboard, TabGoesThroughTheStopsInTheOrderTheyWereMade) {
    // The drawn controls' stop has no size: it takes nothing of the picture.
    RECT r{};
    GetWindowRect(form.stop.Hwnd(), &r);
    EXPECT_TRUE(IsRectEmpty(&r));
    // A picture box that is a stop is no control parent.
    EXPECT_EQ(GetWindowLongW(form.strip.Hwnd(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);

    SetFocus(form.stop.Hwnd());
    auto at = [&] {
        HWND f = GetFocus();
        if (f == form.stop.Hwnd()) {
            return std::string("stop");
        }
        if (form.combo.HasFocus()) {
            return std::string("combo");
        }
        return std::string(f == form.strip.Hwnd() ? "strip" : "?");
    };
    std::vector<std::string> seen{at()};
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB);
        seen.push_back(at());
    }
    Press(VK_TAB, true);
    seen.push_back(at());
    EXPECT_EQ(seen, (std::vector<std::string>{"stop", "combo", "strip", "stop", "strip"}));

    // A stop no longer: Tab passes it by.
    form.strip.SetTabStop(false);
    SetFocus(form.stop.Hwnd());
    Press(VK_TAB);
    Press(VK_TAB);
    EXPECT_EQ(at(), "stop");
}

TEST_F(FormsKeyboard, KeysGoToTheFocusedControlAndEnterAndEscapeToTheForm) {
    SetFocus(form.stop.Hwnd());
    for (WPARAM key : {VK_DOWN, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_LEFT}) {
        Press(key);
    }
    SetFocus(form.strip.Hwnd());
    // The strip wants no arrows: they move nothing and reach it not.
    for (WPARAM key : {VK_SPACE, VK_DOWN, VK_RETURN}) {
        Press(key);
    }
    EXPECT_EQ(form.keys,
              (std::vector<std::string>{"stop Down", "stop Space", "form Enter", "form Escape",
                                        "stop Left", "strip Space", "form Enter"}));
}

TEST_F(FormsKeyboard, FocusCuesShowFromTheStartOrOnceAKeyMovesTheFocus) {
    const bool always = CuesAlways();
    int changes = 0;
    form.stop.onCuesChanged = [&] { ++changes; };
    SetFocus(form.stop.Hwnd());
    EXPECT_EQ(form.stop.ShowsFocusCues(), always);
    EXPECT_EQ(forms::FocusCuesShown(form.Hwnd()), always);
    // A key that moves no focus shows no cues.
    Press(VK_SPACE);
    EXPECT_EQ(form.stop.ShowsFocusCues(), always);
    Press(VK_TAB);
    EXPECT_TRUE(form.stop.ShowsFocusCues());
    EXPECT_TRUE(form.strip.ShowsFocusCues());
    EXPECT_TRUE(forms::FocusCuesShown(form.Hwnd()));
    Press(VK_TAB);
    EXPECT_EQ(changes, always ? 0 : 1);
}

TEST_F(FormsKeyboard, ActivationGivesTheFocusBackOnceAKeyHasMovedIt) {
    TestForm other(L"Forms keyboard, the other", 100, 100);
    other.Show();
    auto awayAndBack = [&] {
        SetActiveWindow(other.Hwnd());
        PumpFor(50);
        EXPECT_NE(GetFocus(), form.strip.Hwnd());
        SetActiveWindow(form.Hwnd());
        PumpFor(50);
        return GetFocus();
    };
    // The mouse's focus is not kept, whether the cues show or not: the form
    // starts where it starts.
    form.SetActivationFocus(form.stop.Hwnd());
    SetFocus(form.strip.Hwnd());
    EXPECT_EQ(awayAndBack(), form.stop.Hwnd());
    // Once a key has moved the focus, it comes back where it was.
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), form.strip.Hwnd());
    EXPECT_EQ(awayAndBack(), form.strip.Hwnd());
    other.Unload();
}

TEST_F(FormsKeyboard, AComboBoxReadsFocusedWhileItsTextFieldHasTheFocus) {
    form.combo.SetAccessible(std::make_shared<forms::AccessibleControl>([] {
        forms::AccessibleDescription d;
        d.role = forms::AccessibleRole::ComboBox;
        d.name = L"combo";
        return d;
    }));
    forms::ComRef<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(form.combo.ControlHwnd(), OBJID_CLIENT,
                                         __uuidof(IAccessible), object.PutVoid()),
              S_OK);
    auto state = [&] {
        return AccessibleNumber(&IAccessible::get_accState, object.get(), CHILDID_SELF);
    };
    SetFocus(form.stop.Hwnd());
    Press(VK_TAB);
    ASSERT_TRUE(form.combo.HasFocus());
    ASSERT_NE(GetFocus(), form.combo.ControlHwnd()); // its text field has it
    EXPECT_EQ(state(), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);
    Press(VK_TAB);
    EXPECT_EQ(state(), STATE_SYSTEM_FOCUSABLE);
}

// A drawn control of two parts.
class Rows : public forms::AccessibleSource {
  public:
    int PartCount() override { return 2; }
    forms::AccessibleDescription Describe(int part) override {
        forms::AccessibleDescription d;
        if (part == 0) {
            d.role = forms::AccessibleRole::Grouping;
            d.name = L"rows";
            return d;
        }
        d.role = forms::AccessibleRole::RadioButton;
        d.name = part == 1 ? L"one" : L"two";
        d.checked = part == chosen;
        d.defaultAction = L"check";
        return d;
    }
    std::optional<RECT> PartRect(int part) override {
        return RECT{10, 10 + 20 * part, 60, 30 + 20 * part};
    }
    int FocusedPart() override { return chosen; }
    void DoDefaultAction(int part) override { chosen = part; }
    int chosen = 1;
};

TEST_F(FormsKeyboard, AControlsObjectTellsWhatItsSourceSays) {
    auto rows = std::make_shared<Rows>();
    form.stop.SetAccessible(rows);
    forms::ComRef<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(form.stop.Hwnd(), OBJID_CLIENT, __uuidof(IAccessible),
                                         object.PutVoid()),
              S_OK);
    long parts = 0;
    object->get_accChildCount(&parts);
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(AccessibleName(object.get(), CHILDID_SELF), L"rows");
    EXPECT_EQ(AccessibleName(object.get(), 2), L"two");
    EXPECT_EQ(AccessibleNumber(&IAccessible::get_accRole, object.get(), CHILDID_SELF),
              ROLE_SYSTEM_GROUPING);
    EXPECT_EQ(AccessibleNumber(&IAccessible::get_accRole, object.get(), 1),
              ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_EQ(AccessibleNumber(&IAccessible::get_accState, object.get(), 1),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    long x = 0, y = 0, w = 0, h = 0;
    object->accLocation(&x, &y, &w, &h, AccessiblePart(2));
    EXPECT_EQ((std::vector<long>{x, y, w, h}), (std::vector<long>{10, 50, 50, 20}));
    VARIANT hit;
    object->accHitTest(20, 35, &hit);
    EXPECT_EQ(hit.vt == VT_I4 ? hit.lVal : -1, 1);
    // The default action runs from the message loop, after the call.
    EXPECT_EQ(object->accDoDefaultAction(AccessiblePart(2)), S_OK);
    EXPECT_EQ(rows->chosen, 1);
    PumpFor(50);
    EXPECT_EQ(rows->chosen, 2);
    // The window's states are the system's, the parts share them; the focus
    // of the window is its focused part's; the source adds what is its own.
    const long focusable = STATE_SYSTEM_FOCUSABLE, checked = STATE_SYSTEM_CHECKED;
    const long focused = STATE_SYSTEM_FOCUSED, invisible = STATE_SYSTEM_INVISIBLE;
    auto states = [&] {
        std::vector<long> all;
        for (long part : {static_cast<long>(CHILDID_SELF), 1L, 2L}) {
            all.push_back(AccessibleNumber(&IAccessible::get_accState, object.get(), part));
        }
        return all;
    };
    const struct {
        bool focus, shown;
        std::vector<long> expected; // the control, part 1, part 2
    } cases[] = {
        {false, true, {focusable, focusable, focusable | checked}},
        {true, true, {focusable, focusable, focused | focusable | checked}},
        {true,
         false,
         {invisible | focusable, invisible | focusable, invisible | focused | focusable | checked}},
        {false,
         false,
         {invisible | focusable, invisible | focusable, invisible | focusable | checked}},
    };
    for (const auto& c : cases) {
        form.stop.SetWindowVisible(c.shown);
        SetFocus(c.focus ? form.stop.Hwnd() : form.strip.Hwnd());
        PumpFor(20);
        EXPECT_EQ(states(), c.expected) << c.focus << c.shown;
    }
    form.stop.SetWindowVisible(true);
    // A control without parts (the form) leaves the windows inside it to the
    // system's object: they stay reachable below it.
    form.SetAccessible(std::make_shared<forms::AccessibleControl>([] {
        forms::AccessibleDescription d;
        d.role = forms::AccessibleRole::Dialog;
        d.name = L"keys";
        return d;
    }));
    forms::ComRef<IAccessible> top;
    ASSERT_EQ(
        AccessibleObjectFromWindow(form.Hwnd(), OBJID_CLIENT, __uuidof(IAccessible), top.PutVoid()),
        S_OK);
    EXPECT_EQ(AccessibleName(top.get(), CHILDID_SELF), L"keys");
    EXPECT_EQ(AccessibleNumber(&IAccessible::get_accRole, top.get(), CHILDID_SELF),
              ROLE_SYSTEM_DIALOG);
    long inside = 0;
    top->get_accChildCount(&inside);
    EXPECT_EQ(inside, 3); // the stop, the combo box, the strip
    // The control gone, its object says so rather than reading freed memory.
    form.stop.SetAccessible(nullptr);
    rows.reset();
    EXPECT_TRUE(FAILED(object->get_accChildCount(&parts)));
}

} // namespace
