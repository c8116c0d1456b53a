/*
 * Holds the settings dialog's logic apart from its windows: placement, the repeat list, key
 * handling and saving. The plain functions work on values, and SettingsDialogController acts
 * through platform_. OnLoad places and fills the dialog and starts the banner. Mouse and button
 * events reach the controller's handlers, and OnKey sends each key through DialogKeyOutcome to the
 * same handlers a click would use. BgmMode, BgmRepeat and BgmFile hold the choices between events.
 * OnSaveClick writes them as three keys of the settings file and puts back the earlier values if a
 * write fails.
 */
#include "Orvanel_P.h"

#include <algorithm>
#include <cstddef>

#include "Orvanel_B.h"
#include "text.h"

namespace {

constexpr int kModeRows = 3;
constexpr int kRepeatListLast = 30;
constexpr std::size_t kSettingKeys = 3;

// Whole-number division of a free length: the length rounded first (halves to
// even), the remainder dropped.
std::optional<std::int32_t> FreeShare(double freeLength, std::int32_t parts) {
    // When rounding gives no value, neither does the share. Example: 1234.5 rounds to 1234, and
    // 1234 / 2 is 617. A negative length truncates toward zero, so -7 / 3 gives -2.
    std::optional<std::int32_t> whole = forms::RoundToInt32(freeLength);
    if (!whole) {
        return std::nullopt;
    }
    return *whole / parts;
}

} // namespace

// Centres horizontally and puts a third of the free height above the window. The units are
// whatever the caller passes (OnLoad passes twips). Example: a 15360 x 11520 screen and a 6000 x
// 4500 window give left 4680 and top 2340.
std::optional<DialogPlace> DialogPlacement(double screenWidth, double screenHeight,
                                           double windowWidth, double windowHeight) {
    std::optional<std::int32_t> left = FreeShare(screenWidth - windowWidth, 2);
    std::optional<std::int32_t> top = FreeShare(screenHeight - windowHeight, 3);
    if (!left || !top) {
        return std::nullopt;
    }
    return DialogPlace{*left, *top};
}

std::vector<std::string> RepeatListEntries() {
    std::vector<std::string> entries;
    // 31 entries, for tracks 0 to 30 inclusive.
    for (int track = 0; track <= kRepeatListLast; ++track) {
        entries.push_back(forms::FormatHashHash(track));
    }
    return entries;
}

// Text that is not a number gives 0, as does a number that RoundToInt16 cannot hold.
std::int16_t RepeatFromText(std::string_view text) {
    std::optional<double> number = forms::ParseNumberText(text);
    if (!number) {
        return 0;
    }
    // A track number beyond 16 bits is as unusable as a word.
    return forms::RoundToInt16(*number).value_or(0);
}

std::size_t PlaceOnScreen(int mode) {
    // A mode not found in kRowsOnScreen falls back to place 0, so FocusedRow then gives the first
    // row on screen.
    const auto found = std::find(kRowsOnScreen.begin(), kRowsOnScreen.end(), mode);
    return found == kRowsOnScreen.end() ? 0
                                        : static_cast<std::size_t>(found - kRowsOnScreen.begin());
}

int FocusedRow(int mode) {
    return kRowsOnScreen[PlaceOnScreen(mode)];
}

namespace {

// The row `step` places below the focused one on the screen, wrapping.
int RowBeside(int mode, int step) {
    const auto count = static_cast<std::ptrdiff_t>(kRowsOnScreen.size());
    const auto place = static_cast<std::ptrdiff_t>(PlaceOnScreen(mode));
    // Adding count before the % keeps the index non-negative for step -1. With three rows, place 0
    // and step -1 give (0 - 1 + 3) % 3 = 2, the last row.
    return kRowsOnScreen[static_cast<std::size_t>((place + step + count) % count)];
}

KeyOutcome Click(DialogStop button) {
    return {KeyOutcome::Kind::Click, button, -1};
}

KeyOutcome Choose(int row) {
    return {KeyOutcome::Kind::Choose, DialogStop::None, row};
}

} // namespace

