// Portable parts of the forms layer: twips, the command line tail, the tick
// gate, property bags and font descriptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "blend.h"
#include "command_line.h"
#include "font_description.h"
#include "handler_gate.h"
#include "property_bag.h"
#include "twips.h"

namespace {

TEST(Twips, ConversionsAtCommonResolutions) {
    struct Case {
        int dpi;
        double twips;
        double tpp;
        int pixels;
    } cases[] = {
        {96, 2280, 15, 152}, {96, 1680, 15, 112}, {120, 1824, 12, 152}, {144, 1440, 10, 144},
        {192, 15, 7.5, 2},   {96, 7, 15, 0},      {96, 8, 15, 1},       {0, 1500, 15, 100},
        {-5, 15, 15, 1},     {96, -22, 15, -1},
    };
    for (const auto& c : cases) {
        // The dpi labels any failure, though several rows share 96.
        SCOPED_TRACE(c.dpi);
        EXPECT_DOUBLE_EQ(forms::TwipsPerPixel(c.dpi), c.tpp);
        EXPECT_EQ(forms::TwipsToPixels(c.twips, forms::TwipsPerPixel(c.dpi)), c.pixels);
    }
    EXPECT_DOUBLE_EQ(forms::PixelsToTwips(152, 12), 1824);
    // A length too large for an int is held at INT32_MAX.
    EXPECT_EQ(forms::TwipsToPixels(1e300, 15), INT32_MAX);
    // Zero twips per pixel gives 0 pixels.
    EXPECT_EQ(forms::TwipsToPixels(100, 0), 0);
}

// The tail begins after the first blank or tab outside quotes. The blanks before it are skipped
// and those after it kept, as "/c:1234  " shows. A quote may open partway through the name. A name
// with no blank after it, or whose quote never closes, leaves an empty tail.
TEST(CommandLine, TextAfterTheProgramName) {
    struct Case {
        const char* line;
        const char* tail;
    } cases[] = {
        {"Orvanel.scr /s", "/s"},
        {"\"C:\\Program Files\\Orvanel.scr\" /p 1234", "/p 1234"},
        {"C:\\WINDOWS\\ORVANE~1.SCR   /c:1234  ", "/c:1234  "},
        {"\"C:\\a b\\x.scr\"/s", ""}, // quotes cover part of the name; no blank ends it
        {"C:\\\"a b\"\\x.scr\t-s", "-s"},
        {"Orvanel.scr", ""},
        {"", ""},
        {"\"unterminated name /s", ""},
        {"x.scr \"quoted arg\"", "\"quoted arg\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::CommandAfterProgramName(c.line), c.tail) << c.line;
    }
}

// MayTick takes a form's modal level and whether that timer's own handler is running.
TEST(HandlerGate, TicksWaitForRunningHandlersAndModalLevels) {
    forms::HandlerGate gate;
    EXPECT_TRUE(gate.MayTick(0, false));
    EXPECT_FALSE(gate.MayTick(0, true)); // never inside its own handler

    // Enter and Leave count nested handlers, and any depth above zero keeps every level from
    // ticking.
    gate.Enter(); // a handler runs (a message box inside it pumps messages)
    EXPECT_FALSE(gate.MayTick(0, false));
    gate.Leave();
    EXPECT_TRUE(gate.AtRest());

    // A modal show from the start-up code: every form's timers may tick
    // between handlers, none inside one.
    EXPECT_EQ(gate.BeginModal(), 1);
    EXPECT_TRUE(gate.MayTick(0, false));
    EXPECT_TRUE(gate.MayTick(1, false));
    gate.Enter();
    EXPECT_FALSE(gate.MayTick(1, false));
    gate.Leave();

    // A modal show from inside a handler of the modal form: the forms below
    // wait, since their tick would run inside that suspended handler.
    gate.Enter();
    // BeginModal returns the new level and sets the handler depth aside, so the gate is at rest
    // for the new form. The levels below it, whose handler is suspended, may not tick until
    // EndModal.
    EXPECT_EQ(gate.BeginModal(), 2);
    EXPECT_TRUE(gate.AtRest());
    EXPECT_TRUE(gate.MayTick(2, false));
    EXPECT_FALSE(gate.MayTick(1, false));
    EXPECT_FALSE(gate.MayTick(0, false));
    gate.EndModal();
    // EndModal brings back the depth it set aside, here 1.
    EXPECT_FALSE(gate.AtRest()); // back inside the handler that showed it
    gate.Leave();
    gate.EndModal();
    EXPECT_EQ(gate.Level(), 0);
    EXPECT_TRUE(gate.MayTick(0, false));

    // The depth does not go below zero.
    gate.Leave(); // unbalanced: stays at rest
    EXPECT_EQ(gate.Depth(), 0);
}

// Write drops a value equal to its write default, so Read falls back to the read default even when
// the two defaults differ, as in the first row. An empty value is stored unless the write default
// is empty too. Each bag goes through ToText and FromText, so the test also checks what survives
// the text form.
TEST(PropertyBag, ValuesEqualToTheWriteDefaultAreNotStored) {
    struct Case {
        const char* key;
        const char* value;
        const char* writeDefault;
        const char* readDefault;
        bool stored;
        const char* readBack;
    } cases[] = {
        {"Caption", "Command", "Command", "Command1", false, "Command1"},
        {"Caption", "設定", "Command", "Command1", true, "設定"},
        {"Visible", "1", "1", "1", false, "1"},
        {"Visible", "0", "1", "1", true, "0"},
        {"Caption", "", "Command", "Command1", true, ""},
        {"Caption", "", "", "Command1", false, "Command1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        forms::PropertyBag bag;
        bag.Write(c.key, c.value, c.writeDefault);
        auto loaded = forms::PropertyBag::FromText(bag.ToText());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Contains(c.key), c.stored);
        EXPECT_EQ(loaded->Read(c.key, c.readDefault), c.readBack);
    }
}

// WriteBool stores "1" or "0", as the read of "Enabled" shows. ReadLong takes only text that
// parses within the 32-bit range: INT32_MIN reads back, while 2147483648 (INT32_MAX + 1) and "abc"
// give the default.
TEST(PropertyBag, TypedValuesAndRewrites) {
    forms::PropertyBag bag;
    bag.WriteBool("Enabled", true, true);
    // Writing true with a default of true stores nothing, so the bag stays empty.
    EXPECT_TRUE(bag.Empty());
    bag.WriteBool("Enabled", false, true);
    bag.WriteLong("FontColour", 0xFF00, 0);
    bag.WriteLong("FirstRun", 1, 1);
    EXPECT_EQ(bag.Read("Enabled", "x"), "0");
    EXPECT_FALSE(bag.ReadBool("Enabled", true));
    EXPECT_EQ(bag.ReadLong("FontColour", 0), 0xFF00);
    EXPECT_EQ(bag.ReadLong("FirstRun", 7), 7);
    // Writing the default again removes a stored value.
    bag.WriteBool("Enabled", true, true);
    EXPECT_FALSE(bag.Contains("Enabled"));
    EXPECT_TRUE(bag.ReadBool("Enabled", true));
    // A stored text that is not a number reads as the default.
    bag.Write("FirstRun", "abc", "1");
    EXPECT_EQ(bag.ReadLong("FirstRun", 1), 1);
    bag.Write("FontColour", "-2147483648", "0");
    EXPECT_EQ(bag.ReadLong("FontColour", 0), INT32_MIN);
    bag.Write("FontColour", "2147483648", "0");
    EXPECT_EQ(bag.ReadLong("FontColour", 5), 5);
}

// In the text form a backslash escapes "=", newline, carriage return and itself, so a key holding
// "=" and a value holding line breaks come back equal. The expected text puts Font first although
// it was written second, so the output order is not the order of writing.
TEST(PropertyBag, TextFormRoundTripsAnyCharacters) {
    forms::PropertyBag bag;
    bag.Write("a=b", "line1\nline2\r\\=end", "");
    bag.Write("Font", "975;0;128;ＭＳ Ｐゴシック", "");
    std::string text = bag.ToText();
    EXPECT_EQ(text, "Font=975;0;128;ＭＳ Ｐゴシック\na\\=b=line1\\nline2\\r\\\\\\=end\n");
    auto back = forms::PropertyBag::FromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bag);
}

// Blank lines and CRLF endings are accepted, a later line for a key replaces an earlier one, only
// the first "=" splits key from value, and an empty key is allowed. A line with no "=", an unknown
// escape or a trailing backslash rejects the whole text.
TEST(PropertyBag, ReadsOnlyWellFormedText) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {"", true, "k", "(none)"},      {"k=v\r\n\r\n", true, "k", "v"},
        {"k=1\nk=2\n", true, "k", "2"}, {"k=a=b", true, "k", "a=b"},
        {"=v", true, "", "v"},          {"novalue\n", false, "", ""},
        {"k=bad\\x", false, "", ""},    {"k=trailing\\", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto bag = forms::PropertyBag::FromText(c.text);
        ASSERT_EQ(bag.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(bag->Read(c.key, "(none)"), c.value);
        }
    }
}

