#include "Orvanel_P_win32.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <utility>

#include "Orvanel_B.h"
#include "Orvanel_B_win32.h"
#include "app.h"
#include "names.h"
#include "picture_win32.h"
#include "resource_ids.h"
#include "twips.h"
#include "version.h"
#include "wide_win32.h"

namespace {

// The design size of the window, in twips.
constexpr double kWidthTwips = 7215;
constexpr double kHeightTwips = 3465;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// Labels and buttons.
const forms::FontDescription kDialogFont{u8"ＭＳ Ｐゴシック", 9.75, false, 128};
const forms::FontDescription kPanelFont{"Tahoma", 8.25, false, 0};

const char kCreditLine[] = u8"企画・制作  Orvanel Project    Ver." ORVANEL_VERSION_TEXT;

void WhiteLabel(forms::Label& label, const char* utf8Caption) {
    label.SetFont(kDialogFont);
    label.SetForeColor(kWhite);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetCaption(forms::WidenUtf8(utf8Caption));
}

// The place of a row (0 to 2) among the choice's parts: its place on the
// screen, from 1.
int PartOfRow(int row) {
    return static_cast<int>(PlaceOnScreen(row)) + 1;
}

// A rectangle of `from`'s client area on the screen.
RECT OnScreen(HWND from, RECT r) {
    MapWindowPoints(from, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A label sized to its text, standing at a place in twips.
void TextLabel(forms::Label& label, double left, double top, const char* utf8Caption) {
    WhiteLabel(label, utf8Caption);
    label.MoveTwips(left, top, 0, 0);
    label.SetAutoSize(true);
}

} // namespace

// The music choice to a screen reader: a group of three radio buttons, the
// rows in their order on the screen.
class Orvanel_P::ChoiceSpeech final : public forms::AccessibleSource {
  public:
    explicit ChoiceSpeech(Orvanel_P& dialog) : d_(dialog) {}

    int PartCount() override { return static_cast<int>(kRowsOnScreen.size()); }

    forms::AccessibleDescription Describe(int part) override {
        forms::AccessibleDescription d;
        if (part == 0) {
            d.role = forms::AccessibleRole::Grouping;
            d.name = d_.lbl15.Caption();
            return d;
        }
        const int row = RowOf(part);
        d.role = forms::AccessibleRole::RadioButton;
        d.name = d_.lbl_BGM[static_cast<std::size_t>(row)].Caption();
        d.defaultAction = L"チェック";
        d.checked = BgmMode == row;
        return d;
    }

    std::optional<RECT> PartRect(int part) override {
        HWND panel = d_.Pic_C0.Hwnd();
        if (!panel) {
            return std::nullopt;
        }
        if (part > 0) {
            return OnScreen(panel, d_.RowRect(RowOf(part)));
        }
        RECT all{};
        for (int row : kRowsOnScreen) {
            const RECT r = d_.RowRect(row);
            UnionRect(&all, &all, &r);
        }
        return OnScreen(panel, all);
    }

    int FocusedPart() override { return PartOfRow(FocusedRow(BgmMode)); }

    void DoDefaultAction(int part) override {
        if (part > 0 && part <= PartCount()) {
            d_.controller_.OnModeRowMouseDown(RowOf(part));
        }
    }

  private:
    // `part` is one of the rows, 1 to PartCount().
    static int RowOf(int part) { return kRowsOnScreen.at(static_cast<std::size_t>(part - 1)); }

    Orvanel_P& d_;
};

Orvanel_P::Orvanel_P() : Form(orvanel::Wide(orvanel::kDialogTitle).text) {
    SetBorderStyle(forms::BorderStyle::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetIcon(LoadIconW(forms::ModuleInstance(), MAKEINTRESOURCEW(IDI_ORVANEL)));
    // The design colours; the load turns them black.
    SetBackColor(RGB(0x80, 0x80, 0x80));
    Form::Move(0, 0, kWidthTwips, kHeightTwips);
    Layout();
    Timer1.SetInterval(30);
    Speak();
}

void Orvanel_P::Speak() {
    using forms::AccessibleDescription;
    using forms::AccessibleRole;
    SetAccessible(std::make_shared<forms::AccessibleControl>([this] {
        AccessibleDescription d;
        d.role = AccessibleRole::Dialog;
        d.name = Caption();
        return d;
    }));
    BGM_Choice.SetAccessible(std::make_shared<ChoiceSpeech>(*this));
    // Named by the label beside it, as the screen shows it.
    BGM_Repeat.SetAccessible(std::make_shared<forms::AccessibleControl>([this] {
        AccessibleDescription d;
        d.role = AccessibleRole::ComboBox;
        d.name = lbl14.Caption();
        d.value = BGM_Repeat.Text();
        return d;
    }));
    // Its caption is three dots: it is named for what it does.
    Cmd_BGM.SetAccessibleName(L"参照");
}

forms::PropertyBag Orvanel_P::ButtonLayout(const char* caption) {
    forms::PropertyBag bag;
    bag.Write("Caption", caption, "Command");
    bag.Write("Font", forms::FontToText(kDialogFont), "");
    return bag;
}

void Orvanel_P::Layout() {
    Pic_C0.MoveTwips(180, 420, 6795, 2175);
    Pic_C0.SetBackColor(RGB(0xE0, 0xE0, 0xE0));
    Pic_C0.SetDrawingFont(kPanelFont);

    Picture1.SetAutoSize(true);
    Picture1.MoveTwips(4980, 0, 1800, 1350);
    Picture1.SetPicture(forms::Picture::FromResource(IDB_DIALOG_STILL));

    Shape3.MoveTwips(300, 180, 1695, 315);
    Shape3.SetBorderColor(kWhite);
    WhiteLabel(lbl15, "BGM");
    lbl15.MoveTwips(300, 240, 1665, 195);
    lbl15.SetAlignment(forms::Alignment::Center);

    // The rows, top to bottom: audio CD (1), no music (0), music file (2).
    const double rowTop[3] = {900, 600, 1200};
    const char* rowCaption[3] = {u8"無し", u8"音楽CD", u8"MP3、WAV"};
    for (int row = 0; row < 3; ++row) {
        Img_BGM[row].MoveTwips(300, rowTop[row], 195, 195);
        TextLabel(lbl_BGM[row], 540, rowTop[row], rowCaption[row]);
        auto select = [this, row](const forms::MouseArgs&) { controller_.OnModeRowMouseDown(row); };
        Img_BGM[row].onMouseDown = select;
        lbl_BGM[row].onMouseDown = select;
    }
    BGM_Choice.SetWantsArrows(true);
    BGM_Choice.onKeyDown = [this](forms::Key key) { OnKey(key); };
    BGM_Choice.onGotFocus = [this] { ShowChoiceFocus(); };
    BGM_Choice.onLostFocus = [this] { ShowChoiceFocus(); };
    BGM_Choice.onCuesChanged = [this] { ShowChoiceFocus(); };

    BGM_Repeat.MoveTwips(1380, 540, 615, 300);
    TextLabel(lbl14, 2040, 600, u8"曲目をﾘﾋﾟｰﾄ");
    Cmd_BGM.MoveTwips(540, 1440, 435, 315);
    Cmd_BGM.Click = [this] { controller_.OnFileButtonClick(); };
    WhiteLabel(lbl_Fname, "");
    lbl_Fname.MoveTwips(1020, 1440, 5355, 435);
    lbl_Fname.SetBorder(true);

    Cmd_Set.MoveTwips(4800, 2700, 1095, 375);
    Cmd_Set.Click = [this] { controller_.OnSaveClick(); };
    Cmd_Can.MoveTwips(5940, 2700, 1035, 375);
    Cmd_Can.Click = [this] { controller_.OnCancelClick(); };

    picDisplay.MoveTwips(180, 2700, 4635, 375);
    picDisplay.SetBackColor(kBlack);
    picDisplay.onKeyDown = [this](forms::Key key) { OnKey(key); };
    TextLabel(lbl7, 180, 3060, kCreditLine);

    Img_Ra[0].MoveTwips(8040, 300, 180, 180);
    Img_Ra[0].SetPicture(forms::Picture::FromResource(IDB_BOX_EMPTY));
    Img_Ra[1].MoveTwips(8040, 600, 180, 180);
    Img_Ra[1].SetPicture(forms::Picture::FromResource(IDB_BOX_FILLED));
}

void Orvanel_P::OnLoad() {
    HoldEveryControl();
    // The keyboard starts at the music choice.
    SetActivationFocus(BGM_Choice.Hwnd());
    controller_.OnLoad();
}

// The design's outer size was drawn for thinner window frames than those of
// Windows 10 and 11, which would cut off the buttons and the credit line: the
// window grows until its client area holds every control with a small margin
// (60 twips) to the right and below.
void Orvanel_P::HoldEveryControl() {
    const int rightMargin = forms::TwipsToPixels(60, TwipsPerPixelX());
    const int bottomMargin = forms::TwipsToPixels(60, TwipsPerPixelY());
    const int wider = Pic_C0.Left() + Pic_C0.Width() + rightMargin - ScaleWidth();
    const int taller = lbl7.Top() + lbl7.Height() + bottomMargin - ScaleHeight();
    if (wider > 0 || taller > 0) {
        Form::Move(LeftTwips(), TopTwips(), WidthTwips() + std::max(wider, 0) * TwipsPerPixelX(),
                   HeightTwips() + std::max(taller, 0) * TwipsPerPixelY());
    }
}

void Orvanel_P::OnUnload() {
    controller_.OnUnload();
}

void Orvanel_P::OnDialogKey(forms::Key key) {
    OnKey(key);
}

void Orvanel_P::OnKey(forms::Key key) {
    controller_.OnKey(key, FocusedStop(), BGM_Repeat.ListOpen());
}

DialogStop Orvanel_P::FocusedStop() const {
    const std::pair<bool, DialogStop> stops[] = {
        {BGM_Choice.HasFocus(), DialogStop::MusicChoice},
        {BGM_Repeat.HasFocus(), DialogStop::Repeat},
        {Cmd_BGM.HasFocus(), DialogStop::FileButton},
        {Cmd_Set.HasFocus(), DialogStop::Save},
        {Cmd_Can.HasFocus(), DialogStop::Cancel},
        {picDisplay.HasFocus(), DialogStop::Banner},
    };
    for (const auto& [has, stop] : stops) {
        if (has) {
            return stop;
        }
    }
    return DialogStop::None;
}

RECT Orvanel_P::RowRect(int row) const {
    const RECT box = Img_BGM[static_cast<std::size_t>(row)].Bounds();
    const RECT caption = lbl_BGM[static_cast<std::size_t>(row)].Bounds();
    RECT both{};
    UnionRect(&both, &box, &caption);
    return both;
}

void Orvanel_P::ShowChoiceFocus() {
    const int row = FocusedRow(BgmMode);
    const bool focused = BGM_Choice.HasFocus();
    std::optional<RECT> cue;
    if (focused && BGM_Choice.ShowsFocusCues()) {
        // Around the caption, clear of its letters and of the box beside it.
        RECT r = lbl_BGM[static_cast<std::size_t>(row)].Bounds();
        InflateRect(&r, 1, 1);
        cue = r;
    }
    Pic_C0.SetFocusRect(cue);
    // The focus moved to another row: the choice says so itself.
    if (focused && announcedRow_ && *announcedRow_ != row) {
        forms::AnnounceFocus(BGM_Choice.Hwnd(), PartOfRow(row));
    }
    announcedRow_ = focused ? std::optional<int>(row) : std::nullopt;
}

double Orvanel_P::ScreenWidthTwips() {
    return forms::ScreenWidthTwips();
}

double Orvanel_P::ScreenHeightTwips() {
    return forms::ScreenHeightTwips();
}

double Orvanel_P::WindowWidthTwips() {
    return WidthTwips();
}

double Orvanel_P::WindowHeightTwips() {
    return HeightTwips();
}

void Orvanel_P::MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) {
    Form::Move(leftTwips, topTwips, WidthTwips(), HeightTwips());
}

void Orvanel_P::InitButtons() {
    for (Command* button : {&Cmd_Can, &Cmd_Set, &Cmd_BGM}) {
        button->Initialize();
    }
}

void Orvanel_P::SetBackColoursBlack() {
    SetBackColor(kBlack);
    Pic_C0.SetBackColor(kBlack);
}

void Orvanel_P::EnableRepeat(bool enabled) {
    // A disabled window loses the focus to nothing: the choice, whose row
    // disabled it, keeps it instead.
    if (!enabled && BGM_Repeat.HasFocus()) {
        SetFocus(BGM_Choice.Hwnd());
    }
    BGM_Repeat.SetWindowEnabled(enabled);
}

void Orvanel_P::EnableFileButton(bool enabled) {
    Cmd_BGM.SetEnabled(enabled ? kTrue16 : kFalse16);
}

void Orvanel_P::MarkRow(int row, bool selected) {
    Img_BGM[static_cast<std::size_t>(row)].SetPicture(Img_Ra[selected ? 1 : 0].GetPicture());
    forms::AnnounceStateChange(BGM_Choice.Hwnd(), PartOfRow(row));
    ShowChoiceFocus();
}

void Orvanel_P::SetRepeatText(const std::string& text) {
    BGM_Repeat.SetText(forms::WidenAnsi(text));
}

std::string Orvanel_P::RepeatText() {
    return forms::NarrowAnsi(BGM_Repeat.Text());
}

void Orvanel_P::AddRepeatEntry(const std::string& text) {
    BGM_Repeat.AddItem(forms::WidenAnsi(text));
}

void Orvanel_P::ShowFileName(const std::string& path) {
    lbl_Fname.SetCaption(forms::WidenAnsi(path));
}

void Orvanel_P::StartBanner() {
    banner_.Prepare();
}

void Orvanel_P::StopBanner() {
    banner_.Stop();
}

void Orvanel_P::OpenHomePage() {
    banner_.OpenHomePage();
}

std::optional<SettingsDialogPlatform::Point> Orvanel_P::CursorPos() {
    POINT p{};
    if (!GetCursorPos(&p)) {
        return std::nullopt;
    }
    return Point{p.x, p.y};
}

void Orvanel_P::AnimateOpen() {
    ::AnimateOpen(Hwnd());
}

void Orvanel_P::AnimateClose() {
    ::AnimateClose(Hwnd());
}

void Orvanel_P::SetDefaultPointer() {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

SettingsDialogPlatform::MusicFileChoice Orvanel_P::ChooseMusicFile() {
    // The wide dialog: its title and filter read right on any system, and the
    // chosen path comes whole, so a folder the ANSI code page cannot hold is
    // stored by a form that names it (BgmFileFor).
    constexpr DWORD kBufferSize = 255;
    wchar_t file[kBufferSize + 1] = {};
    wchar_t title[kBufferSize + 1] = {};
    const std::wstring filter =
        forms::WidenUtf8(u8"BGMﾌｧｲﾙ (MP3 WAV)") + L'\0' + L"*.MP3;*.WAV" + L'\0' + L'\0';
    const std::wstring dialogTitle = forms::WidenUtf8(u8"ﾌｧｲﾙを開く");

    OPENFILENAMEW request{};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    request.hwndOwner = Hwnd();
    request.hInstance = forms::ModuleInstance();
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 0;
    request.lpstrFile = file;
    request.nMaxFile = kBufferSize;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = kBufferSize;
    request.lpstrTitle = dialogTitle.c_str();
    request.Flags = 0;
    if (GetOpenFileNameW(&request) <= 0) {
        return {};
    }
    return {true, BgmFileFor(file)};
}

void Orvanel_P::ShowFileUnusable() {
    forms::MsgBox(forms::WidenUtf8(kMusicFileUnusableText));
}

std::string Orvanel_P::SettingsFile() {
    return SettingsFilePath();
}

std::optional<std::string> Orvanel_P::StoredSetting(const char* key, const std::string& file) {
    return ::StoredSetting(kSettingsSection, key, file);
}

bool Orvanel_P::WriteSetting(const char* key, const std::optional<std::string>& value,
                             const std::string& file) {
    return value ? ::WriteSetting(kSettingsSection, key, *value, file)
                 : RemoveSetting(kSettingsSection, key, file);
}

void Orvanel_P::ShowSaveRefused(const std::string&, SaveRefusal refusal) {
    // The settings file named as the user knows it: the program's folder as
    // the system gives it, not the short form the profile service was handed.
    forms::MsgBox(forms::WidenUtf8(SaveRefusedText(refusal)) + forms::AppPathW() +
                  orvanel::Wide(orvanel::kSettingsFileName).text);
}

void Orvanel_P::UnloadForm() {
    Form::Unload();
}
