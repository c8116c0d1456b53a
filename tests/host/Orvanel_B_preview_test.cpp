// The preview set-up: the form's place for each pane and screen resolution,
// and the calls ShowPreview makes, in order, through a recording platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Orvanel_B_preview.h"

namespace {

// Each case gives the pane in pixels and one twips-per-pixel value for both axes; the expected
// twips are the pane's size times that value, e.g. 152 × 15 = 2280 wide and 112 × 15 = 1680 high,
// and the expected image size is the pane's size in pixels.
TEST(PreviewLayout, FillsThePaneInTwipsAndTheImageInPixels) {
    // A size whose twips would pass 32767 or fall below -32768 is expected as 0 in twips and in
    // pixels, e.g. 2185 × 15 = 32775 gives 0 wide while its 1-pixel height still gives 15.
    const struct {
        PaneRect pane;
        double twipsPerPixel;
        int width, height;           // twips
        int imageWidth, imageHeight; // pixels
    } cases[] = {
        // The panel's pane at 96 and at 120 pixels per inch.
        {{0, 0, 152, 112}, 15, 2280, 1680, 152, 112},
        {{0, 0, 152, 112}, 12, 1824, 1344, 152, 112},
        // Only the size counts, not where the pane is.
        {{300, 200, 452, 312}, 15, 2280, 1680, 152, 112},
        {{-500, -40, -348, 72}, 12, 1824, 1344, 152, 112},
        {{0, 0, 300, 200}, 15, 4500, 3000, 300, 200},
        // 144 pixels per inch.
        {{0, 0, 152, 112}, 10, 1520, 1120, 152, 112},
        // A rectangle that could not be read.
        {{0, 0, 0, 0}, 15, 0, 0, 0, 0},
        // The largest sizes that fit 16 bits, and one pixel more.
        {{0, 0, 2184, 2730}, 15, 32760, 0, 2184, 0},
        {{0, 0, 2730, 2731}, 12, 32760, 0, 2730, 0},
        {{0, 0, 2185, 1}, 15, 0, 15, 0, 1},
        // Turned-over rectangles give negative sizes, as the platform does.
        {{10, 10, 0, 0}, 15, -150, -150, -10, -10},
        {{0, 0, -2185, 0}, 15, 0, 0, 0, 0},
        // Coordinates at the ends of 32 bits.
        {{INT32_MIN, 0, INT32_MAX, 1}, 15, 0, 15, 0, 1},
    };
    // Both axes get the same twips per pixel here; a separate test sets them apart.
    for (const auto& c : cases) {
        PreviewLayout layout = PreviewLayoutFor(c.pane, c.twipsPerPixel, c.twipsPerPixel);
        // The label names the pane and the scale, so that a failing expectation says which case it
        // came from.
        std::string where = "pane " + std::to_string(c.pane.left) + "," +
                            std::to_string(c.pane.top) + "," + std::to_string(c.pane.right) + "," +
                            std::to_string(c.pane.bottom) + " at " +
                            std::to_string(c.twipsPerPixel) + " twips per pixel";
        // The form is always placed at the pane's own origin, so left and top stay 0 even for
        // panes away from the screen's corner or at negative coordinates.
        EXPECT_EQ(layout.left, 0) << where;
        EXPECT_EQ(layout.top, 0) << where;
        EXPECT_EQ(layout.width, c.width) << where;
        EXPECT_EQ(layout.height, c.height) << where;
        EXPECT_EQ(layout.imageWidth, c.imageWidth) << where;
        EXPECT_EQ(layout.imageHeight, c.imageHeight) << where;
    }
}

// 15 twips per pixel across and 12 down: 152 × 15 = 2280 wide and 112 × 12 = 1344 high, while the
// pixel sizes do not depend on either scale.
TEST(PreviewLayout, EachAxisUsesItsOwnTwipsPerPixel) {
    PreviewLayout layout = PreviewLayoutFor({0, 0, 152, 112}, 15, 12);
    EXPECT_EQ(layout.width, 2280);
    EXPECT_EQ(layout.height, 1344);
    EXPECT_EQ(layout.imageWidth, 152);
    EXPECT_EQ(layout.imageHeight, 112);
}

TEST(PreviewLayout, TwipsRoundHalvesToEven) {
    // 1440 / 128 = 11.25 twips per pixel: 2 pixels are 22.5 twips, 6 are 67.5.
    EXPECT_EQ(PreviewLayoutFor({0, 0, 2, 6}, 11.25, 11.25).width, 22);
    // Ties go to the even neighbour: 22.5 goes down to 22 and 67.5 goes up to 68, where rounding
    // halves away from zero would have given 23.
    EXPECT_EQ(PreviewLayoutFor({0, 0, 2, 6}, 11.25, 11.25).height, 68);
}

// Fake platform that answers from its fields and writes one log entry per call ShowPreview makes,
// except the command line and the twips per pixel, which are read without an entry; comparing the
// whole log catches both extra calls and a wrong order.
struct RecordingPreview : PreviewPlatform {
    std::string cmdline;
    std::map<std::int32_t, PaneRect> windows;
    double tpp = 15;
    bool adopts = true;
    std::vector<std::string> log;

