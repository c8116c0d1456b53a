// A picture box: a window inside its container that draws what the program
// draws on it, holds windowless controls of its own, and can show a picture.
//
//   forms::PictureBox work{form};
//   work.SetAutoRedraw(true);
//   work.MoveTwips(0, 0, 4635, 375);          // or Move(0, 0, 309, 25) in pixels
//   work.SetDrawingFont({"MS UI Gothic", 9, true, 128});
//   TextOutW(work.Dc(), 2, 2, L"...", 3);
//   work.Refresh();
//
// With SetAutoRedraw(true) its drawing goes to a persistent image (a memory
// bitmap, Dc()) that repaints the window, so what is drawn stays after the
// window was covered, and stays when the box is resized; call Refresh() to
// show new drawing. Without it Dc() is the window's own DC and drawing shows
// at once but is lost when the window is covered.
//
// The form's Tab looks for controls inside a picture box, unless the box is a
// tab stop itself (SetTabStop, before its window is made).
#pragma once

#include <windows.h>

#include <functional>

#include "child_window_win32.h"
#include "container_win32.h"
#include "picture_win32.h"

namespace forms {

class PictureBox : public Container, public ChildWindow {
  public:
    explicit PictureBox(Container& parent);
    ~PictureBox() override;

    // Design properties; take effect at once.
    void SetAutoRedraw(bool on);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetBorder(bool on); // a single line around the box
    // Sizes the box to its picture whenever it gets one.
    void SetAutoSize(bool on);
    // The picture is the background of the box: Cls() brings it back.
    void SetPicture(PicturePtr picture);
    const PicturePtr& GetPicture() const { return picture_; }
    void SetForeColor(COLORREF colour);
    COLORREF ForeColor() const { return foreColor_; }

    // The drawing surface for GDI calls: the persistent image with AutoRedraw,
    // the window's own DC without. Null before the window exists. Its font is
    // the box's DrawingFont() (setting the font it has does nothing, so a
    // caller may set it every frame), its text colour ForeColor(), its text
    // background transparent.
    HDC Dc();
    // The persistent image (with AutoRedraw): its DC for raster operations
    // between boxes, its pixels for the blend (drawing_win32.h).
    PersistentImage& Surface() { return image_; }
    // Clears to the back colour (and the picture).
    void Cls();

    HWND ControlHwnd() const override { return Hwnd(); }

    // Without AutoRedraw: draws what the window shows when it is repainted.
    std::function<void(HDC)> onPaint;

  protected:
    void CreateIn(HWND parentHwnd) override;
    DWORD ControlParentStyle() const override { return tabStop_ ? 0 : WS_EX_CONTROLPARENT; }
    void PaintBackground(HDC dc, const RECT& area) override;
    void OnFontChanged() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void PrepareDc(HDC dc);
    void SizeImage();

    bool autoRedraw_ = false;
    bool fontSet_ = false; // else the container's font when the window is made
    bool border_ = false;
    bool autoSize_ = false;
    COLORREF foreColor_ = RGB(0, 0, 0);
    PicturePtr picture_;
    PersistentImage image_;
    HDC windowDc_ = nullptr; // the class's own DC: lives with the window
};

} // namespace forms
