// The settings file over the system's profile-string service, the file test
// shared by the settings and the renderer check, and the settings dialog's
// caption animations.
#include "Orvanel_B.h"
#include "Orvanel_B_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ansi_path.h"
#include "app.h"
#include "handles_win32.h"
#include "wide_win32.h"

namespace {

// The empty rectangle at the animations' start point.
RECT CaptionAnimationPoint() {
    return RECT{StartCursorX, StartCursorY, StartCursorX, StartCursorY};
}

// A section or key name in its fixed field: cut to the field, always ended by
// a NUL, so a name of the field's full length still arrives whole.
using NameField = std::array<char, kSettingNameField + 1>;

// Room a whole value may take at the most: far beyond any path.
constexpr std::size_t kSettingWholeLimit = 1 << 20;

NameField MakeNameField(const std::string& name) {
    NameField field{};
    std::copy_n(name.begin(), std::min(name.size(), kSettingNameField), field.begin());
    return field;
}

// The value under the key, with `fallback` when it is missing, read again
// with more room for as long as it fills the buffer (and may have been cut).
std::string ReadWholeSetting(const std::string& section, const std::string& key,
                             const char* fallback, const std::string& file) {
    std::vector<char> buffer(kSettingReadBuffer);
    for (;;) {
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.c_str());
        if (length + 1 < buffer.size() || buffer.size() >= kSettingWholeLimit) {
            return std::string(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string SettingsFilePath() {
    return forms::AppPath() + kSettingsFileName;
}

std::string ReadSetting(const std::string& section, const std::string& key,
                        const std::string& file) {
    std::array<char, kSettingReadBuffer> buffer{};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                             static_cast<DWORD>(buffer.size()), file.c_str());
    // The service always ends the text with a NUL inside the buffer; stop at
    // the first one rather than trusting its count.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

std::optional<std::string> StoredSetting(const std::string& section, const std::string& key,
                                         const std::string& file) {
    // The service answers a missing key with the default it was given: a key
    // that answers each of two different defaults with that default is missing.
    std::string value = ReadWholeSetting(section, key, "\x01", file);
    if (value == "\x01" && ReadWholeSetting(section, key, "\x02", file) == "\x02") {
        return std::nullopt;
    }
    return value;
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file) {
    NameField sectionField = MakeNameField(section);
    NameField keyField = MakeNameField(key);
    return WritePrivateProfileStringA(sectionField.data(), keyField.data(), value.c_str(),
                                      file.c_str()) != FALSE;
}

bool RemoveSetting(const std::string& section, const std::string& key, const std::string& file) {
    NameField sectionField = MakeNameField(section);
    NameField keyField = MakeNameField(key);
    return WritePrivateProfileStringA(sectionField.data(), keyField.data(), nullptr,
                                      file.c_str()) != FALSE;
}

void AnimateOpen(HWND window) {
    RECT point = CaptionAnimationPoint();
    RECT frame{};
    GetWindowRect(window, &frame);
    DrawAnimatedRects(window, IDANI_CAPTION, &point, &frame);
}

void AnimateClose(HWND window) {
    // Back to where the mouse was when the dialog opened, not where it is now.
    RECT point = CaptionAnimationPoint();
    RECT frame{};
    GetWindowRect(window, &frame);
    DrawAnimatedRects(window, IDANI_CAPTION, &frame, &point);
}

void LoadSettings() {
    std::string modeText = ReadSetting(kSettingsSection, kKeyBgmMode, SettingsFilePath());
    std::string repeatText = ReadSetting(kSettingsSection, kKeyBgmRepeat, SettingsFilePath());
    std::string fileText = ReadSetting(kSettingsSection, kKeyBgmFile, SettingsFilePath());
    // The stored path is ANSI text, as the dialog saved it.
    auto ansiFileExists = [](const std::string& path) { return FileExists(path); };
    SettingsRecord record = ApplySettingsTexts({BgmMode, BgmRepeat, BgmFile}, modeText, repeatText,
                                               fileText, ansiFileExists);
    BgmMode = record.mode;
    BgmRepeat = record.repeat;
    BgmFile = record.file;
}

bool FileExists(const std::wstring& path) {
    std::wstring name = path;
    if (!name.empty() && name.back() == L'\\') {
        name.pop_back();
    }
    bool opened = false;
    if (!name.empty()) {
        // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, which is
        // the answer wanted for one. Others may hold the file open for writing.
        orvanel::KernelHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        opened = file.get() != INVALID_HANDLE_VALUE;
    }
    // The answer is the result; the caller sees no error from the test.
    SetLastError(ERROR_SUCCESS);
    return opened;
}

bool FileExists(const std::string& path) {
    // Widened as the A functions would: in a double-byte code page the second
    // byte of a character can have the backslash's value, and only a real
    // backslash character is dropped.
    return FileExists(forms::WidenAnsi(path));
}

std::optional<std::string> BgmFileFor(const std::wstring& chosenPath) {
    forms::AnsiPath stored = forms::AnsiPathOf(chosenPath);
    if (stored.form == forms::AnsiPathForm::None) {
        return std::nullopt;
    }
    return stored.text;
}
