// The settings dialog's handlers over a recording platform with a settings
// file in memory: what the load shows, the mode rows, the file choice, the save
// rules, a save refused at any key, and the ways of closing.
#include "Orvanel_P.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Orvanel_B.h"

namespace {

using Log = std::vector<std::string>;
// A settings file's keys with their values, in the order they stand in it.
using Lines = std::vector<std::pair<std::string, std::string>>;

// Screen and window of a 1024 x 768 screen at 96 dots per inch.
constexpr double kScreenWidth = 1024 * 15;
// At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 768 pixels give 11520 twips and 1024
// give 15360, the screen of the first DialogPlacement case.
constexpr double kScreenHeight = 768 * 15;
// The same window size that every DialogPlacement case uses, so a load here places the dialog as
// that table's first case does.
constexpr double kWindowWidth = 7215;
constexpr double kWindowHeight = 3465;
// Every StoredSetting and WriteSetting call checks its path against this, and each refusal report
// is compared to it.
const std::string kFile = "C:\\Saver\\Orvanel.ini";

// Stands in for the platform: each call either updates a field that mirrors what the dialog shows,
// or appends a line to log. Tests reset it with platform = RecordingDialog{}, which assigns into
// the same object, so the controller's reference to it stays valid.
struct RecordingDialog : SettingsDialogPlatform {
    // Tests compare whole logs, so both the order and the exact wording of each entry matter.
    Log log;
    // What the dialog shows now.
    bool repeatEnabled = true;
    bool fileButtonEnabled = true;
    // Reading marks[row] for a row that was never marked inserts false, so the tests read such a
    // row as empty.
    std::map<int, bool> marks;
    std::string repeatText;
    // Holds every entry added since the last reset, so a second load without a reset would double
    // the list.
    std::vector<std::string> repeatList;
    std::string fileName;
    // What the world answers.
    std::optional<Point> cursor = Point{300, 200};
    MusicFileChoice choice; // cancelled
    // The settings file, as the profile service keeps it: a key written for
    // the first time goes to the end, a removed key is gone.
    Lines file;
    // Writes the system refuses: every write of these keys, and every write
    // from the given one on (counted from 1; 0 for none).
    std::vector<std::string> refusedKeys;
    // Compared with writes after the count is raised, so 2 refuses the second write and every
    // later one, including the writes that try to give keys back.
    int refusedFromWrite = 0;
    // Counts every WriteSetting call, refused ones included, so refusedFromWrite can count writes
    // from 1.
    int writes = 0;
    // What the user was told of refused saves, and how often the form unloaded.
    std::vector<std::pair<std::string, SaveRefusal>> refusals;
    int unloads = 0;
    bool bannerStarted = false;
    // Set only by AnimateOpen, from the start-point globals at the moment of that call.
    std::optional<Point> openedFrom;

