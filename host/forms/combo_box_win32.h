// A combo box: an editable text with a drop-down list of items.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessible_win32.h"
#include "child_window_win32.h"
#include "container_win32.h"
#include "font_win32.h"

namespace forms {

// An editable text with a drop-down list of items. Move() gives the height of
// the text field; the list drops below it.
class ComboBox : public ChildWindow {
  public:
    explicit ComboBox(Container& parent);
    ~ComboBox() override;

    void SetText(const std::wstring& text);
    std::wstring Text() const;
    void AddItem(const std::wstring& item);
    void Clear();
    int ListCount() const;
    std::wstring List(int index) const;
    // Until it is given a font of its own it takes its container's when its
    // window is made.
    void SetFont(const FontDescription& font);

    // The focus is in the box (in its text field).
    bool HasFocus() const;
    // The drop-down list is open.
    bool ListOpen() const;
    // What a screen reader is told of the box: the system's own object of a
    // combo box names nothing under Wine.
    void SetAccessible(std::shared_ptr<AccessibleSource> source);

    HWND ControlHwnd() const override { return hwnd_.get(); }

  protected:
    void CreateIn(HWND parentHwnd) override;
    void ParentClosing() override;
    void ParentGone() override;
    void Placed(const RECT& old) override;

  private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);

    std::shared_ptr<AccessibleSource> accessible_;
    std::wstring text_;                      // until the window exists
    std::vector<std::wstring> items_;        // ditto
    std::optional<FontDescription> ownFont_; // the container's until set
    GdiFont fontHandle_;
    UniqueWindow hwnd_; // last: goes before the font it uses
};

} // namespace forms
