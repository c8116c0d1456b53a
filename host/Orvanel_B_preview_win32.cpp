#include "Orvanel_B_preview_win32.h"

#include <windows.h>

#include <cstdint>

#include "Orvanel_B_preview.h"
#include "Orvanel_R_win32.h"
#include "app.h"

namespace {

// A handle as the panel writes it: the 32 bits that identify a window, which
// a 64-bit program widens with their sign.
HWND HwndFrom(std::int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
}

class SystemPreview : public PreviewPlatform {
  public:
    explicit SystemPreview(std::string cmdline) : cmdline_(std::move(cmdline)) {}

    std::string CommandLine() override { return cmdline_; }
    bool IsWindow(std::int32_t handle) override { return ::IsWindow(HwndFrom(handle)) != FALSE; }
    PaneRect WindowRect(std::int32_t handle) override {
        RECT r{};
        if (!GetWindowRect(HwndFrom(handle), &r)) {
            return PaneRect{};
        }
        return PaneRect{r.left, r.top, r.right, r.bottom};
    }
    double TwipsPerPixelX() override { return forms::TwipsPerPixelX(); }
    double TwipsPerPixelY() override { return forms::TwipsPerPixelY(); }
    void LoadForm() override { Form().Load(); }
    bool AdoptForm(std::int32_t pane) override {
        HWND form = Form().Hwnd();
        if (!form) {
            return false;
        }
        // A window is a child or a pop-up, never both: the pop-up style goes
        // before the pane becomes its parent, as Windows asks of SetParent.
        LONG style = GetWindowLongA(form, GWL_STYLE);
        SetWindowLongA(form, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
        SetParent(form, HwndFrom(pane));
        return GetAncestor(form, GA_PARENT) == HwndFrom(pane);
    }
    void PlaceForm(double left, double top, double width, double height) override {
        Form().Move(left, top, width, height);
    }
    void PlaceImage(int x, int y, int width, int height) override {
        Form().Img_Prev.Move(x, y, width, height);
    }
    void ShowForm() override { Form().Show(); }
    [[noreturn]] void End() override { forms::End(); }

  private:
    static Orvanel_R& Form() {
        static Orvanel_R form;
        return form;
    }

    std::string cmdline_;
};

} // namespace

void ShowPreview(const std::string& cmdline) {
    SystemPreview platform(cmdline);
    ShowPreview(platform);
}