    double ScreenWidthTwips() override { return kScreenWidth; }
    double ScreenHeightTwips() override { return kScreenHeight; }
    double WindowWidthTwips() override { return kWindowWidth; }
    double WindowHeightTwips() override { return kWindowHeight; }
    // Loaded clears the log after OnLoad, so this move never reaches the logs the handler tests
    // compare.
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
        // Logs once per fill of the list, so the log holds one line rather than one per entry.
        if (repeatList.empty()) {
            log.push_back("repeat list");
        }
        repeatList.push_back(text);
    }
    void ShowFileName(const std::string& path) override {
        fileName = path;
        log.push_back("file name '" + path + "'");
    }
    void StartBanner() override { bannerStarted = true; }
    void StopBanner() override { log.push_back("banner stop"); }
    void OpenHomePage() override { log.push_back("open home page"); }
    std::optional<Point> CursorPos() override { return cursor; }
    // Reads StartCursorX and StartCursorY when the animation starts, so the test sees whether the
    // load set them before opening.
    void AnimateOpen() override { openedFrom = Point{StartCursorX, StartCursorY}; }
    // Logs the start point as it stands at unload time, not the current cursor.
    void AnimateClose() override {
        log.push_back("animate close to " + std::to_string(StartCursorX) + "," +
                      std::to_string(StartCursorY));
    }
    void SetDefaultPointer() override {}
    // Returns whatever the test put in choice; the default-constructed value is the cancelled
    // case.
    MusicFileChoice ChooseMusicFile() override {
        log.push_back("choose file");
        return choice;
    }
    void ShowFileUnusable() override { log.push_back("message unusable"); }
    std::string SettingsFile() override { return kFile; }
    // A linear search that returns the first line holding the key, or file.end() when none does.
    Lines::iterator Find(const std::string& key) {
        return std::find_if(file.begin(), file.end(),
                            [&](const auto& line) { return line.first == key; });
    }
    // Returns nullopt for a missing key, which keeps a missing key apart from a key stored as an
    // empty string.
    std::optional<std::string> StoredSetting(const char* key, const std::string& path) override {
        EXPECT_EQ(path, kFile);
        auto line = Find(key);
        return line == file.end() ? std::nullopt : std::optional<std::string>(line->second);
    }
    // A refused write changes nothing. A nullopt value removes the key, which is how a rollback
    // makes a key missing again. A value for an existing key keeps its place, and a new key goes
    // to the end. Example: writing the mode into an empty file and then writing nullopt for it
    // leaves the file empty again.
    bool WriteSetting(const char* key, const std::optional<std::string>& value,
                      const std::string& path) override {
        EXPECT_EQ(path, kFile);
        ++writes;
        // The refusal test runs before Find, so a refused key is neither added nor changed.
        if ((refusedFromWrite != 0 && writes >= refusedFromWrite) ||
            std::find(refusedKeys.begin(), refusedKeys.end(), key) != refusedKeys.end()) {
            return false;
        }
        auto line = Find(key);
        if (!value) {
            if (line != file.end()) {
                file.erase(line);
            }
        } else if (line != file.end()) {
            line->second = *value;
        } else {
            file.emplace_back(key, *value);
        }
        return true;
    }
    void ShowSaveRefused(const std::string& path, SaveRefusal refusal) override {
        refusals.emplace_back(path, refusal);
    }
    // The save tests check this count: 1 after an accepted save, 0 after a refused one.
    void UnloadForm() override {
        ++unloads;
        log.push_back("unload");
    }
};

// The controller works on the globals BgmMode, BgmRepeat, BgmFile, StartCursorX and StartCursorY,
// so they carry over between tests unless TearDown resets them.
struct SettingsDialogTest : ::testing::Test {
    RecordingDialog platform;
    // Holds a reference to platform, so it must be declared after platform and sees every
    // reassignment of it.
    SettingsDialogController dialog{platform};

    void SetSettings(std::int16_t mode, std::int16_t repeat, const std::string& file) {
        BgmMode = mode;
        BgmRepeat = repeat;
        BgmFile = file;
    }
    // Puts the shared globals back to zero so that a test's settings and start point do not leak
    // into the next test.
    void TearDown() override {
        SetSettings(0, 0, "");
        StartCursorX = 0;
        StartCursorY = 0;
    }
    // The dialog loaded on the given settings, its log cleared.
    void Loaded(std::int16_t mode, std::int16_t repeat, const std::string& file) {
        SetSettings(mode, repeat, file);
        dialog.OnLoad();
        // Clearing here leaves only what the handler under test logs.
        platform.log.clear();
    }
};

// The settings file after a save of these three values into an empty one.
Lines Saved(const std::string& mode, const std::string& repeat, const std::string& music) {
    // Mode, repeat and file in that order, as three new keys appended to an empty file by a save
    // that writes them in that order.
    return {{kKeyBgmMode, mode}, {kKeyBgmRepeat, repeat}, {kKeyBgmFile, music}};
}

} // namespace