KeyOutcome DialogKeyOutcome(forms::Key key, DialogStop focus, int mode, bool listOpen) {
    // While the repeat combo's list is open, every key yields Nothing and is left to the list.
    if (focus == DialogStop::Repeat && listOpen) {
        return {};
    }
    // Mode 2 is the one in which ShowMode enables the file button; Enter on the disabled button
    // does nothing.
    const bool fileButtonEnabled = mode == 2;
    switch (key) {
    case forms::Key::Escape:
        return {KeyOutcome::Kind::End, DialogStop::None, -1};
    case forms::Key::Enter:
        switch (focus) {
        case DialogStop::Cancel:
        case DialogStop::Banner:
            return Click(focus);
        case DialogStop::FileButton:
            return fileButtonEnabled ? Click(focus) : KeyOutcome{};
        default:
            // Enter on any other stop, the mode rows included, saves.
            return Click(DialogStop::Save);
        }
    case forms::Key::Space:
        if (focus == DialogStop::MusicChoice) {
            // Space on the mode rows chooses the row that already has the focus again.
            return Choose(FocusedRow(mode));
        }
        return focus == DialogStop::Banner ? Click(focus) : KeyOutcome{};
    case forms::Key::Up:
    case forms::Key::Left:
        // Arrow keys choose the neighbouring row at once and wrap at either end.
        return focus == DialogStop::MusicChoice ? Choose(RowBeside(mode, -1)) : KeyOutcome{};
    case forms::Key::Down:
    case forms::Key::Right:
        return focus == DialogStop::MusicChoice ? Choose(RowBeside(mode, +1)) : KeyOutcome{};
    }
    return {};
}

// NothingWritten, and any value outside the enum, fall through to the plain text. Each text ends
// with a line break and a blank line.
const char* SaveRefusedText(SaveRefusal refusal) {
    switch (refusal) {
    case SaveRefusal::Undone:
        return u8"設定を保存できませんでした。書き込んだ分は元に戻しました。\n"
               u8"次のファイルに書き込めません:\n\n";
    case SaveRefusal::HalfWritten:
        return u8"設定を保存できませんでした。書き込んだ分を元に戻せず、"
               u8"ファイルには新しい設定の一部が残っています。\n"
               u8"次のファイルに書き込めません:\n\n";
    case SaveRefusal::NothingWritten:
        break;
    }
    return u8"設定を保存できませんでした。\n次のファイルに書き込めません:\n\n";
}

void SettingsDialogController::OnLoad() {
    // If the placement has no value, the window stays where it is.
    if (std::optional<DialogPlace> place =
            DialogPlacement(platform_.ScreenWidthTwips(), platform_.ScreenHeightTwips(),
                            platform_.WindowWidthTwips(), platform_.WindowHeightTwips())) {
        platform_.MoveWindow(place->left, place->top);
    }
    platform_.InitButtons();
    platform_.SetBackColoursBlack();
    ShowMode(BgmMode);
    platform_.SetRepeatText(forms::FormatHashHash(BgmRepeat));
    for (const std::string& entry : RepeatListEntries()) {
        platform_.AddRepeatEntry(entry);
    }
    platform_.ShowFileName(BgmFile);
    platform_.StartBanner();

    // Zeroed first, so a missing cursor position, or one RoundToInt16 cannot hold, leaves 0, 0.
    StartCursorX = 0;
    StartCursorY = 0;
    if (std::optional<SettingsDialogPlatform::Point> cursor = platform_.CursorPos()) {
        std::optional<std::int16_t> x = forms::RoundToInt16(static_cast<double>(cursor->x));
        std::optional<std::int16_t> y = forms::RoundToInt16(static_cast<double>(cursor->y));
        if (x && y) {
            StartCursorX = *x;
            StartCursorY = *y;
        }
    }
    platform_.AnimateOpen();
    platform_.SetDefaultPointer();
}

void SettingsDialogController::ShowMode(int mode) {
    // Everything is switched off first, then only what the mode uses is turned on. Mode 1 enables
    // the repeat box, mode 2 the file button, and mode 0 neither.
    platform_.EnableFileButton(false);
    platform_.EnableRepeat(false);
    for (int row = 0; row < kModeRows; ++row) {
        platform_.MarkRow(row, false);
    }
    // A mode read from the file may be none of the rows: then none is marked.
    if (mode >= 0 && mode < kModeRows) {
        platform_.MarkRow(mode, true);
    }
    if (mode == 1) {
        platform_.EnableRepeat(true);
    }
    if (mode == 2) {
        platform_.EnableFileButton(true);
    }
}