// The text form is the size in hundredths (9.75 gives 975), bold as 0 or 1, the character set,
// then the name. The rejected texts cover a missing or empty name, bold of 2, a size of 0, a set
// above 255, a size that is not a number and a name with a newline. The name is everything after
// the third ";", so it may hold semicolons.
TEST(FontDescription, TextFormAndEquality) {
    forms::FontDescription f{"ＭＳ Ｐゴシック", 9.75, false, 128};
    EXPECT_EQ(forms::FontToText(f), "975;0;128;ＭＳ Ｐゴシック");
    auto back = forms::FontFromText(forms::FontToText(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, f);
    forms::FontDescription g = f;
    g.size = 9.751; // below a hundredth: the same size
    EXPECT_EQ(g, f);
    g.bold = true;
    EXPECT_NE(g, f);

    const char* bad[] = {
        "",        "975;0;128;",  "975;2;0;Arial", "0;0;0;Arial", "975;0;256;Arial", "x;0;0;Arial",
        "975;0;0", "975;0;0;A\nB"};
    for (const char* t : bad) {
        EXPECT_FALSE(forms::FontFromText(t)) << t;
    }
    auto semi = forms::FontFromText("825;1;0;Odd;Name");
    ASSERT_TRUE(semi);
    EXPECT_EQ(semi->name, "Odd;Name");
    EXPECT_TRUE(semi->bold);
}

// Height is points * dpi / 72, rounded to the nearest pixel: 9.75 * 96 / 72 = 13, 14 * 96 / 72 =
// 18.67 gives 19, and 14 * 120 / 72 = 23.33 gives 23. A dpi of 0 counts as 96.
TEST(FontDescription, HeightInPixels) {
    EXPECT_EQ(forms::FontHeightPixels(9.75, 96), 13);
    EXPECT_EQ(forms::FontHeightPixels(8.25, 96), 11);
    EXPECT_EQ(forms::FontHeightPixels(14, 96), 19);
    EXPECT_EQ(forms::FontHeightPixels(14, 120), 23);
    EXPECT_EQ(forms::FontHeightPixels(9.75, 0), 13);
}

} // namespace

