// A combo box: an editable text with a drop-down list of items.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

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

    HWND ControlHwnd() const override { return hwnd_.get(); }

  protected:
    void CreateIn(HWND parentHwnd) override;
    void ParentClosing() override;
    void ParentGone() override;
    void Placed(const RECT& old) override;

  private:
    std::wstring text_;                      // until the window exists
    std::vector<std::wstring> items_;        // ditto
    std::optional<FontDescription> ownFont_; // the container's until set
    GdiFont fontHandle_;
    UniqueWindow hwnd_; // last: goes before the font it uses
};

} // namespace forms