// Left is the free width over 2 and top the free height over 3. Example at 1024 x 768: (15360 -
// 7215) = 8145, / 2 = 4072 after the fraction is dropped; (11520 - 3465) = 8055, / 3 = 2685. With
// 7219.5, the free 4.5 rounds to 4, giving left 2; with 7220.5, the free 5.5 rounds to 6, giving
// left 3. A window 7 twips too large gives -7 / 2 = -3 and -7 / 3 = -2.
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
        // Only when both sides agree on a value is c.place dereferenced.
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.what;
        if (place) {
            EXPECT_EQ(place->left, c.place->left) << c.what;
            EXPECT_EQ(place->top, c.place->top) << c.what;
        }
    }
}

// An empty entry first, then 1 to 30: 31 entries in all.
TEST(RepeatListEntries, EmptyEntryThenOneToThirty) {
    std::vector<std::string> expected = {""};
    for (int i = 1; i <= 30; ++i) {
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(RepeatListEntries(), expected);
}

// Blanks around the number are accepted and an exponent counts ("1e1" gives 10). Halves go to the
// even neighbour: "2.5" gives 2, "3.5" gives 4, "-2.5" gives -2. Anything that ends up outside 16
// bits gives 0, such as "32767.5", which rounds to 32768, or "1e400", which is too large for a
// double. So does any text that is not wholly a number, such as "7a", "1 2" or an empty text.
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

// A mode outside 0 to 2 marks no row and disables both the repeat box and the file button. The
// repeat text is shown even while the box is disabled. Loading never changes the stored mode.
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
        // Starts each case with an empty log and a fresh repeat list, so the list holds exactly
        // one load's entries.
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
        EXPECT_EQ(platform.repeatList, RepeatListEntries()) << c.what;
        EXPECT_TRUE(platform.bannerStarted) << c.what;
        EXPECT_EQ(BgmMode, c.mode) << c.what << ": loading changes nothing";
    }
}

// Any point that fits in 16 bits is taken, negative ones included; an unreadable cursor or one
// past 16 bits gives 0, 0.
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
        // Starting from 77 makes a load that leaves the globals untouched fail every case.
        StartCursorX = 77;
        StartCursorY = 77;
        platform = RecordingDialog{};
        platform.cursor = c.cursor;
        dialog.OnLoad();
        EXPECT_EQ(StartCursorX, c.x) << c.what;
        EXPECT_EQ(StartCursorY, c.y) << c.what;
        // The window opens from that point.
        ASSERT_TRUE(platform.openedFrom.has_value()) << c.what;
        EXPECT_EQ(platform.openedFrom->x, c.x) << c.what;
        EXPECT_EQ(platform.openedFrom->y, c.y) << c.what;
    }
}

// The load starts from mode 5, so no row is marked at first. Choosing row 1 twice shows that a
// repeat choice marks and enables the same way.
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

// Each press first disables both the file button and the repeat box and clears all three rows,
// then marks the chosen row and enables only what that mode needs. Neither the repeat text nor
// BgmFile is touched.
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

// Only a choice that names a path changes BgmFile and shows it. A cancelled choice logs nothing
// more, and a choice with no usable text shows a message and keeps the old file. None of them
// writes the settings file.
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
        // Loads in mode 2, where the file button is enabled, and clears the log so that each
        // case's expected log starts with the choice.
        Loaded(2, 0, old);
        platform.choice = c.choice;
        dialog.OnFileButtonClick();
        EXPECT_EQ(platform.log, c.expected) << c.what;
        EXPECT_EQ(BgmFile, c.file) << c.what;
        EXPECT_EQ(platform.writes, 0) << c.what << ": only the save writes";
    }
}

