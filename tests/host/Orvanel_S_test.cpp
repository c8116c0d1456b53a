// The run-mode form's handlers over a recording platform and a scripted
// multimedia device: what is started at load, what the polls and the watch do,
// and the fixed order of the clean-up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Orvanel_B.h"
#include "Orvanel_B_start.h"
#include "Orvanel_S.h"
#include "scripted_mci.h"

namespace {

// Writes its calls into the scripted device's log, so one list shows the order
// of platform calls and multimedia commands together.
struct RecordingRunMode : RunModePlatform {
    // The log is held by reference, so every platform call lands in the same list as the scripted
    // device's commands and a test can compare their order in one expectation.
    explicit RecordingRunMode(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    // StartProgram returns this; setting it false acts as a renderer that could not be launched.
    bool startWorks = true;
    // WindowExists is true only while this is set and the title asked for equals kRendererTitle,
    // so clearing it is how a test makes the renderer window disappear.
    bool rendererShown = true;
    // The polls start off and the watch on; tests read and reset these entries directly, and an
    // unlisted timer read through operator[] comes back false.
    std::map<RunTimer, bool> timers{
        {RunTimer::Mp3Poll, false}, {RunTimer::CdPoll, false}, {RunTimer::Watch, true}};
    // Mirrors a display counter: each show adds one, each hide subtracts one, and the new value is
    // returned, so from -1 a show returns 0.
    std::int32_t cursorCount = 0;
    int unloads = 0;

    bool StartProgram(const std::string& path) override {
        log.push_back("start " + path);
        return startWorks;
    }
    bool WindowExists(const char* title) override {
        return rendererShown && std::string(title) == orvanel::kRendererTitle;
    }
    std::int32_t ShowCursor(bool show) override {
        cursorCount += show ? 1 : -1;
        log.push_back(std::string("cursor ") + (show ? "show" : "hide"));
        return cursorCount;
    }
    // Timer changes are only recorded here, so tests check what the controller switched rather
    // than any real timer.
    void SetTimerEnabled(RunTimer timer, bool enabled) override { timers[timer] = enabled; }
    bool TimerEnabled(RunTimer timer) override { return timers[timer]; }
    void UnloadForm() override { ++unloads; }
    void End() override { log.push_back("end"); }
};

// Member order matters: scope is built first, then log binds to its device log, then platform
// binds to log; reordering would bind a reference to an unbuilt member.
struct RunModeTest : ::testing::Test {
    ScriptedMciScope scope;
    std::vector<std::string>& log = scope.mci.log;
    RecordingRunMode platform{log};

