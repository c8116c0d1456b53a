// Forms: the top-level windows of the program.
//
// A form is a class derived from forms::Form that sets its design properties
// in its constructor and overrides the handlers it needs:
//
//   class Orvanel_X : public forms::Form {
//     public:
//       Orvanel_X() : Form(L"Main") {
//           SetBorderStyle(forms::BorderStyle::None);
//           SetShowInTaskbar(false);
//           Watch.SetInterval(100);
//           Watch.SetEnabled(true);             // starts when the window exists
//           Watch.onTick = [this] { OnWatch(); };
//       }
//       forms::Timer Watch{*this};
//     protected:
//       void OnLoad() override { ... }
//       bool OnQueryUnload(forms::UnloadReason) override { ...; return false; }
//   };
//
//   Load()       creates the window, hidden, with its child controls, starts
//                its enabled timers and runs OnLoad (their ticks wait until
//                OnLoad has returned). Loading a loaded form does nothing.
//   Show()       loads if needed and shows the window (modeless).
//   ShowModal()  loads if needed, disables the process's other windows, shows
//                the form and runs a nested message loop until it unloads.
//   Unload()     runs OnQueryUnload (which may cancel) and then OnUnload, and
//                destroys the window. A close request from outside (the close
//                box, WM_CLOSE, the end of the Windows session) goes the same way.
//                A window destroyed from outside (its parent went) leaves the
//                form unloaded without running a handler.
//   forms::Run() (app.h) runs the message loop until no form is loaded;
//   forms::End() ends the process at once and runs no further handler.
//
// Positions and sizes of forms are in twips (outer frame, screen coordinates;
// coordinates in the parent's client area once the window is made a child).
// Controls inside a form are placed in pixels or in twips (control_win32.h);
// drawing is in pixels.
//
// The keyboard: Tab and Shift+Tab move the focus through the tab stops in
// the order their controls were made; a form's handler OnDialogKey gets Enter
// (unless the focused control takes it itself) and Escape. When the form is
// activated, the focus goes to the control given to SetActivationFocus (or
// to the form itself); once a key has moved the focus, activated again after
// a dialog it owns or from another program, the form gives the focus back to
// the control that had it. Focus cues show from the first such key, or from
// the start when the user has asked to see them always.
//
// Handlers run one at a time: a handler called from another (Load from a
// handler, say) runs nested, but a timer tick never runs inside another
// handler or inside itself; see handlers_win32.h. An exception leaving a
// handler is swallowed there, so that it never unwinds through the system's
// message dispatch.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "container_win32.h"
#include "timer_win32.h"

namespace forms {

enum class BorderStyle { None, FixedSingle, Sizable, FixedDialog };

// Why a form is asked to unload (the values the host's handlers compare).
enum class UnloadReason {
    ControlMenu = 0,    // the close box or a WM_CLOSE from outside
    Code = 1,           // Unload() called by the program
    WindowsSession = 2, // the Windows session ends
};

class Form : public Container {
  public:
    explicit Form(std::wstring caption);
    ~Form() override;

    // Design properties; set them before Load (the caption also later).
    void SetCaption(const std::wstring& caption);
    const std::wstring& Caption() const { return caption_; }
    void SetBorderStyle(BorderStyle style) { border_ = style; }
    void SetControlBox(bool on) { controlBox_ = on; }
    void SetMinButton(bool on) { minButton_ = on; }
    void SetMaxButton(bool on) { maxButton_ = on; }
    void SetShowInTaskbar(bool on) { showInTaskbar_ = on; }
    void SetIcon(HICON icon); // not owned: a resource icon lives with the program

    // Outer frame in twips.
    void Move(double left, double top, double width, double height);
    double LeftTwips() const;
    double TopTwips() const;
    double WidthTwips() const;
    double HeightTwips() const;

    bool Load();
    void Show();
    void ShowModal();
    void Hide();
    // True when the form is unloaded afterwards (not cancelled).
    bool Unload() { return UnloadFor(UnloadReason::Code); }

    // The control (a window inside the form) that takes the focus when the
    // form is next activated.
    void SetActivationFocus(HWND control) { lastFocus_ = control; }

    bool Loaded() const { return loaded_; }
    bool Visible() const;
    int Level() const override { return level_; }

  protected:
    virtual void OnLoad() {}
    // True cancels the unload.
    virtual bool OnQueryUnload(UnloadReason reason) {
        (void)reason;
        return false;
    }
    virtual void OnUnload() {}
    // Enter or Escape, as the form's key handling hands them on.
    virtual void OnDialogKey(Key key) { (void)key; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnWindowGone() override;

  private:
    bool UnloadFor(UnloadReason reason);
    void Finish(); // after the unload handler: destroys the window
    void MarkUnloaded();
    void EnableOthers();
    bool RestoreFocus();

    std::wstring caption_;
    BorderStyle border_ = BorderStyle::Sizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    HICON icon_ = nullptr;
    double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600; // twips, until loaded
    bool loaded_ = false;
    bool unloading_ = false;
    bool sessionQueried_ = false;
    int level_ = 0;
    std::vector<HWND> disabledByModal_;
    HWND lastFocus_ = nullptr;   // inside the form, when it was last deactivated
    bool keyMovedFocus_ = false; // since it was loaded
};

// How many forms are loaded now.
int LoadedFormCount();

} // namespace forms
