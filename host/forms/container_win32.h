// What forms, picture boxes and user controls share: a window with a back
// colour, a drawing font (the font its controls take until given their own),
// windowless controls drawn over it, child windows, timers, mouse events, the
// scale between twips and its pixels, the keyboard (focus, keys, the form's
// keyboard cues) and what a screen reader is told of it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "accessible_win32.h"
#include "font_description.h"
#include "font_win32.h"
#include "keyboard_win32.h"
#include "keys.h"
#include "mouse_win32.h"
#include "window_win32.h"

namespace forms {

class ChildWindow;
class Graphic;
class PersistentImage;
class Timer;

class Container : public Window {
  public:
    COLORREF BackColor() const { return backColor_; }
    void SetBackColor(COLORREF colour);
    // The font text is drawn with on the container (and the one its controls
    // take until given their own). Setting the font it has already does nothing.
    const FontDescription& DrawingFont() const { return font_; }
    void SetDrawingFont(const FontDescription& font);
    // The drawing font as a GDI object (valid while the font is unchanged).
    HFONT DrawingFontHandle() { return fontHandle_.Get(font_); }

    // Client area in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Twips per pixel of the container's coordinates: the screen's, 1440
    // divided by its logical pixels per inch.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // A rectangle given in twips (left, top, width, height), in pixels.
    RECT PixelRect(double left, double top, double width, double height) const;

    // Repaints the window now.
    void Refresh();
    // The mouse pointer over this window; null gives the arrow.
    void SetMouseIcon(HCURSOR cursor) { cursor_ = cursor; }

    // Paints what the container shows in `area` (its coordinates) into `dc`:
    // how a transparent control inside it shows what lies behind it.
    void PaintContentFor(HDC dc, const RECT& area) { PaintContent(dc, area); }

    // The modal level of the form this container belongs to (handler_gate.h).
    virtual int Level() const;
    Container* ParentContainer() const { return parent_; }

    // Own mouse events (pixels, client coordinates), after the windowless
    // controls had theirs.
    std::function<void(const MouseArgs&)> onMouseDown;
    std::function<void(const MouseArgs&)> onMouseMove;
    std::function<void(const MouseArgs&)> onMouseUp;
    std::function<void()> onClick;

    // --- Keyboard and screen readers ---------------------------------------
    // A tab stop takes the focus from the form's Tab and Shift+Tab.
    void SetTabStop(bool on);
    bool TabStop() const { return tabStop_; }
    // The arrow keys come to the window as keys rather than moving the focus.
    void SetWantsArrows(bool on) { wantsArrows_ = on; }
    bool HasFocus() const { return Hwnd() && GetFocus() == Hwnd(); }
    // The form shows focus cues: the keyboard has been used in it, or the
    // user has asked to see them always.
    bool ShowsFocusCues() const { return (uiState_ & UISF_HIDEFOCUS) == 0; }
    // A dotted focus rectangle over the content (pixels of the client area),
    // or none.
    void SetFocusRect(const std::optional<RECT>& rect);
    // What the window tells a screen reader; without a source, the system's
    // standard object speaks for it.
    void SetAccessible(std::shared_ptr<AccessibleSource> source) {
        accessible_ = std::move(source);
    }
    const std::shared_ptr<AccessibleSource>& Accessible() const { return accessible_; }

    // Keys the window gets while it has the focus: Enter and Escape are the
    // form's (form_win32.h); Space comes once a press, an arrow key again
    // while it is held.
    std::function<void(Key)> onKeyDown;
    std::function<void(Key)> onKeyUp;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // The form's focus cues were shown or hidden.
    std::function<void()> onCuesChanged;

  protected:
    explicit Container(Container* parent) : parent_(parent) {}
    ~Container() override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints what lies under the windowless controls: by default the back colour.
    virtual void PaintBackground(HDC dc, const RECT& area);
    // Paints `area` from a persistent image that covers the client area from
    // its origin; what lies beyond the image takes the back colour.
    void PaintFromImage(HDC dc, const RECT& area, const PersistentImage& image);
    virtual void OnMouseDown(const MouseArgs& args);
    virtual void OnMouseMove(const MouseArgs& args);
    virtual void OnMouseUp(const MouseArgs& args);
    // The window exists: the child windows are made and the enabled timers start.
    void WindowReady();
    // Paints the container's picture and its windowless controls in `area`.
    void PaintContent(HDC dc, const RECT& area);
    // The drawing font changed (the old GDI font is still alive meanwhile).
    virtual void OnFontChanged() {}
    // A mouse button went down on the window, before any event of it runs.
    virtual void OnButtonPressed() {}
    void OnWindowGone() override;

    // The keyboard; by default each raises its event.
    virtual void OnKeyDown(Key key);
    virtual void OnKeyUp(Key key);
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    virtual void OnCuesChanged();
    // The answer to WM_GETDLGCODE: what the form's key handling leaves to the
    // window.
    virtual UINT DialogCode() const { return wantsArrows_ ? DLGC_WANTARROWS : 0; }
    // The extended style that makes the form's Tab look inside the window for
    // controls (a picture box holding some); a tab stop is a stop itself.
    virtual DWORD ControlParentStyle() const { return 0; }
    DWORD TabStopStyle() const { return tabStop_ ? WS_TABSTOP : 0; }

    Container* parent_;
    COLORREF backColor_ = RGB(0xC0, 0xC0, 0xC0);
    FontDescription font_;
    CachedFont fontHandle_;
    HCURSOR cursor_ = nullptr;
    bool tabStop_ = false;

  private:
    friend class Graphic;
    friend class Timer;
    friend class ChildWindow;
    void Add(Graphic* g) { graphics_.push_back(g); }
    void Add(ChildWindow* c) { children_.push_back(c); }
    void Add(Timer* t) { timers_.push_back(t); }
    void Remove(Graphic* g);
    void Remove(ChildWindow* c);
    void Remove(Timer* t);
    void MouseEvent(UINT message, WPARAM wParam, LPARAM lParam);
    Graphic* GraphicAt(POINT p) const;
    // Keyboard and screen-reader messages; true when handled.
    bool KeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void UpdateUiState(WPARAM wParam);

    std::vector<Graphic*> graphics_;
    std::vector<Timer*> timers_;
    std::vector<ChildWindow*> children_;
    Graphic* pressed_ = nullptr; // control that got the button press, for its release

    bool wantsArrows_ = false;
    WORD uiState_ = StartingUiState(); // the form tells of changes
    std::optional<RECT> focusRect_;
    std::shared_ptr<AccessibleSource> accessible_;
};

} // namespace forms