// Each channel adds source * 254 / 255, rounded to the nearest, and is held at 255 on its own, so
// 0x10 + 128 * 254 / 255 = 16 + 127 = 0x8F.
TEST(Blend, AddsTheSourceAt254Of255HeldAt255) {
    struct Case {
        std::uint32_t dest, src, expected;
    } cases[] = {
        {0x000000, 0x000000, 0x000000},     {0x102030, 0x000000, 0x102030}, // nothing to add
        {0x000000, 0xFFFFFF, 0xFEFEFE},                                     // 255 * 254 / 255
        {0x000000, 0x010101, 0x010101},                                     // 0.996 rounds to 1
        {0x102030, 0x808080, 0x8F9FAF},                                     // + 127 (127.498)
        {0xF0F0F0, 0x202020, 0xFFFFFF},     // held, no carry into the next channel
        {0x01FF01, 0x00FF00, 0x01FF01},     // one channel full, the others untouched
        {0xFF000000, 0x00000001, 0x000001}, // the top byte is not a channel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::AddBlendPixel(c.dest, c.src), c.expected)
            << std::hex << c.dest << " + " << c.src;
    }
    std::uint32_t row[3] = {0x000000, 0xFFFFFF, 0x102030};
    const std::uint32_t light[3] = {0x808080, 0x808080, 0x000000};
    // AddBlendRow blends the given count of pixels in place. Black plus 0x808080 gives 0x7F7F7F,
    // white stays white, and a black source leaves the third pixel as it was.
    forms::AddBlendRow(row, light, 3);
    EXPECT_EQ(row[0], 0x7F7F7Fu);
    EXPECT_EQ(row[1], 0xFFFFFFu);
    EXPECT_EQ(row[2], 0x102030u);
}