    // Fills the same globals LoadSettings fills, with the repeat count fixed at 0; TearDown clears
    // them so the next test does not start with this one's music.
    void SetSettings(std::int16_t mode, const std::string& file) {
        BgmMode = mode;
        BgmRepeat = 0;
        BgmFile = file;
    }
    void TearDown() override { SetSettings(0, ""); }
};

using Log = std::vector<std::string>;
// The log entry expected for the renderer launch: "start ", then the program folder every
// controller here is given, then kRendererFileName, with no separator added between them.
const std::string kRenderer = std::string("start C:\\Saver") + orvanel::kRendererFileName;

} // namespace

TEST_F(RunModeTest, LoadStartsTheRendererThenTheChosenMusic) {
    struct Case {
        std::int16_t mode;
        const char* file;
        Log expected;
        bool mp3Poll;
        bool cdPoll;
    };
    const Case cases[] = {
        {0, "", {kRenderer}, false, false},
        {1, "", {kRenderer, "open cdaudio", "set cdaudio time format tmsf"}, false, true},
        // A wave file loops by itself: no poll. Only the last three letters count.
        {2, "C:\\Music\\loop.wav", {kRenderer, "sound C:\\Music\\loop.wav flags 9"}, false, false},
        {2,
         "C:\\My Music\\song.Mp3",
         {kRenderer, "open \"C:\\My Music\\song.Mp3\" type MPEGVideo Alias MP3Play",
          "play MP3Play"},
         true,
         false},
        {2, "C:\\Music\\song.ogg", {kRenderer}, false, false},
        {2, "C:\\Music\\wav", {kRenderer, "sound C:\\Music\\wav flags 9"}, false, false},
        {5, "C:\\Music\\loop.wav", {kRenderer}, false, false},
        {-1, "", {kRenderer}, false, false},
    };
    // One platform and log serve every row, so both the log and the two poll timers are reset per
    // row; otherwise a poll switched on by an earlier row would leak into the next.
    for (const Case& c : cases) {
        log.clear();
        platform.timers[RunTimer::Mp3Poll] = platform.timers[RunTimer::CdPoll] = false;
        SetSettings(c.mode, c.file);
        RunModeController controller(platform, "C:\\Saver", "S");
        controller.OnLoad();
        EXPECT_EQ(log, c.expected) << "mode " << c.mode << " file " << c.file;
        EXPECT_EQ(platform.timers[RunTimer::Mp3Poll], c.mp3Poll) << c.file;
        EXPECT_EQ(platform.timers[RunTimer::CdPoll], c.cdPoll) << c.mode;
        EXPECT_TRUE(platform.timers[RunTimer::Watch]);
    }
}

// The launch fails, yet the wave command still follows, and the upper-case ".WAV" ending is still
// taken as a wave file.
TEST_F(RunModeTest, MusicStartsEvenWhenTheRendererCannot) {
    platform.startWorks = false;
    SetSettings(2, "C:\\Music\\loop.WAV");
    RunModeController controller(platform, "C:\\Saver", "S");
    controller.OnLoad();
    EXPECT_EQ(log, (Log{kRenderer, "sound C:\\Music\\loop.WAV flags 9"}));
}

TEST_F(RunModeTest, CdPollThatFailsSwitchesItsTimerOff) {
    SetSettings(1, "");
    RunModeController controller(platform, "C:\\Saver", "S");
    controller.OnLoad();
    ASSERT_TRUE(platform.timers[RunTimer::CdPoll]);

    // Each answer pairs a return code with reply text; the nonzero code here makes the poll fail,
    // which switches its timer off.
    scope.mci.answers["status cdaudio current track"] = {2, "1"};
    controller.OnCdPollTick();
    EXPECT_FALSE(platform.timers[RunTimer::CdPoll]);

    // With the poll off, the clean-up sends nothing to the CD.
    log.clear();
    // With the CD poll timer off, the clean-up issues no stop or close for cdaudio, only the
    // cursor and the end.
    controller.OnQueryUnload();
    EXPECT_EQ(log, (Log{"cursor show", "end"}));
}

TEST_F(RunModeTest, CdPollThatWorksKeepsItsTimer) {
    SetSettings(1, "");
    RunModeController controller(platform, "C:\\Saver", "S");
    controller.OnLoad();
    // All three status queries the poll makes answer with code 0, and the timer stays on.
    scope.mci.answers["status cdaudio current track"] = {0, "1"};
    scope.mci.answers["status cdaudio number of tracks"] = {0, "9"};
    scope.mci.answers["status cdaudio mode"] = {0, "playing"};
    controller.OnCdPollTick();
    EXPECT_TRUE(platform.timers[RunTimer::CdPoll]);
}

// No OnLoad is run: the tick alone queries the player, and a "stopped" reply makes it stop and
// replay from the start.
TEST_F(RunModeTest, Mp3PollTickPollsThePlayer) {
    SetSettings(2, "C:\\a.mp3");
    RunModeController controller(platform, "C:\\Saver", "S");
    scope.mci.answers["status MP3Play mode"] = {0, "stopped"};
    controller.OnMp3PollTick();
    EXPECT_EQ(log, (Log{"status MP3Play mode [30]", "stop MP3Play", "play MP3Play from 0"}));
}

// While the renderer window exists a tick does nothing; once it is gone, the form is unloaded
// exactly once and the watch timer is switched off.
TEST_F(RunModeTest, WatchUnloadsTheFormOnceTheRendererWindowIsGone) {
    RunModeController controller(platform, "C:\\Saver", "S");
    controller.OnWatchTick();
    EXPECT_EQ(platform.unloads, 0);
    EXPECT_TRUE(platform.timers[RunTimer::Watch]);

    platform.rendererShown = false;
    controller.OnWatchTick();
    EXPECT_EQ(platform.unloads, 1);
    EXPECT_FALSE(platform.timers[RunTimer::Watch]);
}

TEST_F(RunModeTest, CleanUpStopsCdThenFileMusicThenCursorThenEnds) {
    struct Case {
        std::int16_t mode;
        const char* file;
        bool cdPollOn;
        const char* modeLetter;
        std::int32_t keptCount;
        Log expected;
    };
    const Case cases[] = {
        {1, "", true, "S", -1, {"stop cdaudio", "close cdaudio", "cursor show", "end"}},
        {2, "C:\\x.wav", false, "S", -1, {"sound null flags 0", "cursor show", "end"}},
        {2, "C:\\x.MP3", false, "S", -1, {"stop MP3Play", "close MP3Play", "cursor show", "end"}},
        // The CD timer is what says the CD is in use, whatever the mode.
        {2,
         "C:\\x.mp3",
         true,
         "S",
         -1,
         {"stop cdaudio", "close cdaudio", "stop MP3Play", "close MP3Play", "cursor show", "end"}},
        {2, "C:\\x.ogg", false, "S", -1, {"cursor show", "end"}},
        {0, "C:\\x.wav", false, "S", -1, {"cursor show", "end"}},
        // Without the S switch the cursor was never hidden, and is not touched.
        {2, "C:\\x.wav", false, "", -1, {"sound null flags 0", "end"}},
        // A kept count of 0 is a false show flag: the cursor is hidden once more.
        {0, "", false, "S", 0, {"cursor hide", "end"}},
    };
    // Every row ends with the CD poll timer off, whether or not it was on before the clean-up.
    for (const Case& c : cases) {
        log.clear();
        SetSettings(c.mode, c.file);
        platform.timers[RunTimer::CdPoll] = c.cdPollOn;
        // The platform's counter and the global CursorDisplayCount start from the same kept count,
        // so the count that ShowCursor returns follows from the one the controller keeps.
        platform.cursorCount = c.keptCount;
        CursorDisplayCount = c.keptCount;
        RunModeController controller(platform, "C:\\Saver", c.modeLetter);
        controller.OnQueryUnload();
        EXPECT_EQ(log, c.expected)
            << "mode " << c.mode << " " << c.file << " letter \"" << c.modeLetter << "\"";
        EXPECT_FALSE(platform.timers[RunTimer::CdPoll]);
    }
}

// Starting at -1, the show call returns 0, and that returned value, not the old -1, is what ends
// up in CursorDisplayCount.
TEST_F(RunModeTest, CleanUpKeepsTheCountTheCursorCallReturns) {
    platform.cursorCount = -1;
    CursorDisplayCount = -1;
    RunModeController controller(platform, "C:\\Saver", "S");
    controller.OnQueryUnload();
    EXPECT_EQ(CursorDisplayCount, 0);
}
