#include "Orvanel_P.h"

#include "Orvanel_B.h"
#include "text.h"

namespace {

constexpr int kModeRows = 3;
constexpr int kRepeatListLast = 30;

// Whole-number division of a free length: the length rounded first (halves to
// even), the remainder dropped.
std::optional<std::int32_t> FreeShare(double freeLength, std::int32_t parts) {
    std::optional<std::int32_t> whole = forms::RoundToInt32(freeLength);
    if (!whole) {
        return std::nullopt;
    }
    return *whole / parts;
}

} // namespace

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
    for (int track = 0; track <= kRepeatListLast; ++track) {
        entries.push_back(forms::FormatHashHash(track));
    }
    return entries;
}

std::int16_t RepeatFromText(std::string_view text) {
    std::optional<double> number = forms::ParseNumberText(text);
    if (!number) {
        return 0;
    }
    // A track number beyond 16 bits is as unusable as a word.
    return forms::RoundToInt16(*number).value_or(0);
}

void SettingsDialogController::OnLoad() {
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
    if (row < 0 || row >= kModeRows) {
        return;
    }
    BgmMode = static_cast<std::int16_t>(row);
    ShowMode(row);
}

void SettingsDialogController::OnFileButtonClick() {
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
    // Stops at the first write the system refuses: the user hears of it once,
    // and the dialog stays open with everything chosen still in it.
    auto write = [this](const char* key, const std::string& value) {
        const std::string file = platform_.SettingsFile();
        if (platform_.WriteSetting(key, value, file)) {
            return true;
        }
        platform_.ShowSaveRefused(file);
        return false;
    };
    if (!write(kKeyBgmMode, forms::NumberToText(BgmMode))) {
        return;
    }
    // The combo's text counts whether the combo is enabled or not.
    BgmRepeat = RepeatFromText(platform_.RepeatText());
    if (!write(kKeyBgmRepeat, forms::NumberToText(BgmRepeat))) {
        return;
    }
    if (!write(kKeyBgmFile, BgmFile)) {
        return;
    }
    platform_.UnloadForm();
}

void SettingsDialogController::OnCancelClick() {
    platform_.UnloadForm();
}

void SettingsDialogController::OnUnload() {
    // No banner frame may be drawn over the closing animation.
    platform_.StopBanner();
    platform_.AnimateClose();
}