// Numbers are written with a leading blank when they are not negative and with a minus otherwise
// (" 2", "-1"). The repeat comes from the text through RepeatFromText, so "2.5" is written as " 2"
// and "abc" as " 0".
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
        // Loads with repeat 9, then overwrites the shown text, so the written repeat can only come
        // from the text.
        Loaded(c.mode, 9, c.file);
        platform.repeatText = c.repeatText;
        dialog.OnSaveClick();
        EXPECT_EQ(platform.file, Saved(c.writtenMode, c.writtenRepeat, c.file))
            << "mode " << c.mode << ", repeat '" << c.repeatText << "'";
        EXPECT_EQ(platform.unloads, 1);
        EXPECT_TRUE(platform.refusals.empty());
    }
}

// Row 2 disables the repeat box, yet the save still reads its text: " 7" is written and BgmRepeat
// becomes 7.
TEST_F(SettingsDialogTest, SaveTakesTheRepeatTextAlsoWhenTheComboIsDisabled) {
    Loaded(1, 0, "");
    platform.repeatText = "7";
    dialog.OnModeRowMouseDown(2);
    dialog.OnSaveClick();
    EXPECT_EQ(platform.file, Saved(" 2", " 7", ""));
    EXPECT_EQ(BgmRepeat, 7);
    EXPECT_EQ(platform.unloads, 1);
}

// A save is all or nothing: whichever key the system refuses, every key reads
// back as it held before the save (a missing one stays missing), the user is
// told once, and the dialog stays open with what was chosen. Where giving a
// key back is refused too, the user is told that the file is half written.
TEST_F(SettingsDialogTest, RefusedSaveLeavesEveryKeyAsItWasAndTheDialogOpen) {
    // other has no mode or file key and keeps an unrelated key first; giving it back must remove
    // what the save added and keep that order.
    const Lines full = {{kKeyBgmMode, "1"}, {kKeyBgmRepeat, "3"}, {kKeyBgmFile, ""}};
    const Lines other = {{"Other", "x"}, {kKeyBgmRepeat, "12"}};
    const struct {
        const char* what;
        Lines before;
        std::vector<std::string> refusedKeys;
        int refusedFromWrite;
        SaveRefusal refusal;
        Lines after;
    } cases[] = {
        {"first key", full, {kKeyBgmMode}, 0, SaveRefusal::NothingWritten, full},
        {"second key", full, {kKeyBgmRepeat}, 0, SaveRefusal::Undone, full},
        {"third key", full, {kKeyBgmFile}, 0, SaveRefusal::Undone, full},
        {"second key, no file before", {}, {kKeyBgmRepeat}, 0, SaveRefusal::Undone, {}},
        {"third key, no file before", {}, {kKeyBgmFile}, 0, SaveRefusal::Undone, {}},
        {"third key, some keys missing", other, {kKeyBgmFile}, 0, SaveRefusal::Undone, other},
        // The file is held from the second write on: the mode cannot go back.
        {"second key, held from then on",
         full,
         {},
         2,
         SaveRefusal::HalfWritten,
         {{kKeyBgmMode, " 2"}, {kKeyBgmRepeat, "3"}, {kKeyBgmFile, ""}}},
        // Both written keys are tried, the later one first.
        {"third key, held from then on",
         {},
         {},
         3,
         SaveRefusal::HalfWritten,
         {{kKeyBgmMode, " 2"}, {kKeyBgmRepeat, " 6"}}},
    };
    // Every case loads mode 2, repeat 6 and the same music file, so a successful save would write
    // " 2", " 6" and that path.
    for (const auto& c : cases) {
        platform = RecordingDialog{};
        Loaded(2, 6, "C:\\Music\\a.mp3");
        platform.file = c.before;
        platform.refusedKeys = c.refusedKeys;
        platform.refusedFromWrite = c.refusedFromWrite;
        // Trace for refusedFromWrite 2: write 1 stores the mode, write 2 (the repeat) is refused,
        // and write 3, which gives the mode back, is refused too. The mode stays " 2" and the
        // refusal is HalfWritten.
        dialog.OnSaveClick();
        EXPECT_EQ(platform.file, c.after) << c.what;
        ASSERT_EQ(platform.refusals.size(), 1u) << c.what;
        EXPECT_EQ(platform.refusals[0].first, kFile) << c.what;
        EXPECT_EQ(platform.refusals[0].second, c.refusal) << c.what;
        EXPECT_EQ(platform.unloads, 0) << c.what;
        // Nothing chosen is lost: the dialog still shows it, and a later save
        // that the system takes writes it.
        EXPECT_EQ(BgmMode, 2) << c.what;
        EXPECT_EQ(BgmFile, "C:\\Music\\a.mp3") << c.what;
        EXPECT_EQ(platform.repeatText, "6") << c.what;
        // With refusals lifted, a second save must now write exactly what the first one tried to
        // write.
        platform.refusedKeys.clear();
        platform.refusedFromWrite = 0;
        dialog.OnSaveClick();
        EXPECT_EQ(platform.unloads, 1) << c.what;
        // Reads through the recording platform itself, so these reads are also held to kFile.
        EXPECT_EQ(platform.StoredSetting(kKeyBgmMode, kFile), " 2") << c.what;
        EXPECT_EQ(platform.StoredSetting(kKeyBgmRepeat, kFile), " 6") << c.what;
        EXPECT_EQ(platform.StoredSetting(kKeyBgmFile, kFile), "C:\\Music\\a.mp3") << c.what;
    }
}