void SettingsDialogController::OnModeRowMouseDown(int row) {
    // Rows outside 0 to 2 are ignored, so this path only ever sets BgmMode to a row's number.
    if (row < 0 || row >= kModeRows) {
        return;
    }
    BgmMode = static_cast<std::int16_t>(row);
    ShowMode(row);
}

void SettingsDialogController::OnFileButtonClick() {
    // A cancelled choice leaves BgmFile and the shown name as they were.
    SettingsDialogPlatform::MusicFileChoice choice = platform_.ChooseMusicFile();
    if (!choice.chosen) {
        return;
    }
    // A file no stored text can name is refused; the earlier choice stays.
    if (!choice.stored) {
        platform_.ShowFileUnusable();
        return;
    }
    BgmFile = *choice.stored;
    platform_.ShowFileName(BgmFile);
}

void SettingsDialogController::OnSaveClick() {
    // Every key is read before anything is written, so the restore has the values from before this
    // save.
    const std::string file = platform_.SettingsFile();
    const char* const keys[kSettingKeys] = {kKeyBgmMode, kKeyBgmRepeat, kKeyBgmFile};
    // What the keys hold before the save, to give back should one be refused.
    std::optional<std::string> before[kSettingKeys];
    for (std::size_t i = 0; i < kSettingKeys; ++i) {
        before[i] = platform_.StoredSetting(keys[i], file);
    }
    // The combo's text counts whether the combo is enabled or not.
    BgmRepeat = RepeatFromText(platform_.RepeatText());
    // BgmRepeat is updated before the writes and keeps its new value even if the save is refused.
    const std::string values[kSettingKeys] = {forms::NumberToText(BgmMode),
                                              forms::NumberToText(BgmRepeat), BgmFile};
    for (std::size_t i = 0; i < kSettingKeys; ++i) {
        if (platform_.WriteSetting(keys[i], values[i], file)) {
            continue;
        }
        // A refusal half-way gives the keys already written back what they
        // held, the last written first. The user hears of it once, and the
        // dialog stays open with everything chosen still in it.
        SaveRefusal refusal = i == 0 ? SaveRefusal::NothingWritten : SaveRefusal::Undone;
        // The test runs before the decrement, so the body sees i - 1 down to 0. Example: a refused
        // kKeyBgmFile (i = 2) restores kKeyBgmRepeat and then kKeyBgmMode, and either restore
        // failing makes the refusal HalfWritten.
        for (std::size_t written = i; written-- > 0;) {
            if (!platform_.WriteSetting(keys[written], before[written], file)) {
                refusal = SaveRefusal::HalfWritten;
            }
        }
        platform_.ShowSaveRefused(file, refusal);
        return;
    }
    // The form unloads only after all three writes have succeeded.
    platform_.UnloadForm();
}

void SettingsDialogController::OnCancelClick() {
    platform_.UnloadForm();
}

void SettingsDialogController::OnKey(forms::Key key, DialogStop focus, bool listOpen) {
    // The key is judged against BgmMode, the stored choice, which is what OnLoad and
    // OnModeRowMouseDown last showed.
    const KeyOutcome outcome = DialogKeyOutcome(key, focus, BgmMode, listOpen);
    switch (outcome.kind) {
    case KeyOutcome::Kind::Nothing:
        break;
    case KeyOutcome::Kind::Choose:
        OnModeRowMouseDown(outcome.row);
        break;
    case KeyOutcome::Kind::End:
        OnCancelClick();
        break;
    case KeyOutcome::Kind::Click:
        switch (outcome.button) {
        case DialogStop::Save:
            OnSaveClick();
            break;
        case DialogStop::Cancel:
            OnCancelClick();
            break;
        case DialogStop::FileButton:
            OnFileButtonClick();
            break;
        case DialogStop::Banner:
            // The banner's link opens through the platform, the same as a click on the strip.
            platform_.OpenHomePage();
            break;
        default:
            break;
        }
        break;
    }
}

void SettingsDialogController::OnUnload() {
    // No banner frame may be drawn over the closing animation.
    platform_.StopBanner();
    platform_.AnimateClose();
}
