// The settings dialog as a form of the forms layer: title "<Orvanel>", a
// fixed single border, no minimise or maximise box. Every control stands at
// its place in twips, so the layout follows the screen's twips per pixel. Its
// handlers are those of SettingsDialogController (Orvanel_P.h).
//
// The keyboard's stops, in Tab order: the music choice (BGM_Choice, one stop
// for the three rows, which the panel goes on drawing), the repeat box,
// "...", "設定", "ｷｬﾝｾﾙ" and the banner. Each tells a screen reader what it
// is; the rows are parts of the choice, in their order on the screen.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "Banner_win32.h"
#include "Command_win32.h"
#include "Orvanel_P.h"
#include "controls_win32.h"
#include "focus_stop_win32.h"
#include "form_win32.h"

class Orvanel_P : public forms::Form, private SettingsDialogPlatform {
  public:
    Orvanel_P();

  private:
    // The buttons' skins, shared by the three; made before them.
    std::shared_ptr<const CommandSkins> skins_ = CommandSkins::FromResources();

  public:
    // The music panel and what it holds.
    forms::PictureBox Pic_C0{*this};
    forms::PictureBox Picture1{PanelContainer()};
    forms::Shape Shape3{Pic_C0};
    forms::Label lbl15{Pic_C0};
    std::array<forms::Image, 3> Img_BGM{forms::Image(Pic_C0), forms::Image(Pic_C0),
                                        forms::Image(Pic_C0)};
    std::array<forms::Label, 3> lbl_BGM{forms::Label(Pic_C0), forms::Label(Pic_C0),
                                        forms::Label(Pic_C0)};
    // The rows' keyboard stop; first in Tab order, so made before the rest.
    forms::FocusStop BGM_Choice{Pic_C0};
    forms::ComboBox BGM_Repeat{Pic_C0};
    forms::Label lbl14{Pic_C0};
    Command Cmd_BGM{Pic_C0, ButtonLayout("..."), skins_};
    forms::Label lbl_Fname{Pic_C0};

    // On the form.
    Command Cmd_Set{*this, ButtonLayout(u8"設定"), skins_};
    Command Cmd_Can{*this, ButtonLayout(u8"ｷｬﾝｾﾙ"), skins_};
    forms::PictureBox picDisplay{*this};
    forms::Label lbl7{*this};
    // Beyond the right edge, never seen: the two glyphs of the mode boxes.
    std::array<forms::Image, 2> Img_Ra{forms::Image(*this), forms::Image(*this)};

    // The banner's frame timer (30 ms); off until the banner starts it.
    forms::Timer Timer1{*this};

  private:
    // Draws in picDisplay on Timer1's ticks; made after both.
    Banner banner_{*this, picDisplay, Timer1, BannerSprites::FromResources()};

  protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnDialogKey(forms::Key key) override;

  private:
    // The panel as the container of what it holds (a picture box made from
    // the panel itself would be taken for a copy of it).
    forms::Container& PanelContainer() { return Pic_C0; }
    // The stored properties of a button of this form: its caption (UTF-8)
    // and the dialog's font.
    static forms::PropertyBag ButtonLayout(const char* caption);
    void Layout();
    void HoldEveryControl();
    class ChoiceSpeech;
    void Speak();
    void OnKey(forms::Key key);
    DialogStop FocusedStop() const;
    // The focus rectangle around the focused row's caption, and the row
    // announced, as the choice's focus and the keyboard cues stand.
    void ShowChoiceFocus();
    // A row's place: its box and caption, in the panel's pixels.
    RECT RowRect(int row) const;

    // SettingsDialogPlatform
    double ScreenWidthTwips() override;
    double ScreenHeightTwips() override;
    double WindowWidthTwips() override;
    double WindowHeightTwips() override;
    void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) override;
    void InitButtons() override;
    void SetBackColoursBlack() override;
    void EnableRepeat(bool enabled) override;
    void EnableFileButton(bool enabled) override;
    void MarkRow(int row, bool selected) override;
    void SetRepeatText(const std::string& text) override;
    std::string RepeatText() override;
    void AddRepeatEntry(const std::string& text) override;
    void ShowFileName(const std::string& path) override;
    void StartBanner() override;
    void StopBanner() override;
    void OpenHomePage() override;
    std::optional<Point> CursorPos() override;
    void AnimateOpen() override;
    void AnimateClose() override;
    void SetDefaultPointer() override;
    MusicFileChoice ChooseMusicFile() override;
    void ShowFileUnusable() override;
    std::string SettingsFile() override;
    std::optional<std::string> StoredSetting(const char* key, const std::string& file) override;
    bool WriteSetting(const char* key, const std::optional<std::string>& value,
                      const std::string& file) override;
    void ShowSaveRefused(const std::string& file, SaveRefusal refusal) override;
    void UnloadForm() override;

    SettingsDialogController controller_{*this};
    std::optional<int> announcedRow_; // the row a screen reader was told has the focus
};
