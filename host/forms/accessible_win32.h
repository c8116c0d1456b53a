// What a screen reader is told of a control that draws itself (the skinned
// button, the rows of a choice, a link strip), through Active Accessibility.
//
// A control gives its window an AccessibleSource; the window then answers
// WM_GETOBJECT for its client area with an object of its own, which asks the
// source for the control's role, name, value, state and default action, and
// for those of its parts (rows inside a choice, counted from 1; 0 is the
// control itself). What the source does not know (the parent, the window's
// place among its siblings, and for a control without parts the windows
// inside it, such as a form's controls) comes from the system's standard
// object of the window. So do the states that are the window's (focused,
// focusable, unavailable, invisible), which its parts share: the source adds
// only what is the control's own. Screen readers in other processes reach the object through COM,
// so the thread that owns the window runs a COM apartment (com_win32.h).
//
//   button.SetAccessible(std::make_shared<forms::AccessibleControl>(
//       [] { return forms::AccessibleDescription{forms::AccessibleRole::PushButton, L"OK"}; },
//       [this] { Click(); }));
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace forms {

enum class AccessibleRole { Dialog, Grouping, PushButton, RadioButton, ComboBox, Link };

struct AccessibleDescription {
    AccessibleRole role = AccessibleRole::PushButton;
    std::wstring name;
    std::optional<std::wstring> value;
    std::wstring defaultAction; // empty: none
    // Unavailable though its window is enabled: the control's own Enabled is
    // off, or the part's.
    bool unavailable = false;
    bool checked = false;
};

class AccessibleSource {
  public:
    virtual ~AccessibleSource() = default;

    // Parts inside the control, 1 to PartCount().
    virtual int PartCount() { return 0; }
    // The control (part 0) or one of its parts.
    virtual AccessibleDescription Describe(int part) = 0;
    // A part's place on the screen; nothing gives the window's own rectangle.
    virtual std::optional<RECT> PartRect(int part) {
        (void)part;
        return std::nullopt;
    }
    // The part that holds the focus while the control's window has it (the
    // one that reads focused).
    virtual int FocusedPart() { return 0; }
    // What a click on the part does. It runs from the message loop once the
    // screen reader's call has returned, so a dialog it opens keeps no
    // screen reader waiting; only for a part the control has (0 to
    // PartCount()), whoever posted the message.
    virtual void DoDefaultAction(int part) { (void)part; }
};

// A control without parts, told by a function; its default action, if any,
// by another.
class AccessibleControl final : public AccessibleSource {
  public:
    explicit AccessibleControl(std::function<AccessibleDescription()> describe,
                               std::function<void()> action = {})
        : describe_(std::move(describe)), action_(std::move(action)) {}

    AccessibleDescription Describe(int) override { return describe_(); }
    void DoDefaultAction(int) override {
        if (action_) {
            action_();
        }
    }

  private:
    std::function<AccessibleDescription()> describe_;
    std::function<void()> action_;
};

// Posted to a window whose object was asked for a default action; wParam is
// the part. The window runs its source's DoDefaultAction as a handler.
inline constexpr UINT kDefaultActionMessage = WM_APP + 0x3F1;

// Where the focus of a control's window may be: on the window, or also on a
// window inside that is part of the control (a combo box's text field).
enum class FocusIn { Window, WindowOrInside };

// The answer to WM_GETOBJECT of `window`: an object over `source` for its
// client area, 0 for every other object (the system answers those).
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam,
                        const std::shared_ptr<AccessibleSource>& source,
                        FocusIn focusIn = FocusIn::Window);

// Posted to a window that got the focus on one of its parts (wParam): it
// tells screen readers so once the system has told them of the window.
inline constexpr UINT kAnnounceFocusMessage = WM_APP + 0x3F2;

// Tells screen readers that the focus is on a part of `window` (0: the
// control itself), or that a part's state changed. The system tells of a
// window that gets the focus itself.
void AnnounceFocus(HWND window, int part);
void AnnounceStateChange(HWND window, int part);

} // namespace forms