    std::string CommandLine() override { return cmdline; }
    bool IsWindow(std::int32_t handle) override {
        log.push_back("is window " + std::to_string(handle));
        return windows.count(handle) != 0;
    }
    // An unknown handle gives an empty rectangle.
    PaneRect WindowRect(std::int32_t handle) override {
        log.push_back("rect " + std::to_string(handle));
        auto it = windows.find(handle);
        return it == windows.end() ? PaneRect{} : it->second;
    }
    double TwipsPerPixelX() override { return tpp; }
    double TwipsPerPixelY() override { return tpp; }
    void LoadForm() override { log.push_back("load"); }
    bool AdoptForm(std::int32_t pane) override {
        log.push_back("adopt " + std::to_string(pane));
        return adopts;
    }
    void PlaceForm(double left, double top, double width, double height) override {
        log.push_back("form " + Numbers({left, top, width, height}));
    }
    void PlaceImage(int x, int y, int width, int height) override {
        log.push_back("image " + Numbers({double(x), double(y), double(width), double(height)}));
    }
    void ShowForm() override { log.push_back("show"); }
    void End() override { log.push_back("end"); }

    // Each number is cut to a whole number through long long before printing, so the log shows
    // twips without fractions.
    static std::string Numbers(std::initializer_list<double> values) {
        std::string out;
        for (double v : values) {
            out += (out.empty() ? "" : ",") + std::to_string(static_cast<long long>(v));
        }
        return out;
    }
};

using Log = std::vector<std::string>;

// Each command line names handle 1234, with a colon or a blank after the switch, in either case of
// P, and with "12 34 trailing" expected to read as 1234; the log must show the window checked and
// measured, the form loaded and adopted, and only then placed and shown.
TEST(ShowPreview, MakesTheFormAChildOfThePaneBeforePlacingAndShowingIt) {
    const PaneRect pane{400, 300, 552, 412};
    const struct {
        const char* cmdline;
        double tpp;
        const char* form; // the form's place in twips
    } cases[] = {
        {"/p 1234", 15, "form 0,0,2280,1680"},
        {"/p:1234", 15, "form 0,0,2280,1680"},
        {"/P 1234", 12, "form 0,0,1824,1344"},
        {"/p 12 34 trailing", 15, "form 0,0,2280,1680"},
    };
    for (const auto& c : cases) {
        RecordingPreview platform;
        platform.cmdline = c.cmdline;
        platform.tpp = c.tpp;
        platform.windows[1234] = pane;
        ShowPreview(platform);
        const Log expected = {"is window 1234", "rect 1234",         "load", "adopt 1234",
                              c.form,           "image 0,0,152,112", "show"};
        EXPECT_EQ(platform.log, expected) << '"' << c.cmdline << '"';
    }
}

// Command lines with no number, zero, text, a number too large or a fraction end before any window
// is asked about; a handle that is not a window, or a negative one, is asked about once and then
// ends.
TEST(ShowPreview, WithoutAPaneEndsAtOnceAndShowsNothing) {
    const struct {
        const char* cmdline;
        Log expected;
    } cases[] = {
        {"/p", {"end"}},
        {"/p ", {"end"}},
        {"/p 0", {"end"}},
        {"/p abc", {"end"}},
        {"/p 99999999999", {"end"}},
        {"/p -0.4", {"end"}},
        {"/p 4321", {"is window 4321", "end"}}, // a window that has gone
        {"/p -5", {"is window -5", "end"}},
    };
    for (const auto& c : cases) {
        RecordingPreview platform;
        platform.cmdline = c.cmdline;
        platform.windows[1234] = PaneRect{0, 0, 152, 112};
        ShowPreview(platform);
        EXPECT_EQ(platform.log, c.expected) << '"' << c.cmdline << '"';
    }
}

// When the pane does not adopt the form, ShowPreview ends straight after the adopt call, without
// placing or showing it.
TEST(ShowPreview, AFormThatDoesNotBecomeThePanesChildIsNeverShown) {
    RecordingPreview platform;
    platform.cmdline = "/p 1234";
    platform.windows[1234] = PaneRect{0, 0, 152, 112};
    platform.adopts = false;
    ShowPreview(platform);
    const Log expected = {"is window 1234", "rect 1234", "load", "adopt 1234", "end"};
    EXPECT_EQ(platform.log, expected);
}

} // namespace
