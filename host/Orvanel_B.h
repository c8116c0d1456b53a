// Orvanel_B: the host's start-up module. Holds the settings record that the
// rest of the host reads, and the settings file operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host_types.h"
#include "names.h"

// Settings record: loaded once at start-up, edited by the settings dialog.
extern std::int16_t BgmMode;   // 0 no music, 1 audio CD, 2 music file
extern std::int16_t BgmRepeat; // CD track to loop, 0 for none
// Full path of the music file, ANSI code page bytes: its short form where the
// code page cannot hold the full path (BgmFileFor).
extern std::string BgmFile;

// Where the settings dialog's open and close animations start and end: the
// mouse position in screen pixels when the dialog loaded (0, 0 when unknown).
extern std::int16_t StartCursorX;
extern std::int16_t StartCursorY;

// The settings file: Orvanel.ini beside the program, one section, three keys.
// The key names are stored as their code page 932 bytes ("BGM区分",
// "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ"), so the file holds the same bytes on every system.
using orvanel::kSettingsFileName;
inline constexpr char kSettingsSection[] = "Section";
inline constexpr char kKeyBgmMode[] = "BGM\x8b\xe6\x95\xaa";
inline constexpr char kKeyBgmRepeat[] = "BGM\xd8\xcb\xdf\xb0\xc4";
inline constexpr char kKeyBgmFile[] = "BGM\xcc\xa7\xb2\xd9";

// Room the profile service gets for one value (including its terminator), and
// the field a section or key name is placed in before a write.
inline constexpr std::size_t kSettingReadBuffer = 256;
inline constexpr std::size_t kSettingNameField = 128;

// --- Portable rules -----------------------------------------------------------

// The three fields as one value, for the loading rules.
struct SettingsRecord {
    std::int16_t mode = 0;
    std::int16_t repeat = 0;
    std::string file;
};

// A stored mode or repeat value: empty gives 0; otherwise a number as a whole
// (blanks around it and a fraction allowed), taken down to the greatest whole
// number not above it. Nothing when the text is not a number or the result
// does not fit 16 bits: the field then keeps what it held.
std::optional<std::int16_t> SettingNumber(std::string_view text);

// The loading rules over the three texts read from the file: numbers as
// SettingNumber says (a failed one keeps the previous value), then the file
// name, which is dropped when empty or when `fileExists` rejects it, and mode
// 2 falls back to 0 with it.
SettingsRecord ApplySettingsTexts(SettingsRecord previous, std::string_view modeText,
                                  std::string_view repeatText, std::string_view fileText,
                                  const std::function<bool(const std::string&)>& fileExists);

// The command line's mode letter: its second character in upper case, or the
// empty text when it is shorter than two characters.
std::string ModeLetter(std::string_view cmdline);

// The preview pane's handle: the number from the fourth character on, blanks
// ignored, rounded to 32 bits; 0 when there is none or it is out of range.
std::int32_t PreviewHandle(std::string_view cmdline);

// --- Settings file (Win32) ----------------------------------------------------

// Path of the settings file, built anew from the program folder on each call.
std::string SettingsFilePath();

// The value under the key, or empty when the file, section or key is missing.
// At most 255 bytes come back.
std::string ReadSetting(const std::string& section, const std::string& key,
                        const std::string& file);

// The value under the key as the service gives it back, however long; nothing
// when the file, the section or the key is missing (an empty value is there).
std::optional<std::string> StoredSetting(const std::string& section, const std::string& key,
                                         const std::string& file);

// Stores the value under the key, creating file, section and key as needed.
// Names longer than 128 characters are cut to 128. False when the system
// refused the write (a read-only file, a folder the user may not write, a
// file held open by another program).
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file);

// Removes the key, names cut as for a write. False when the system refused.
bool RemoveSetting(const std::string& section, const std::string& key, const std::string& file);

// Loads BgmMode, BgmRepeat and BgmFile from the settings file.
void LoadSettings();

// True when the path opens for reading as a file (one trailing backslash is
// dropped first). Folders, missing files and the empty path give false. The
// path is ANSI, or wide for a path as the system gives it (the program's own
// folder), whatever characters it holds.
bool FileExists(const std::string& path);
bool FileExists(const std::wstring& path);

// --- Choosing the music file (Win32) ------------------------------------------

// The text to store as BgmFile for a file chosen by its full path, wide as the
// file dialog gives it: the path itself when the ANSI code page holds it,
// else its short (8.3) form, which the players and the next start's file test
// take as well. Nothing when no ANSI text names the file (a folder whose name
// the code page cannot hold, on a volume without short names): the choice is
// then refused with kMusicFileUnusableText, and BgmFile stays as it was.
std::optional<std::string> BgmFileFor(const std::wstring& chosenPath);

// Shown when a chosen music file cannot be used from its folder (UTF-8).
inline constexpr char kMusicFileUnusableText[] =
    u8"このﾌｫﾙﾀﾞのﾌｧｲﾙはBGMに使えません。\n"
    u8"ﾌｧｲﾙを名前が半角英数字だけのﾌｫﾙﾀﾞに移してから選んでください。";
