// What forms, picture boxes and user controls share: a window with a back
// colour, a drawing font (the font its controls take until given their own),
// windowless controls drawn over it, child windows, timers, mouse events, and
// the scale between twips and its pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "font_description.h"
#include "font_win32.h"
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

    Container* parent_;
    COLORREF backColor_ = RGB(0xC0, 0xC0, 0xC0);
    FontDescription font_;
    CachedFont fontHandle_;
    HCURSOR cursor_ = nullptr;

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

    std::vector<Graphic*> graphics_;
    std::vector<Timer*> timers_;
    std::vector<ChildWindow*> children_;
    Graphic* pressed_ = nullptr; // control that got the button press, for its release
};

} // namespace forms
