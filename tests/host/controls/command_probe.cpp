// A small program of the button's end-to-end test: two buttons at known
// places, so that screenshots can tell which skin each shows.
//
//   command_probe.exe FOLDER   FOLDER holds skin_normal.bmp ... skin_disable.bmp
//
// The form, without a border at 0, 0, 400 x 240 pixels, dark blue, titled
// "Command probe N" where N counts the clicks raised by either button:
// Its font is ＭＳ Ｐゴシック 9.75 points, Japanese character set, which the
// captions take as their ambient font.
//   - a combo box at 200, 40, 120 x 24 (the first in the Tab order);
//   - an enabled button at 600, 600 twips, 1095 x 375, captioned "設定";
//   - a button at 600, 1500 twips, the same size, captioned "ｷｬﾝｾﾙ", stored
//     with Enabled False.
// Both buttons are initialised when the form loads, as the settings dialog does.
#include <windows.h>

#include <memory>
#include <string>

#include "Command_win32.h"
#include "app.h"
#include "controls_win32.h"
#include "form_win32.h"

namespace {

forms::PropertyBag Layout(const char* caption, bool enabled) {
    forms::PropertyBag bag;
    bag.Write("Caption", caption, "Command");
    bag.WriteBool("Enabled", enabled, true);
    return bag;
}

class ProbeForm : public forms::Form {
  public:
    explicit ProbeForm(std::shared_ptr<const CommandSkins> skins)
        : Form(L"Command probe 0"), skins_(std::move(skins)) {
        SetBorderStyle(forms::BorderStyle::None);
        SetBackColor(RGB(0, 0, 64));
        // The buttons' captions take the form's font, as in the settings dialog.
        SetDrawingFont({"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                        "\xE3\x83\x83\xE3\x82\xAF", // ＭＳ Ｐゴシック
                        9.75, false, 128});
        Move(0, 0, 400 * 15, 240 * 15);
        combo.Move(200, 40, 120, 24);
        combo.AddItem(L"1");
        enabled.MoveTwips(600, 600, 1095, 375);
        disabled.MoveTwips(600, 1500, 1095, 375);
        enabled.Click = [this] { Count(); };
        disabled.Click = [this] { Count(); };
    }

  protected:
    void OnLoad() override {
        enabled.Initialize();
        disabled.Initialize();
    }

  private:
    void Count() {
        ++clicks_;
        SetCaption(L"Command probe " + std::to_wstring(clicks_));
    }

    std::shared_ptr<const CommandSkins> skins_;
    int clicks_ = 0;
    forms::ComboBox combo{*this};
    Command enabled{*this, Layout("\xE8\xA8\xAD\xE5\xAE\x9A", true), skins_}; // 設定
    Command disabled{*this,
                     Layout("\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99", false),
                     skins_}; // ｷｬﾝｾﾙ
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        return 2;
    }
    auto skins = CommandSkins::FromFolder(argv[1]);
    LocalFree(argv);
    for (int i = 0; i < kCommandSkinCount; ++i) {
        if (!skins->Get(static_cast<CommandSkin>(i))) {
            return 3; // a test without its pictures proves nothing
        }
    }
    ProbeForm form(skins);
    form.Show();
    forms::Run();
    return 0;
}