// Each of the three texts must start with first and end with last, and no two may be equal, so the
// outcomes differ only in the middle of the text.
TEST(SaveRefusedText, EachOutcomeIsToldInItsOwnWordsBeforeTheFileName) {
    const std::string first = u8"設定を保存できませんでした。";
    const std::string last = u8"次のファイルに書き込めません:\n\n";
    const std::string texts[] = {SaveRefusedText(SaveRefusal::NothingWritten),
                                 SaveRefusedText(SaveRefusal::Undone),
                                 SaveRefusedText(SaveRefusal::HalfWritten)};
    for (const std::string& text : texts) {
        // rfind with start 0 can only match at position 0, so this checks that the text starts
        // with first.
        EXPECT_EQ(text.rfind(first, 0), 0u) << text;
        // Keeps substr from starting before the text when the text is shorter than last.
        ASSERT_GE(text.size(), last.size()) << text;
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
    }
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[0], texts[2]);
    EXPECT_NE(texts[1], texts[2]);
}

// A mode change and a chosen file are made before the cancel, so a cancel that saved them would
// show up as writes.
TEST_F(SettingsDialogTest, CancelAndUnloadWriteNothing) {
    Loaded(1, 3, "");
    platform.choice = {true, std::string("C:\\Music\\a.mp3")};
    dialog.OnModeRowMouseDown(2);
    dialog.OnFileButtonClick();
    platform.log.clear();
    dialog.OnCancelClick();
    EXPECT_EQ(platform.log, Log{"unload"});
    EXPECT_EQ(platform.writes, 0);
}

// The banner stops before the close animation starts, and the close goes to the point taken at
// load, 500,400, not to the cursor's later 10,10.
TEST_F(SettingsDialogTest, UnloadStopsTheBannerThenAnimatesBackToTheStartPoint) {
    platform.cursor = SettingsDialogPlatform::Point{500, 400};
    Loaded(0, 0, "");
    // The close goes back to the point taken at load, wherever the mouse is now.
    platform.cursor = SettingsDialogPlatform::Point{10, 10};
    dialog.OnUnload();
    const Log expected = {"banner stop", "animate close to 500,400"};
    EXPECT_EQ(platform.log, expected);
}

// --- Keys ---------------------------------------------------------------------

