// The settings dialog's handlers over a recording platform: the load sequence
// in its order, the mode rows, the file choice, the save rules, a refused
// write, and the ways of closing.
#include "Orvanel_P.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Orvanel_B.h"

namespace {

using Log = std::vector<std::string>;

// Screen and window of a 1024 x 768 screen at 96 dots per inch.
constexpr double kScreenWidth = 1024 * 15;
constexpr double kScreenHeight = 768 * 15;
constexpr double kWindowWidth = 7215;
constexpr double kWindowHeight = 3465;
const std::string kFile = "C:\\Saver\\Orvanel.ini";

struct RecordingDialog : SettingsDialogPlatform {
    Log log;
    // What the dialog shows now.
    bool repeatEnabled = true;
    bool fileButtonEnabled = true;
    std::map<int, bool> marks;
    std::string repeatText;
    std::vector<std::string> repeatList;
    std::string fileName;
    // What the world answers.
    std::optional<Point> cursor = Point{300, 200};
    MusicFileChoice choice;                     // cancelled
    std::map<std::string, std::string> written; // key -> value
    std::vector<std::string> refusedKeys;
    int unloads = 0;

    double ScreenWidthTwips() override { return kScreenWidth; }
    double ScreenHeightTwips() override { return kScreenHeight; }
    double WindowWidthTwips() override { return kWindowWidth; }
    double WindowHeightTwips() override { return kWindowHeight; }
    void MoveWindow(std::int32_t left, std::int32_t top) override {
        log.push_back("move " + std::to_string(left) + "," + std::to_string(top));
    }
    void InitButtons() override { log.push_back("init buttons"); }
    void SetBackColoursBlack() override { log.push_back("black"); }
    void EnableRepeat(bool enabled) override {
        repeatEnabled = enabled;
        log.push_back(std::string("repeat ") + (enabled ? "on" : "off"));
    }
    void EnableFileButton(bool enabled) override {
        fileButtonEnabled = enabled;
        log.push_back(std::string("file button ") + (enabled ? "on" : "off"));
    }
    void MarkRow(int row, bool selected) override {
        marks[row] = selected;
        log.push_back("row " + std::to_string(row) + (selected ? " selected" : " empty"));
    }
    void SetRepeatText(const std::string& text) override {
        repeatText = text;
        log.push_back("repeat text '" + text + "'");
    }
    std::string RepeatText() override { return repeatText; }
    void AddRepeatEntry(const std::string& text) override {
        if (repeatList.empty()) {
            log.push_back("repeat list");
        }
        repeatList.push_back(text);
    }
    void ShowFileName(const std::string& path) override {
        fileName = path;
        log.push_back("file name '" + path + "'");
    }
    void StartBanner() override { log.push_back("banner start"); }
    void StopBanner() override { log.push_back("banner stop"); }
    std::optional<Point> CursorPos() override {
        log.push_back("cursor");
        return cursor;
    }
    void AnimateOpen() override {
        log.push_back("animate open from " + std::to_string(StartCursorX) + "," +
                      std::to_string(StartCursorY));
    }
    void AnimateClose() override {
        log.push_back("animate close to " + std::to_string(StartCursorX) + "," +
                      std::to_string(StartCursorY));
    }
    void SetDefaultPointer() override { log.push_back("default pointer"); }
    MusicFileChoice ChooseMusicFile() override {
        log.push_back("choose file");
        return choice;
    }
    void ShowFileUnusable() override { log.push_back("message unusable"); }
    std::string SettingsFile() override { return kFile; }
    bool WriteSetting(const char* key, const std::string& value, const std::string& file) override {
        EXPECT_EQ(file, kFile);
        for (const std::string& refused : refusedKeys) {
            if (refused == key) {
                log.push_back(std::string("refused ") + key);
                return false;
            }
        }
        written[key] = value;
        log.push_back(std::string("write ") + key + "='" + value + "'");
        return true;
    }
    void ShowSaveRefused(const std::string& file) override {
        log.push_back("message refused " + file);
    }
    void UnloadForm() override {
        ++unloads;
        log.push_back("unload");
    }
};

struct SettingsDialogTest : ::testing::Test {
    RecordingDialog platform;
    SettingsDialogController dialog{platform};

