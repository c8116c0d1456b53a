// The settings file against the real profile-string service, and the file
// test against the real file system. The settings file lives beside this
// program (the program folder is where the host looks), so each test writes
// its own and removes it afterwards.
#include "Orvanel_B.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app.h"
#include "wide_win32.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Drop whatever the profile service kept of an earlier file by this name.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

// A settings file with the three keys in the form the dialog leaves them.
std::string IniText(const std::string& mode, const std::string& repeat, const std::string& file) {
    return std::string("[Section]\r\n") + kKeyBgmMode + "=" + mode + "\r\n" + kKeyBgmRepeat + "=" +
           repeat + "\r\n" + kKeyBgmFile + "=" + file + "\r\n";
}

class SettingsFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::printf("GetACP() = %u\n", GetACP());
        std::fflush(stdout);
    }

    void SetUp() override {
        ini_ = forms::AppPath() + orvanel::kSettingsFileName;
        folder_ = forms::AppPath() + "\\settings_fixture";
        song_ = folder_ + "\\song.mp3";
        DeleteFileA(ini_.c_str());
        CreateDirectoryA(folder_.c_str(), nullptr);
        WriteBytes(song_, "ID3");
        BgmMode = 1;
        BgmRepeat = 3;
        BgmFile = "left over";
    }

    void TearDown() override {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
        DeleteFileA(ini_.c_str());
        DeleteFileA(song_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    // Loads from a fixture file and checks that loading left its bytes alone.
    void LoadFrom(const std::string& bytes) {
        WriteBytes(ini_, bytes);
        LoadSettings();
        EXPECT_EQ(ReadBytes(ini_), bytes);
    }

    std::string ini_, folder_, song_;
};

TEST_F(SettingsFile, PathIsBesideTheProgram) {
    EXPECT_EQ(SettingsFilePath(), ini_);
}

TEST(CodePage, IsTheOneTheRunAskedFor) {
    const char* expected = std::getenv("ORVANEL_EXPECT_ACP");
    if (expected == nullptr) {
        GTEST_SKIP() << "no code page asked for";
    }
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

TEST_F(SettingsFile, NoFileGivesTheEmptyRecord) {
    LoadSettings();
    EXPECT_EQ(BgmMode, 0);
    EXPECT_EQ(BgmRepeat, 0);
    EXPECT_EQ(BgmFile, "");
    EXPECT_EQ(GetFileAttributesA(ini_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsFile, ModeTwoWithAnExistingFile) {
    LoadFrom(IniText(" 2", " 4", song_));
    EXPECT_EQ(BgmMode, 2);
    EXPECT_EQ(BgmRepeat, 4);
    EXPECT_EQ(BgmFile, song_);
}

TEST_F(SettingsFile, FallBacks) {
    const struct {
        const char* what;
        std::string mode, repeat, file;
        std::int16_t bgmMode, bgmRepeat;
        std::string bgmFile;
    } cases[] = {
        {"mode 2, file key empty", " 2", " 0", "", 0, 0, ""},
        {"mode 2, file missing", " 2", " 0", folder_ + "\\gone.mp3", 0, 0, ""},
        {"mode 2, file is a folder", " 2", " 0", folder_, 0, 0, ""},
        {"mode 1, file missing", " 1", " 5", folder_ + "\\gone.mp3", 1, 5, ""},
        {"fractions", "2.9", "-0.5", song_, 2, -1, song_},
        {"not numbers", "abc", "70000", song_, 1, 3, song_},
        {"unknown mode", "5", "1e1", song_, 5, 10, song_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BgmMode = 1;
        BgmRepeat = 3;
        BgmFile = "left over";
        LoadFrom(IniText(c.mode, c.repeat, c.file));
        EXPECT_EQ(BgmMode, c.bgmMode);
        EXPECT_EQ(BgmRepeat, c.bgmRepeat);
        EXPECT_EQ(BgmFile, c.bgmFile);
    }
}

TEST_F(SettingsFile, LongValueComesBackCutAndFailsTheFileTest) {
    std::string path = folder_ + "\\" + std::string(300 - folder_.size() - 1, 'x');
    ASSERT_EQ(path.size(), 300u);
    LoadFrom(IniText(" 2", " 0", path));
    EXPECT_EQ(ReadSetting(kSettingsSection, kKeyBgmFile, ini_), path.substr(0, 255));
    EXPECT_EQ(BgmMode, 0);
    EXPECT_EQ(BgmFile, "");

    // When the cut path happens to name a file, that file is the music.
    std::string cut = path.substr(0, 255);
    WriteBytes(cut, "RIFF");
    LoadFrom(IniText(" 2", " 0", path));
    EXPECT_EQ(BgmMode, 2);
    EXPECT_EQ(BgmFile, cut);
    DeleteFileA(cut.c_str());
}

TEST_F(SettingsFile, MissingSectionOrKeyReadsEmpty) {
    WriteBytes(ini_, IniText(" 1", " 2", song_));
    EXPECT_EQ(ReadSetting("Other", kKeyBgmMode, ini_), "");
    EXPECT_EQ(ReadSetting(kSettingsSection, "BGM", ini_), "");
    EXPECT_EQ(ReadSetting(kSettingsSection, kKeyBgmMode, folder_ + "\\none.ini"), "");
    EXPECT_EQ(ReadSetting(kSettingsSection, kKeyBgmRepeat, ini_), "2");
}

TEST_F(SettingsFile, WrittenFileHoldsTheKeyBytes) {
    // The dialog's save: three writes, in this order.
    WriteSetting(kSettingsSection, kKeyBgmMode, " 2", ini_);
    WriteSetting(kSettingsSection, kKeyBgmRepeat, " 0", ini_);
    WriteSetting(kSettingsSection, kKeyBgmFile, song_, ini_);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
    std::string bytes = ReadBytes(ini_);
    std::printf("written: ");
    for (unsigned char c : bytes) {
        std::printf(c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    }
    std::printf("\n");
    EXPECT_THAT(bytes, ::testing::HasSubstr("[Section]"));
    // The service may keep or drop the blank before a number.
    EXPECT_THAT(bytes, ::testing::ContainsRegex(std::string(kKeyBgmMode) + " ?= ?2"));
    EXPECT_THAT(bytes, ::testing::ContainsRegex(std::string(kKeyBgmRepeat) + " ?= ?0"));
    EXPECT_THAT(bytes, ::testing::HasSubstr(std::string(kKeyBgmFile) + "=" + song_));
    EXPECT_LT(bytes.find(kKeyBgmMode), bytes.find(kKeyBgmRepeat));
    EXPECT_LT(bytes.find(kKeyBgmRepeat), bytes.find(kKeyBgmFile));

    LoadSettings();
    EXPECT_EQ(BgmMode, 2);
    EXPECT_EQ(BgmRepeat, 0);
    EXPECT_EQ(BgmFile, song_);
}

TEST_F(SettingsFile, StoredValueComesBackWholeAndAMissingKeyAsNothing) {
    // Around the read buffer's edges, and far beyond it.
    for (std::size_t length : {254u, 255u, 256u, 511u, 512u, 2000u}) {
        const std::string value(length, 'v');
        WriteBytes(ini_, IniText("", " 3", value));
        EXPECT_EQ(StoredSetting(kSettingsSection, kKeyBgmFile, ini_), value) << length;
    }
    // An empty value is there; a key, section or file that is missing is not.
    EXPECT_EQ(StoredSetting(kSettingsSection, kKeyBgmMode, ini_), "");
    EXPECT_EQ(StoredSetting(kSettingsSection, kKeyBgmRepeat, ini_), "3");
    EXPECT_EQ(StoredSetting(kSettingsSection, "BGM", ini_), std::nullopt);
    EXPECT_EQ(StoredSetting("Other", kKeyBgmMode, ini_), std::nullopt);
    EXPECT_EQ(StoredSetting(kSettingsSection, kKeyBgmMode, folder_ + "\\none.ini"), std::nullopt);
}

// What an undone save does: every key written anew, then given back what it
// held, or removed where it was missing. Each reads back as before, and the
// missing one has no line in the file.
TEST_F(SettingsFile, KeysGivenBackReadAsBeforeAndAMissingOneStaysMissing) {
    WriteBytes(ini_, std::string("[Section]\r\n") + kKeyBgmMode + "= 1\r\n" + kKeyBgmFile + "=" +
                         song_ + "\r\n");
    const char* keys[] = {kKeyBgmMode, kKeyBgmRepeat, kKeyBgmFile};
    std::optional<std::string> held[3];
    for (int i = 0; i < 3; ++i) {
        held[i] = StoredSetting(kSettingsSection, keys[i], ini_);
    }
    ASSERT_EQ(held[1], std::nullopt);
    for (const char* key : keys) {
        EXPECT_TRUE(WriteSetting(kSettingsSection, key, " 2", ini_)) << key;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(held[i] ? WriteSetting(kSettingsSection, keys[i], *held[i], ini_)
                            : RemoveSetting(kSettingsSection, keys[i], ini_))
            << keys[i];
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StoredSetting(kSettingsSection, keys[i], ini_), held[i]) << keys[i];
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
    EXPECT_EQ(ReadBytes(ini_).find(kKeyBgmRepeat), std::string::npos);
}

TEST_F(SettingsFile, WriteTellsARefusal) {
    EXPECT_TRUE(WriteSetting(kSettingsSection, kKeyBgmMode, " 1", ini_));
    EXPECT_TRUE(WriteSetting(kSettingsSection, kKeyBgmRepeat, " 3", ini_));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
    const std::string before = ReadBytes(ini_);

    // Another program holds the file open without sharing it: the system
    // refuses the write and the removal, and the file keeps its bytes.
    HANDLE held = CreateFileA(ini_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteSetting(kSettingsSection, kKeyBgmMode, " 2", ini_));
    EXPECT_FALSE(RemoveSetting(kSettingsSection, kKeyBgmRepeat, ini_));
    CloseHandle(held);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
    EXPECT_EQ(ReadBytes(ini_), before);

    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(
        WriteSetting(kSettingsSection, kKeyBgmMode, " 2", folder_ + "\\gone\\Orvanel.ini"));
}

TEST_F(SettingsFile, NamesAreCutToTheirField) {
    std::string whole(kSettingNameField, 'k');
    std::string longer(kSettingNameField + 72, 'n');
    WriteSetting(kSettingsSection, whole, "a", ini_);
    WriteSetting(kSettingsSection, longer, "b", ini_);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
    std::string bytes = ReadBytes(ini_);
    EXPECT_THAT(bytes, ::testing::HasSubstr("\n" + whole + "=a"));
    EXPECT_THAT(bytes, ::testing::HasSubstr("\n" + longer.substr(0, kSettingNameField) + "=b"));
    EXPECT_EQ(bytes.find(longer.substr(0, kSettingNameField + 1)), std::string::npos);
}

TEST_F(SettingsFile, FileExistsTable) {
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {song_, true},    {song_ + "\\", true},    {song_ + "\\\\", false},
        {folder_, false}, {folder_ + "\\", false}, {folder_ + "\\gone.mp3", false},
        {"", false},      {"\\", false},
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_INVALID_FUNCTION);
        EXPECT_EQ(FileExists(c.path), c.exists) << '"' << c.path << '"';
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << '"' << c.path << '"';
    }
    // The file test leaves no handle open: the file can be removed at once.
    EXPECT_TRUE(FileExists(song_));
    EXPECT_TRUE(DeleteFileA(song_.c_str()));
    EXPECT_FALSE(FileExists(song_));
}

TEST_F(SettingsFile, AChosenMusicFileIsStoredSoThatTheNextStartPlaysIt) {
    // A folder and file named in Japanese: the code page 932 run holds them,
    // Wine's default code page does not and takes their short form.
    const std::wstring folder = forms::WidenAnsi(folder_) + L"\\\u97F3\u697D \u30C6\u30B9\u30C8";
    const std::wstring song = folder + L"\\\u66F2.wav";
    const std::wstring missing = folder + L"\\\u306A\u3044.wav";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    {
        std::ofstream out(song.c_str(), std::ios::binary);
        out << "RIFF";
    }
    const bool held = GetACP() == 932;

    EXPECT_EQ(BgmFileFor(forms::WidenAnsi(song_)), song_);
    EXPECT_EQ(BgmFileFor(missing),
              held ? std::optional<std::string>(forms::NarrowAnsi(missing)) : std::nullopt);
    std::optional<std::string> stored = BgmFileFor(song);
    ASSERT_TRUE(stored.has_value());
    if (held) {
        EXPECT_EQ(*stored, forms::NarrowAnsi(song));
    } else {
        EXPECT_EQ(stored->find('?'), std::string::npos) << *stored;
        EXPECT_EQ(forms::WidenAnsi(*stored).size(), stored->size()) << "plain ASCII";
    }
    EXPECT_TRUE(FileExists(song));
    EXPECT_FALSE(FileExists(folder));

    // Saved as the dialog saves, loaded as the next start loads.
    WriteSetting(kSettingsSection, kKeyBgmMode, " 2", ini_);
    WriteSetting(kSettingsSection, kKeyBgmRepeat, " 0", ini_);
    WriteSetting(kSettingsSection, kKeyBgmFile, *stored, ini_);
    LoadSettings();
    EXPECT_EQ(BgmMode, 2);
    EXPECT_EQ(BgmFile, *stored);

    DeleteFileW(song.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(SettingsFile, TrailingByteThatLooksLikeABackslashIsKept) {
    if (GetACP() != 932) {
        GTEST_SKIP() << "needs code page 932";
    }
    // "x" followed by the double-byte character 0x95 0x5C: its second byte is
    // the backslash's value but it ends no folder name.
    std::string name = folder_ + "\\x\x95\x5c";
    WriteBytes(name, "RIFF");
    EXPECT_TRUE(FileExists(name));
    EXPECT_TRUE(FileExists(name + "\\"));
    EXPECT_FALSE(FileExists(name.substr(0, name.size() - 1)));
    DeleteFileA(name.c_str());
}

} // namespace