namespace {

using forms::Key;
using Kind = KeyOutcome::Kind;

// Turns an outcome into a short text so that the table can compare outcomes as strings. An
// unlisted button gives "click ?" and an unlisted kind gives "?".
std::string Describe(const KeyOutcome& o) {
    switch (o.kind) {
    case Kind::Nothing:
        return "nothing";
    case Kind::End:
        return "end";
    case Kind::Choose:
        return "choose " + std::to_string(o.row);
    case Kind::Click:
        switch (o.button) {
        case DialogStop::Save:
            return "click save";
        case DialogStop::Cancel:
            return "click cancel";
        case DialogStop::FileButton:
            return "click file";
        case DialogStop::Banner:
            return "click banner";
        default:
            return "click ?";
        }
    }
    return "?";
}

} // namespace

// Mode values are row numbers: 0 is no music, 1 the CD, 2 a file. The screen order is 1, 0, 2.
// Down and Right step forward through it: from 1 to 0, from 0 to 2, and from 2 back to 1. Up and
// Left step back. With no row chosen, the top row 1 is the start, so Down gives 0 and Up gives 2.
TEST(DialogKeyOutcome, KeyFocusAndModeAgainstWhatHappens) {
    using S = DialogStop;
    const struct {
        Key key;
        DialogStop focus;
        int mode;
        bool listOpen;
        const char* outcome;
    } cases[] = {
        // Escape ends the dialog from anywhere, a disabled "..." included...
        {Key::Escape, S::MusicChoice, 1, false, "end"},
        {Key::Escape, S::Repeat, 1, false, "end"},
        {Key::Escape, S::FileButton, 0, false, "end"},
        {Key::Escape, S::Save, 2, false, "end"},
        {Key::Escape, S::Banner, 0, false, "end"},
        {Key::Escape, S::None, 0, false, "end"},
        // ...but an open list only closes.
        {Key::Escape, S::Repeat, 1, true, "nothing"},
        // Enter is "設定" unless another button or the banner has the focus.
        {Key::Enter, S::MusicChoice, 0, false, "click save"},
        {Key::Enter, S::Repeat, 1, false, "click save"},
        {Key::Enter, S::Save, 1, false, "click save"},
        {Key::Enter, S::None, 5, false, "click save"},
        {Key::Enter, S::Cancel, 1, false, "click cancel"},
        {Key::Enter, S::Banner, 1, false, "click banner"},
        {Key::Enter, S::FileButton, 2, false, "click file"},
        {Key::Enter, S::Repeat, 1, true, "nothing"},
        // "..." is disabled in every other mode and ignores keys.
        {Key::Enter, S::FileButton, 0, false, "nothing"},
        {Key::Enter, S::FileButton, 1, false, "nothing"},
        {Key::Enter, S::FileButton, 5, false, "nothing"},
        // Space chooses the focused row: the chosen one, else the top row.
        {Key::Space, S::MusicChoice, 0, false, "choose 0"},
        {Key::Space, S::MusicChoice, 2, false, "choose 2"},
        {Key::Space, S::MusicChoice, 5, false, "choose 1"},
        {Key::Space, S::Banner, 0, false, "click banner"},
        // A skinned button takes Space itself; the repeat box types a blank.
        {Key::Space, S::Save, 0, false, "nothing"},
        {Key::Space, S::Repeat, 1, false, "nothing"},
        // The arrows go through the rows as they stand on the screen (CD, none,
        // file), wrapping at the ends.
        {Key::Down, S::MusicChoice, 1, false, "choose 0"},
        {Key::Down, S::MusicChoice, 0, false, "choose 2"},
        {Key::Down, S::MusicChoice, 2, false, "choose 1"},
        {Key::Right, S::MusicChoice, 0, false, "choose 2"},
        {Key::Up, S::MusicChoice, 1, false, "choose 2"},
        {Key::Up, S::MusicChoice, 2, false, "choose 0"},
        {Key::Up, S::MusicChoice, 0, false, "choose 1"},
        {Key::Left, S::MusicChoice, 2, false, "choose 0"},
        // No row chosen: from the top row, where the focus stands.
        {Key::Down, S::MusicChoice, 5, false, "choose 0"},
        {Key::Up, S::MusicChoice, -1, false, "choose 2"},
        // Elsewhere the arrows choose nothing.
        {Key::Down, S::Save, 1, false, "nothing"},
        {Key::Up, S::Repeat, 1, false, "nothing"},
        {Key::Down, S::Repeat, 1, true, "nothing"},
        {Key::Left, S::Banner, 1, false, "nothing"},
    };
    // The message prints the key and the focus as numbers, since neither has a text form here.
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(DialogKeyOutcome(c.key, c.focus, c.mode, c.listOpen)), c.outcome)
            << "key " << static_cast<int>(c.key) << ", focus " << static_cast<int>(c.focus)
            << ", mode " << c.mode << (c.listOpen ? ", list open" : "");
    }
}

