// Paths for services that take ANSI text: the settings file's profile
// functions, the multimedia command strings, PlaySoundA.
//
// A path whose every character the ANSI code page holds goes as it is, so
// what is stored and sent stays byte for byte what it always was. Any other
// path goes as its short (8.3) form, which the file system makes of plain
// ASCII for a name that is not one already. A volume without short names
// leaves such a path with no ANSI text that names it.
//
//   forms::AnsiPath p = forms::AnsiPathOf(L"C:\\Users\\...\\曲.mp3");
//   if (p.form == forms::AnsiPathForm::None) { /* cannot be used from there */ }
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace forms {

enum class AnsiPathForm {
    AsIs,  // the code page holds the path: its own text
    Short, // its short form
    None,  // no ANSI text names it
};

struct AnsiPath {
    AnsiPathForm form = AnsiPathForm::None;
    std::string text; // ANSI code page bytes; empty for None
};

// The two answers of the system the choice rests on.
struct AnsiPathPlatform {
    virtual ~AnsiPathPlatform() = default;
    // The text in the ANSI code page; nothing when a character has no exact
    // counterpart there (a look-alike substitute does not count).
    virtual std::optional<std::string> ExactAnsi(std::wstring_view text) = 0;
    // The short form of an existing file or folder; nothing when the system
    // gives none. Where the volume makes no short names it is the path itself.
    virtual std::optional<std::wstring> ShortForm(const std::wstring& path) = 0;
};

AnsiPath ChooseAnsiPath(const std::wstring& path, AnsiPathPlatform& platform);

// Over the system's code page and file system (ansi_path_win32.cpp).
AnsiPath AnsiPathOf(const std::wstring& path);

} // namespace forms
