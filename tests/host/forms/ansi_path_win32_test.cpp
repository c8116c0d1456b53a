// The text of a path for the ANSI services, against the running system's code
// page and file system, and the program's folder in both forms. Wine makes
// short names for names that need them.
#include "ansi_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app.h"
#include "wide_win32.h"

namespace {

const std::wstring kJapaneseFolder = L"ansi path \u30C6\u30B9\u30C8"; // テスト

// GetTempPathW ends the folder with a backslash, which is dropped so callers can append "\\name"
// themselves. If the call fails, n is 0 and the folder comes back empty.
std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH] = L"";
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    std::wstring folder(buffer, n);
    if (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    return folder;
}

// Writes through the wide API, so files whose names the code page cannot hold are still created.
// CREATE_ALWAYS empties a file left by an earlier run. The ASSERT returns only from this helper,
// so the fixture carries on.
void WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// What the A functions find under the text: the file's bytes, or "missing".
std::string ReadAnsi(const std::string& path) {
    // Opens the file through the A function, taking the text exactly as an ANSI service would.
    // OPEN_EXISTING makes text that names nothing fail instead of creating a file.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return "missing";
    }
    // 64 bytes covers every content the fixture writes; the longest, "look-alike" and "plain
    // twin", are 10 bytes each.
    char buffer[64] = "";
    DWORD read = 0;
    ReadFile(h, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(h);
    return std::string(buffer, read);
}

// The text comes back unchanged only if every character has a byte of its own in the code page. A
// character replaced by "?" or by a look-alike makes the round trip differ.
bool HeldByCodePage(const std::wstring& text) {
    return forms::WidenAnsi(forms::NarrowAnsi(text)) == text;
}

class AnsiPathOnTheSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        plain_ = TempFolder() + L"\\ansi path plain";
        root_ = TempFolder() + L"\\" + kJapaneseFolder;
        CreateDirectoryW(plain_.c_str(), nullptr);
        CreateDirectoryW(root_.c_str(), nullptr);
        ascii_ = plain_ + L"\\plain.wav";
        latin_ = plain_ + L"\\M\u00FCsik.wav";     // Müsik
        // "a fit.wav" is the file a look-alike conversion of this name would reach instead. The
        // content check in the test tells the two files apart.
        lookAlike_ = plain_ + L"\\\u0101 fit.wav"; // ā, which code page 1252 would make "a"
        plainTwin_ = plain_ + L"\\a fit.wav";
        japanese_ = root_ + L"\\\u66F2 tone.wav"; // 曲
        WriteWide(ascii_, "plain");
        WriteWide(latin_, "latin");
        WriteWide(lookAlike_, "look-alike");
        WriteWide(plainTwin_, "plain twin");
        WriteWide(japanese_, "japanese");
    }
    void TearDown() override {
        for (const std::wstring& file : {ascii_, latin_, lookAlike_, plainTwin_, japanese_}) {
            DeleteFileW(file.c_str());
        }
        RemoveDirectoryW(plain_.c_str());
        RemoveDirectoryW(root_.c_str());
    }
    std::wstring plain_, root_, ascii_, latin_, lookAlike_, plainTwin_, japanese_;
};

TEST_F(AnsiPathOnTheSystem, EachFileIsReachedThroughItsText) {
    std::printf("GetACP() = %u\n", GetACP());
    struct Case {
        std::wstring path;
        std::string content;
    } cases[] = {
        {ascii_, "plain"},          {latin_, "latin"},  {japanese_, "japanese"},
        {lookAlike_, "look-alike"}, {root_, "missing"}, // a folder opens as no file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(forms::NarrowUtf8(c.path));
        forms::AnsiPath ansi = forms::AnsiPathOf(c.path);
        // For text the code page holds, the expected text is simply its ANSI conversion.
        if (HeldByCodePage(c.path)) {
            EXPECT_EQ(ansi.form, forms::AnsiPathForm::AsIs);
            EXPECT_EQ(ansi.text, forms::NarrowAnsi(c.path));
        } else {
            // ASSERT, because the checks below only make sense for a short form.
            ASSERT_EQ(ansi.form, forms::AnsiPathForm::Short);
            // Plain ASCII, and the system names the same file by it.
            for (char ch : ansi.text) {
                EXPECT_LT(static_cast<unsigned char>(ch), 0x80u) << ansi.text;
            }
            wchar_t longForm[MAX_PATH] = L"";
            // Expanding the short form again and comparing it ordinally, ignoring case, with the
            // wide path shows that both name the same file.
            DWORD n = GetLongPathNameW(forms::WidenAnsi(ansi.text).c_str(), longForm, MAX_PATH);
            EXPECT_EQ(CompareStringOrdinal(longForm, static_cast<int>(n), c.path.c_str(),
                                           static_cast<int>(c.path.size()), TRUE),
                      CSTR_EQUAL)
                << forms::NarrowUtf8(longForm);
        }
        // Runs for both branches. root_ is a folder: CreateFileA with OPEN_EXISTING and no backup
        // flag fails on it, so "missing" is expected.
        EXPECT_EQ(ReadAnsi(ansi.text), c.content) << ansi.text;
    }
}

TEST_F(AnsiPathOnTheSystem, AMissingFileTheCodePageCannotHoldHasNoText) {
    const std::wstring missing = root_ + L"\\\u306A\u3044.wav"; // ない
    forms::AnsiPath ansi = forms::AnsiPathOf(missing);
    // A missing file has no short form, so unless the code page holds the whole name, no text can
    // name it.
    if (HeldByCodePage(missing)) {
        EXPECT_EQ(ansi.form, forms::AnsiPathForm::AsIs);
    } else {
        EXPECT_EQ(ansi.form, forms::AnsiPathForm::None);
        EXPECT_EQ(ansi.text, "");
    }
}

TEST(AnsiPathOfTheCodePage, WinesDefaultRunIsCodePage1252) {
    // Which texts count as held depends on the code page, so these expectations apply only under
    // 1252.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "code page " << GetACP();
    }
    EXPECT_FALSE(HeldByCodePage(kJapaneseFolder));
    EXPECT_TRUE(HeldByCodePage(L"M\u00FCsik"));
}

TEST(ProgramPath, TheFolderInBothForms) {
    const std::wstring wide = forms::AppPathW();
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    // The ANSI path of the program is the text AnsiPathOf chooses for its wide folder.
    EXPECT_EQ(forms::AppPath(), forms::AnsiPathOf(wide).text);
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The folder, a backslash and the executable's name must give back the full module path.
    EXPECT_EQ(wide + L"\\ansi_path_wine_test.exe", exe);
}

} // namespace
