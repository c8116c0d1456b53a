// A small program of the banner's end-to-end test: a black form titled
// "Banner probe" at 0, 0, 481 x 231 pixels, with the banner strip where the
// settings dialog has it (12, 180, 309 x 25) and its frame timer running.
// A click at the form's top left corner (0..40, 0..40) stops the timer, as
// the dialog's unload does before its closing animation.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Banner.h"
#include "Banner_win32.h"
#include "app.h"
#include "form_win32.h"

namespace {

forms::PicturePtr Grey(int width, int height, int centre, int halfWidth) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int d = x > centre ? x - centre : centre - x;
            const std::uint32_t g = d < halfWidth ? 174u * (halfWidth - d) / halfWidth : 0u;
            pixels[static_cast<std::size_t>(y) * width + x] = g << 16 | g << 8 | g;
        }
    }
    return forms::Picture::FromPixels(width, height, pixels.data());
}

class ProbeForm : public forms::Form {
  public:
    explicit ProbeForm(BannerSprites sprites)
        : Form(L"Banner probe"), banner(*this, picDisplay, Timer1, sprites) {
        SetBorderStyle(forms::BorderStyle::None);
        SetShowInTaskbar(false);
        SetBackColor(RGB(0, 0, 0));
        Move(0, 0, 481 * 15, 231 * 15);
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
    BannerSprites sprites;
    sprites.hilite = Grey(kHiLiteWidth, kHiLiteHeight, 40, 15);
    for (int i = 0; i < kStarCount; ++i) {
        sprites.stars[i] = Grey(kStarSize, kStarSize, 13, 4 + 2 * i);
    }
    ProbeForm form(sprites);
    form.Show();
    forms::Run();
    return 0;
}