    void SetSettings(std::int16_t mode, std::int16_t repeat, const std::string& file) {
        BgmMode = mode;
        BgmRepeat = repeat;
        BgmFile = file;
    }
    void TearDown() override {
        SetSettings(0, 0, "");
        StartCursorX = 0;
        StartCursorY = 0;
    }
    // The dialog loaded on the given settings, its log cleared.
    void Loaded(std::int16_t mode, std::int16_t repeat, const std::string& file) {
        SetSettings(mode, repeat, file);
        dialog.OnLoad();
        platform.log.clear();
    }
};

const std::string kMode = std::string("write ") + kKeyBgmMode + "=";
const std::string kRepeat = std::string("write ") + kKeyBgmRepeat + "=";
const std::string kMusic = std::string("write ") + kKeyBgmFile + "=";

} // namespace

TEST(DialogPlacement, CentredAcrossAtOneThirdOfTheFreeHeight) {
    const struct {
        const char* what;
        double screenWidth, screenHeight, windowWidth, windowHeight;
        std::optional<DialogPlace> place;
    } cases[] = {
        {"1024 x 768 at 96 dpi", 15360, 11520, 7215, 3465, DialogPlace{4072, 2685}},
        {"1920 x 1080 at 96 dpi", 28800, 16200, 7215, 3465, DialogPlace{10792, 4245}},
        {"1280 x 1024 at 144 dpi", 12800, 10240, 7215, 3465, DialogPlace{2792, 2258}},
        {"exact shares", 7219, 3468, 7215, 3465, DialogPlace{2, 1}},
        // The free length is rounded (halves to even) before the division.
        {"half rounds down to even", 7219.5, 3465, 7215, 3465, DialogPlace{2, 0}},
        {"half rounds up to even", 7220.5, 3465, 7215, 3465, DialogPlace{3, 0}},
        {"fraction above the half", 7217.6, 3467.6, 7215, 3465, DialogPlace{1, 1}},
        // A window larger than the screen: the division drops the remainder
        // towards zero.
        {"window larger than the screen", 7208, 3458, 7215, 3465, DialogPlace{-3, -2}},
        {"free length beyond 32 bits", 5e9, 11520, 7215, 3465, std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<DialogPlace> place =
            DialogPlacement(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.what;
        if (place) {
            EXPECT_EQ(place->left, c.place->left) << c.what;
            EXPECT_EQ(place->top, c.place->top) << c.what;
        }
    }
}

TEST(RepeatListEntries, EmptyEntryThenOneToThirty) {
    std::vector<std::string> expected = {""};
    for (int i = 1; i <= 30; ++i) {
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(RepeatListEntries(), expected);
}

TEST(RepeatFromText, WholeNumberHalvesToEvenElseZero) {
    const struct {
        const char* text;
        std::int16_t track;
    } cases[] = {
        {"3", 3},     {" 12 ", 12},     {"2.5", 2},         {"3.5", 4},
        {"-2.5", -2}, {"0.5", 0},       {"1.5", 2},         {"2.51", 3},
        {"1e1", 10},  {"32767", 32767}, {"-32768", -32768}, {"32767.5", 0},
        {"40000", 0}, {"-40000", 0},    {"abc", 0},         {"", 0},
        {" ", 0},     {"7a", 0},        {"1 2", 0},         {"1e400", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RepeatFromText(c.text), c.track) << '"' << c.text << '"';
    }
}

TEST_F(SettingsDialogTest, LoadRunsItsStepsInOrder) {
    SetSettings(1, 3, "C:\\Music\\a b.mp3");
    dialog.OnLoad();
    const Log expected = {
        "move 4072,2685",
        "init buttons",
        "black",
        "file button off",
        "repeat off",
        "row 0 empty",
        "row 1 empty",
        "row 2 empty",
        "row 1 selected",
        "repeat on",
        "repeat text '3'",
        "repeat list",
        "file name 'C:\\Music\\a b.mp3'",
        "banner start",
        "cursor",
        "animate open from 300,200",
        "default pointer",
    };
    EXPECT_EQ(platform.log, expected);
    EXPECT_EQ(platform.repeatList, RepeatListEntries());
}

TEST_F(SettingsDialogTest, LoadShowsTheSettings) {
    const struct {
        const char* what;
        std::int16_t mode;
        std::int16_t repeat;
        const char* file;
        int markedRow; // -1: none
        bool repeatEnabled;
        bool fileButtonEnabled;
        const char* repeatText;
    } cases[] = {
        {"no music", 0, 0, "", 0, false, false, ""},
        {"audio CD, track 3", 1, 3, "", 1, true, false, "3"},
        {"music file", 2, 0, "C:\\Music\\a b.mp3", 2, false, true, ""},
        {"a mode of no row", 5, 12, "", -1, false, false, "12"},
        {"a negative mode", -1, -4, "", -1, false, false, "-4"},
    };
    for (const auto& c : cases) {
        platform = RecordingDialog{};
        SetSettings(c.mode, c.repeat, c.file);
        dialog.OnLoad();
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(platform.marks[row], row == c.markedRow) << c.what << ", row " << row;
        }
        EXPECT_EQ(platform.repeatEnabled, c.repeatEnabled) << c.what;
        EXPECT_EQ(platform.fileButtonEnabled, c.fileButtonEnabled) << c.what;
        EXPECT_EQ(platform.repeatText, c.repeatText) << c.what;
        EXPECT_EQ(platform.fileName, c.file) << c.what;
        EXPECT_EQ(BgmMode, c.mode) << c.what << ": loading changes nothing";
    }
}

TEST_F(SettingsDialogTest, StartPointIsTheCursorOrTheScreensCorner) {
    const struct {
        const char* what;
        std::optional<SettingsDialogPlatform::Point> cursor;
        std::int16_t x, y;
    } cases[] = {
        {"read", SettingsDialogPlatform::Point{640, 480}, 640, 480},
        {"on a monitor left of the main one", SettingsDialogPlatform::Point{-1200, 30}, -1200, 30},
        {"not readable", std::nullopt, 0, 0},
        {"beyond 16 bits", SettingsDialogPlatform::Point{40000, 10}, 0, 0},
    };
    for (const auto& c : cases) {
        StartCursorX = 77;
        StartCursorY = 77;
        platform = RecordingDialog{};
        platform.cursor = c.cursor;
        dialog.OnLoad();
        EXPECT_EQ(StartCursorX, c.x) << c.what;
        EXPECT_EQ(StartCursorY, c.y) << c.what;
    }
}

TEST_F(SettingsDialogTest, ModeRowMovesTheMarkAndTheEnabledStates) {
    const struct {
        int row;
        bool repeatEnabled;
        bool fileButtonEnabled;
    } cases[] = {{1, true, false}, {0, false, false}, {2, false, true}, {1, true, false}};
    Loaded(5, 0, "");
    for (const auto& c : cases) {
        dialog.OnModeRowMouseDown(c.row);
        EXPECT_EQ(BgmMode, c.row);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(platform.marks[row], row == c.row) << "row " << c.row << " chosen";
        }
        EXPECT_EQ(platform.repeatEnabled, c.repeatEnabled) << "row " << c.row;
        EXPECT_EQ(platform.fileButtonEnabled, c.fileButtonEnabled) << "row " << c.row;
    }
}

TEST_F(SettingsDialogTest, ModeRowLeavesTheRepeatTextAndTheFileAlone) {
    Loaded(2, 4, "C:\\Music\\a.wav");
    dialog.OnModeRowMouseDown(1);
    dialog.OnModeRowMouseDown(0);
    const Log expected = {
        "file button off", "repeat off",  "row 0 empty",     "row 1 empty", "row 2 empty",
        "row 1 selected",  "repeat on",   "file button off", "repeat off",  "row 0 empty",
        "row 1 empty",     "row 2 empty", "row 0 selected",
    };
    EXPECT_EQ(platform.log, expected);
    EXPECT_EQ(BgmFile, "C:\\Music\\a.wav");
    EXPECT_EQ(platform.repeatText, "4");
}

TEST_F(SettingsDialogTest, FileChoiceShowsThePathAndKeepsItInMemory) {
    const std::string old = "C:\\Music\\old.mp3";
    const struct {
        const char* what;
        SettingsDialogPlatform::MusicFileChoice choice;
        Log expected;
        std::string file;
    } cases[] = {
        {"chosen",
         {true, std::string("C:\\My Music\\new song.WAV")},
         {"choose file", "file name 'C:\\My Music\\new song.WAV'"},
         "C:\\My Music\\new song.WAV"},
        // Where the code page cannot hold the path, its short form is stored.
        {"chosen, stored short",
         {true, std::string("C:\\8D1A~1\\SONG.MP3")},
         {"choose file", "file name 'C:\\8D1A~1\\SONG.MP3'"},
         "C:\\8D1A~1\\SONG.MP3"},
        {"cancelled or failed", {false, std::nullopt}, {"choose file"}, old},
        {"no text names it", {true, std::nullopt}, {"choose file", "message unusable"}, old},
    };
    for (const auto& c : cases) {
        platform = RecordingDialog{};
        Loaded(2, 0, old);
        platform.choice = c.choice;
        dialog.OnFileButtonClick();
        EXPECT_EQ(platform.log, c.expected) << c.what;
        EXPECT_EQ(BgmFile, c.file) << c.what;
        EXPECT_TRUE(platform.written.empty()) << c.what << ": only the save writes";
    }
}

TEST_F(SettingsDialogTest, SaveWritesTheThreeKeysInOrderThenUnloads) {
    const struct {
        std::int16_t mode;
        const char* repeatText;
        const char* file;
        const char* writtenMode;
        const char* writtenRepeat;
    } cases[] = {
        {2, "", "C:\\My Music\\a b.mp3", " 2", " 0"},
        {-1, "3", "", "-1", " 3"},
        {5, "", "", " 5", " 0"}, // a mode of no row goes back unchanged
        {1, "2.5", "", " 1", " 2"},
        {1, "3.5", "", " 1", " 4"},
        {1, " 12 ", "", " 1", " 12"},
        {1, "abc", "", " 1", " 0"},
        {1, "", "", " 1", " 0"},
        {1, "40000", "", " 1", " 0"},
        {1, "-3", "", " 1", "-3"},
    };
    for (const auto& c : cases) {
        platform = RecordingDialog{};
        Loaded(c.mode, 9, c.file);
        platform.repeatText = c.repeatText;
        dialog.OnSaveClick();
        const Log expected = {kMode + "'" + c.writtenMode + "'",
                              kRepeat + "'" + c.writtenRepeat + "'", kMusic + "'" + c.file + "'",
                              "unload"};
        EXPECT_EQ(platform.log, expected)
            << "mode " << c.mode << ", repeat '" << c.repeatText << "'";
    }
}

TEST_F(SettingsDialogTest, SaveTakesTheRepeatTextAlsoWhenTheComboIsDisabled) {
    Loaded(1, 0, "");
    platform.repeatText = "7";
    dialog.OnModeRowMouseDown(2);
    platform.log.clear();
    dialog.OnSaveClick();
    const Log expected = {kMode + "' 2'", kRepeat + "' 7'", kMusic + "''", "unload"};
    EXPECT_EQ(platform.log, expected);
    EXPECT_EQ(BgmRepeat, 7);
}

TEST_F(SettingsDialogTest, RefusedWriteIsToldOnceAndTheDialogStaysOpen) {
    const struct {
        const char* refusedKey;
        Log expected;
    } cases[] = {
        {kKeyBgmMode, {std::string("refused ") + kKeyBgmMode, "message refused " + kFile}},
        {kKeyBgmRepeat,
         {kMode + "' 2'", std::string("refused ") + kKeyBgmRepeat, "message refused " + kFile}},
        {kKeyBgmFile,
         {kMode + "' 2'", kRepeat + "' 6'", std::string("refused ") + kKeyBgmFile,
          "message refused " + kFile}},
    };
    for (const auto& c : cases) {
        platform = RecordingDialog{};
        Loaded(2, 6, "C:\\Music\\a.mp3");
        platform.refusedKeys = {c.refusedKey};
        dialog.OnSaveClick();
        EXPECT_EQ(platform.log, c.expected) << c.refusedKey;
        EXPECT_EQ(platform.unloads, 0);
        // Nothing chosen is lost: the dialog still shows it, and a later save
        // that the system takes writes it.
        EXPECT_EQ(BgmMode, 2);
        EXPECT_EQ(BgmFile, "C:\\Music\\a.mp3");
        EXPECT_EQ(platform.repeatText, "6");
        platform.refusedKeys.clear();
        platform.log.clear();
        dialog.OnSaveClick();
        EXPECT_EQ(platform.unloads, 1) << c.refusedKey;
        EXPECT_EQ(platform.written[kKeyBgmFile], "C:\\Music\\a.mp3");
    }
}

TEST_F(SettingsDialogTest, CancelAndUnloadWriteNothing) {
    Loaded(1, 3, "");
    platform.choice = {true, std::string("C:\\Music\\a.mp3")};
    dialog.OnModeRowMouseDown(2);
    dialog.OnFileButtonClick();
    platform.log.clear();
    dialog.OnCancelClick();
    EXPECT_EQ(platform.log, Log{"unload"});
    EXPECT_TRUE(platform.written.empty());
}

TEST_F(SettingsDialogTest, UnloadStopsTheBannerThenAnimatesBackToTheStartPoint) {
    platform.cursor = SettingsDialogPlatform::Point{500, 400};
    Loaded(0, 0, "");
    // The close goes back to the point taken at load, wherever the mouse is now.
    platform.cursor = SettingsDialogPlatform::Point{10, 10};
    dialog.OnUnload();
    const Log expected = {"banner stop", "animate close to 500,400"};
    EXPECT_EQ(platform.log, expected);
}
