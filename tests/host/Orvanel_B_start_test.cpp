// Start-up dispatch: for each command line and situation, the calls Main makes,
// in order, through a recording platform.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Orvanel_B_start.h"

namespace {

// Fake platform for Main that logs the window lookups, file checks, messages and other calls in
// order; the command line and the application path are read without a log entry.
struct RecordingStartup : StartupPlatform {
    std::string cmdline;
    std::set<std::string> windows;
    bool rendererPresent = true;
    std::vector<std::string> log;

    std::string CommandLine() override { return cmdline; }
    std::string AppPath() override { return "C:\\Saver"; }
    bool WindowExists(const char* title) override {
        log.push_back(std::string("window ") + title);
        return windows.count(title) != 0;
    }
    void ShowPreview() override { log.push_back("preview"); }
    void LoadSettings() override { log.push_back("settings"); }
    bool FileExists(const std::string& path) override {
        log.push_back("exists " + path);
        return rendererPresent;
    }
    void MsgBox(const std::string& text) override { log.push_back("message " + text); }
    void ShowSettingsDialog() override { log.push_back("dialog"); }
    // Always reports a display count of -1, so a test can see whether Main keeps the count it is
    // given.
    std::int32_t ShowCursor(bool show) override {
        log.push_back(show ? "cursor show" : "cursor hide");
        return -1;
    }
    void LoadRunForm() override { log.push_back("run form"); }
    void End() override { log.push_back("end"); }
};

using Log = std::vector<std::string>;

// These three titles are the ones Main looks for before doing anything else.
const std::string kRunForm = orvanel::kRunFormCaption;
const std::string kDialog = orvanel::kDialogTitle;
const std::string kRenderer = orvanel::kRendererTitle;
// Every case's log starts with these three lookups in this order, since each one is made even when
// an earlier one already found a window.
const Log kGuard = {"window " + kRunForm, "window " + kDialog, "window " + kRenderer};

// Takes head by value, so kGuard itself is never changed when a case's steps are appended.
Log Then(Log head, const Log& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(Main, DispatchesEachCommandLine) {
    // The expected check joins the application path and kRendererFileName with nothing between
    // them.
    const std::string check = std::string("exists C:\\Saver") + orvanel::kRendererFileName;
    const std::string missing = std::string("message ") + kRendererMissingText;
    struct Case {
        const char* cmdline;
        std::set<std::string> windows;
        bool rendererPresent;
        Log expected;
    };
    const Case cases[] = {
        {"/s", {}, true, Then(kGuard, {"settings", check, "cursor hide", "run form"})},
        {"/S", {}, true, Then(kGuard, {"settings", check, "cursor hide", "run form"})},
        {"-s", {}, true, Then(kGuard, {"settings", check, "cursor hide", "run form"})},
        // Empty: runs, and the cursor is left alone.
        {"", {}, true, Then(kGuard, {"settings", check, "run form"})},
        {"/c", {}, true, Then(kGuard, {"settings", check, "dialog", "end"})},
        {"/c:1234", {}, true, Then(kGuard, {"settings", check, "dialog", "end"})},
        // Preview: no settings, no renderer check.
        {"/p 1234", {}, true, Then(kGuard, {"preview"})},
        {"/P:1234", {}, false, Then(kGuard, {"preview"})},
        // Other text ends after the check, silently.
        {"/a", {}, true, Then(kGuard, {"settings", check, "end"})},
        {"x", {}, true, Then(kGuard, {"settings", check, "end"})},
        {"S", {}, true, Then(kGuard, {"settings", check, "end"})},
        // The renderer missing: the message, then the end; even for /c.
        {"/s", {}, false, Then(kGuard, {"settings", check, missing, "end"})},
        {"/c", {}, false, Then(kGuard, {"settings", check, missing, "end"})},
        {"", {}, false, Then(kGuard, {"settings", check, missing, "end"})},
        {"/a", {}, false, Then(kGuard, {"settings", check, missing, "end"})},
        // Another instance: all three titles are looked for, then a silent end.
        {"/s", {kRunForm}, true, Then(kGuard, {"end"})},
        {"/s", {kDialog}, true, Then(kGuard, {"end"})},
        {"/p 1234", {kRenderer}, true, Then(kGuard, {"end"})},
        {"/c", {kRunForm, kRenderer}, true, Then(kGuard, {"end"})},
    };
    // Each case starts from a fresh platform, so no log or window set carries over.
    for (const Case& c : cases) {
        RecordingStartup platform;
        platform.cmdline = c.cmdline;
        platform.windows = c.windows;
        platform.rendererPresent = c.rendererPresent;
        // CursorDisplayCount is shared by every Main call, so it is reset before each case.
        CursorDisplayCount = 0;
        Main(platform);
        EXPECT_EQ(platform.log, c.expected) << "command line \"" << c.cmdline << "\"";
    }
}

// After /s the count is the value ShowCursor returned; after an empty command line ShowCursor is
// not called, and an earlier count of 7 stays.
TEST(Main, KeepsTheCountFromHidingTheCursor) {
    RecordingStartup platform;
    platform.cmdline = "/s";
    CursorDisplayCount = 0;
    Main(platform);
    EXPECT_EQ(CursorDisplayCount, -1);

    platform.cmdline = "";
    CursorDisplayCount = 7;
    Main(platform);
    EXPECT_EQ(CursorDisplayCount, 7) << "an empty command line leaves the cursor alone";
}
