// Orvanel_P: the settings dialog. It shows the music settings (no music, the
// audio CD with a track to repeat, or a music file), lets the user change
// them, and saves them to the settings file on "設定".
//
// The handlers' logic is here, over SettingsDialogPlatform; Orvanel_P_win32.cpp
// is the form with its controls. The mode rows read, top to bottom: audio CD
// (row 1), no music (row 0), music file (row 2); a row's index is the mode.
//
// From the keyboard the rows are one choice, like radio buttons in the order
// they stand on the screen; DialogKeyOutcome says what each key does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"

// --- Rules --------------------------------------------------------------------

// Where the window goes: centred across, and at one third of the free height
// from the top. Each free length is first rounded to a whole number (halves to
// even), then divided with the remainder dropped. Nothing when a free length
// does not fit 32 bits: the window then stays where it was.
struct DialogPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
};
std::optional<DialogPlace> DialogPlacement(double screenWidth, double screenHeight,
                                           double windowWidth, double windowHeight);

// The entries of the repeat list: 0 to 30 written with "##", so the first is
// the empty text and the others read "1" to "30".
std::vector<std::string> RepeatListEntries();

// The repeat track taken from the combo's text: a number as a whole (blanks
// around it and a fraction allowed), rounded to the nearest whole number with
// halves to even. A text that is not a number, and a number outside the
// 16-bit range, give 0.
std::int16_t RepeatFromText(std::string_view text);

// What became of a save the system refused.
enum class SaveRefusal {
    NothingWritten, // the first key was refused: the file is as it was
    Undone,         // a later key was refused, and the keys written got their values back
    HalfWritten,    // a later key was refused, and so was giving a key back
};

// What the user is told of a refused save (UTF-8); the settings file's path
// follows it.
const char* SaveRefusedText(SaveRefusal refusal);

// --- Keys ---------------------------------------------------------------------

// The mode rows as they stand on the screen, top to bottom.
inline constexpr std::array<int, 3> kRowsOnScreen = {1, 0, 2};

// Where the keyboard focus is: one of the dialog's stops, in Tab order, or
// none of them.
enum class DialogStop { None, MusicChoice, Repeat, FileButton, Save, Cancel, Banner };

// A row's place on the screen, from 0 at the top; the top row's for a mode
// that is none of the rows.
std::size_t PlaceOnScreen(int mode);

// The row the music choice's focus stands at: the chosen row, or the top row
// when the mode is none of the rows.
int FocusedRow(int mode);

// What a key does, given where the focus is, the mode (which decides whether
// "..." is enabled) and whether the repeat box's list is open.
struct KeyOutcome {
    enum class Kind {
        Nothing,
        Click,  // as a click on `button` (Save, Cancel, FileButton or Banner)
        Choose, // as a press on `row`
        End,    // the dialog ends as "ｷｬﾝｾﾙ" ends it
    };
    Kind kind = Kind::Nothing;
    DialogStop button = DialogStop::None;
    int row = -1;
};
//   Escape                   ends the dialog
//   Enter                    clicks "設定", or the focused button or banner
//   Space                    chooses the focused row; opens the focused banner
//   Up, Left / Down, Right   choose the row above / below, wrapping
// A disabled "..." ignores keys; while the list is open, keys are the list's.
// Space on a skinned button is the button's own (Command.h).
KeyOutcome DialogKeyOutcome(forms::Key key, DialogStop focus, int mode, bool listOpen);

// --- Handlers -----------------------------------------------------------------

struct SettingsDialogPlatform {
    virtual ~SettingsDialogPlatform() = default;

    // The screen and the window's outer frame, in twips.
    virtual double ScreenWidthTwips() = 0;
    virtual double ScreenHeightTwips() = 0;
    virtual double WindowWidthTwips() = 0;
    virtual double WindowHeightTwips() = 0;
    virtual void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) = 0;

    // Initialize on every skinned button of the form.
    virtual void InitButtons() = 0;
    // The form and the music panel lose their design colours for black.
    virtual void SetBackColoursBlack() = 0;

    virtual void EnableRepeat(bool enabled) = 0;     // BGM_Repeat
    virtual void EnableFileButton(bool enabled) = 0; // Cmd_BGM
    // The row's box shows the selected or the not-selected glyph.
    virtual void MarkRow(int row, bool selected) = 0;

    // The repeat combo's editable text and list (ANSI code page).
    virtual void SetRepeatText(const std::string& text) = 0;
    virtual std::string RepeatText() = 0;
    virtual void AddRepeatEntry(const std::string& text) = 0;

    // lbl_Fname shows the music file's path (ANSI code page).
    virtual void ShowFileName(const std::string& path) = 0;

    // The banner strip: prepared and started at load, its frame timer
    // stopped at unload before the closing animation.
    virtual void StartBanner() = 0;
    virtual void StopBanner() = 0;
    // What a click on the banner does: the home page opened.
    virtual void OpenHomePage() = 0;

    // The mouse position in screen pixels; nothing when it cannot be read.
    struct Point {
        long x = 0;
        long y = 0;
    };
    virtual std::optional<Point> CursorPos() = 0;
    // The caption rectangle animations, from and back to StartCursorX/Y.
    virtual void AnimateOpen() = 0;
    virtual void AnimateClose() = 0;
    virtual void SetDefaultPointer() = 0;

    // The system's open-file dialog.
    struct MusicFileChoice {
        // False when the user cancelled or the dialog failed.
        bool chosen = false;
        // The text to store for the chosen file (ANSI code page); nothing
        // when no ANSI text names it from its folder.
        std::optional<std::string> stored;
    };
    virtual MusicFileChoice ChooseMusicFile() = 0;
    // Tells the user that the chosen file cannot be used from its folder.
    virtual void ShowFileUnusable() = 0;

    // The settings file's path, built anew on each call.
    virtual std::string SettingsFile() = 0;
    // The value stored under the key; nothing when the key is missing.
    virtual std::optional<std::string> StoredSetting(const char* key, const std::string& file) = 0;
    // One value written to the settings file, or for nothing the key removed;
    // false when the system refused it.
    virtual bool WriteSetting(const char* key, const std::optional<std::string>& value,
                              const std::string& file) = 0;
    // Tells the user that the settings could not be saved to `file`, and what
    // became of it.
    virtual void ShowSaveRefused(const std::string& file, SaveRefusal refusal) = 0;

    // Unloads the form, which runs OnUnload.
    virtual void UnloadForm() = 0;
};

class SettingsDialogController {
  public:
    explicit SettingsDialogController(SettingsDialogPlatform& platform) : platform_(platform) {}

    void OnLoad();
    // A mouse press (any button) on the box or the caption of a mode row.
    void OnModeRowMouseDown(int row);
    void OnFileButtonClick(); // Cmd_BGM
    // "設定": saves the three settings and closes. A save is all or nothing:
    // when the system refuses a write, the keys already written get back what
    // they held before the save, the user is told, and the dialog stays open
    // with nothing chosen lost.
    void OnSaveClick();   // Cmd_Set
    void OnCancelClick(); // Cmd_Can
    // Every way of closing: "設定", "ｷｬﾝｾﾙ", the close box, the system.
    void OnUnload();
    // A key of the dialog (DialogKeyOutcome).
    void OnKey(forms::Key key, DialogStop focus, bool listOpen);

  private:
    void ShowMode(int mode);

    SettingsDialogPlatform& platform_;
};
