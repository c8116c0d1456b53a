// The choice of the text a path is handed to ANSI services with, over a code
// page that holds Latin-1 only and a file system with known short names.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ansi_path.h"

namespace {

struct FakeSystem : forms::AnsiPathPlatform {
    std::map<std::wstring, std::wstring> shortForms;

    std::optional<std::string> ExactAnsi(std::wstring_view text) override {
        std::string out;
        for (wchar_t c : text) {
            if (static_cast<unsigned long>(c) > 0xFF) {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(c));
        }
        return out;
    }
    std::optional<std::wstring> ShortForm(const std::wstring& path) override {
        auto found = shortForms.find(path);
        if (found == shortForms.end()) {
            return std::nullopt;
        }
        return found->second;
    }
};

TEST(AnsiPath, PathsTheCodePageHoldsGoAsTheyAreOthersAsTheirShortForm) {
    FakeSystem system;
    system.shortForms = {
        {L"C:\\Orvanel \u30C6\u30B9\u30C8", L"C:\\ORVA~X7K"},
        {L"C:\\Orvanel \u30C6\u30B9\u30C8\\\u66F2 tone.wav", L"C:\\ORVA~X7K\\_TON~A1B.WAV"},
        {L"C:\\My Music\\song.mp3", L"C:\\MYMUSI~1\\song.mp3"},
        {L"C:\\M\u00FCsik\\Lied.mp3", L"C:\\MSIK~1\\Lied.mp3"},
        // A volume without short names gives the path back as it is.
        {L"D:\\\u97F3\u697D\\a.mp3", L"D:\\\u97F3\u697D\\a.mp3"},
        // A short name with a character the code page lacks.
        {L"E:\\\u6B4C\\b.wav", L"E:\\\u6B4C~1\\b.wav"},
    };
    using F = forms::AnsiPathForm;
    struct Case {
        const wchar_t* path;
        F form;
        const char* text;
    } cases[] = {
        // Held by the code page: as it is, though it has a short form.
        {L"C:\\My Music\\song.mp3", F::AsIs, "C:\\My Music\\song.mp3"},
        {L"C:\\M\u00FCsik\\Lied.mp3", F::AsIs, "C:\\M\xFCsik\\Lied.mp3"},
        {L"C:\\not there.wav", F::AsIs, "C:\\not there.wav"},
        {L"", F::AsIs, ""},
        // Not held: the short form of a folder or of a file in it.
        {L"C:\\Orvanel \u30C6\u30B9\u30C8", F::Short, "C:\\ORVA~X7K"},
        {L"C:\\Orvanel \u30C6\u30B9\u30C8\\\u66F2 tone.wav", F::Short,
         "C:\\ORVA~X7K\\_TON~A1B.WAV"},
        // Nothing names it: no short form (a missing file), no short names,
        // or a short form the code page cannot hold either.
        {L"C:\\Orvanel \u30C6\u30B9\u30C8\\\u306A\u3044.wav", F::None, ""},
        {L"D:\\\u97F3\u697D\\a.mp3", F::None, ""},
        {L"E:\\\u6B4C\\b.wav", F::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.path)));
        forms::AnsiPath chosen = forms::ChooseAnsiPath(c.path, system);
        EXPECT_EQ(chosen.form, c.form);
        EXPECT_EQ(chosen.text, c.text);
    }
}

} // namespace