// Mouse rows 0, 2, 1 from mode 1 are the same sequence that three Downs give from mode 1, so both
// logs must match line for line and end back at mode 1.
TEST_F(SettingsDialogTest, ArrowsAndSpaceDoWhatAPressOnTheRowDoes) {
    // The same rows by the mouse and by the keys: the same marks, enabled
    // states and paint, in the same order.
    Loaded(1, 3, "");
    // The first Loaded sets mode 1, and the second Loaded restores it before the keys are pressed.
    for (int row : {0, 2, 1}) {
        dialog.OnModeRowMouseDown(row);
    }
    const Log byMouse = platform.log;
    Loaded(1, 3, "");
    for (int i = 0; i < 3; ++i) {
        dialog.OnKey(Key::Down, DialogStop::MusicChoice, false);
    }
    EXPECT_EQ(platform.log, byMouse);
    EXPECT_EQ(BgmMode, 1);

    // No row chosen: Space chooses the top row.
    Loaded(7, 0, "");
    dialog.OnKey(Key::Space, DialogStop::MusicChoice, false);
    EXPECT_EQ(BgmMode, 1);
    EXPECT_TRUE(platform.marks[1]);
    EXPECT_TRUE(platform.repeatEnabled);
}

// Enter on the music rows saves: 3 writes, then the unload. Enter on the file button in mode 1
// does nothing at all. Escape with the repeat list open, the one case whose third argument is
// true, does nothing either.
TEST_F(SettingsDialogTest, KeysSaveCancelChooseTheFileAndOpenTheBanner) {
    const struct {
        Key key;
        DialogStop focus;
        int mode;
        Log log;
        int writes;
    } cases[] = {
        {Key::Enter, DialogStop::MusicChoice, 2, {"unload"}, 3},
        {Key::Escape, DialogStop::Save, 2, {"unload"}, 0},
        {Key::Enter, DialogStop::Cancel, 2, {"unload"}, 0},
        {Key::Enter, DialogStop::FileButton, 2, {"choose file"}, 0},
        {Key::Enter, DialogStop::FileButton, 1, {}, 0},
        {Key::Enter, DialogStop::Banner, 0, {"open home page"}, 0},
        {Key::Space, DialogStop::Banner, 0, {"open home page"}, 0},
        {Key::Escape, DialogStop::Repeat, 1, {}, 0},
    };
    for (const auto& c : cases) {
        // A fresh platform and controller with no OnLoad, so each log holds only what the one key
        // does.
        RecordingDialog p;
        SettingsDialogController d(p);
        // The outcome depends on the stored mode, so the global is set directly without a load.
        BgmMode = static_cast<std::int16_t>(c.mode);
        d.OnKey(c.key, c.focus, c.key == Key::Escape && c.focus == DialogStop::Repeat);
        EXPECT_EQ(p.log, c.log) << Describe(DialogKeyOutcome(c.key, c.focus, c.mode, false));
        EXPECT_EQ(p.writes, c.writes);
    }
}
