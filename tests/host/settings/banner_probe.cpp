// A small program of the banner's end-to-end test: a black form titled
// "Banner probe" at 0, 0, 481 x 231 pixels, with the banner strip where the
// settings dialog has it (12, 180, 309 x 25) and its frame timer running.
// A click at the form's top left corner (0..40, 0..40) stops the timer, as
// the dialog's unload does before its closing animation.
#include <windows.h>

#include <string>

#include "Banner.h"
#include "Banner_win32.h"
#include "sprite_files_win32.h"
#include "app.h"
#include "test_form_win32.h"

namespace {

class ProbeForm : public TestForm {
  public:
    explicit ProbeForm(BannerSprites sprites)
        : TestForm(L"Banner probe", 481, 231), banner(*this, picDisplay, Timer1, sprites) {
        SetBackColor(RGB(0, 0, 0));
        picDisplay.Move(12, 180, kBannerWidth, kBannerHeight);
        onMouseDown = [this](const forms::MouseArgs& a) {
            if (a.x < 40 && a.y < 40) {
                banner.Stop();
            }
        };
    }
    forms::PictureBox picDisplay{*this};
    forms::Timer Timer1{*this};
    Banner banner;

  protected:
    void OnLoad() override { banner.Prepare(); }
    void OnUnload() override { banner.Stop(); }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ProbeForm form(SpritesFromFiles());
    form.Show();
    forms::Run();
    return 0;
}
