// Drawing services of the forms layer against real GDI: a part of a picture
// stretched onto a rectangle, the vertical gradient, raster operations
// between picture boxes, the additive blend, and fonts set again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "controls_win32.h"
#include "drawing_win32.h"
#include "test_form_win32.h"
#include "picture_win32.h"

namespace {

std::uint32_t PixelAt(const forms::PersistentImage& image, int x, int y) {
    GdiFlush();
    return image.Row(y)[x] & 0xFFFFFF;
}

TEST(Drawing, PartOfAPictureStretchedOntoARectangle) {
    // A 4 x 4 picture of four 2 x 2 quarters.
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
    std::vector<std::uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels[y * 4 + x] = y < 2 ? (x < 2 ? red : green) : (x < 2 ? blue : white);
        }
    }
    auto picture = forms::Picture::FromPixels(4, 4, pixels.data());
    ASSERT_TRUE(picture);
    forms::PersistentImage image;
    ASSERT_TRUE(image.Resize(40, 40, RGB(0, 0, 0)));
    // The green quarter onto 20 x 10 pixels at (10, 5), and the lower half
    // shrunk onto 4 x 1 at (0, 30).
    picture->DrawPart(image.Dc(), RECT{10, 5, 30, 15}, RECT{2, 0, 4, 2});
    picture->DrawPart(image.Dc(), RECT{0, 30, 4, 31}, RECT{0, 2, 4, 4});
    struct Case {
        int x, y;
        std::uint32_t colour;
    } cases[] = {
        {10, 5, green}, {29, 14, green}, {20, 10, green}, // corners and middle of the copy
        {9, 5, 0},      {30, 14, 0},     {10, 4, 0},      {29, 15, 0}, // just outside
        {0, 30, blue},  {3, 30, white},  {0, 31, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelAt(image, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST(Drawing, VerticalGradientRunsFromTopToBottomColour) {
    forms::PersistentImage image;
    ASSERT_TRUE(image.Resize(8, 32, RGB(0, 255, 0)));
    forms::GradientVertical(image.Dc(), {0, 0, 0, 0, 0xFF00}, {8, 32, 0xFF00, 0, 0});
    // The top row is the top colour; the bottom row is the last step before
    // the bottom colour (the gradient ends at the second corner's row).
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(PixelAt(image, x, 0), 0x0000FFu);
        std::uint32_t bottom = PixelAt(image, x, 31);
        EXPECT_GE(bottom >> 16 & 0xFF, 0xF0u);
        EXPECT_LE(bottom & 0xFF, 0x0Fu);
        EXPECT_EQ(bottom >> 8 & 0xFF, 0u);
    }
    // Red grows row by row.
    for (int y = 1; y < 32; ++y) {
        EXPECT_GE(PixelAt(image, 0, y) >> 16, PixelAt(image, 0, y - 1) >> 16);
    }
}

TEST(Drawing, RasterOperationsBetweenPictureBoxes) {
    TestForm form(L"Drawing", 300, 200);
    forms::PictureBox work(form), mask(form), sprite(form);
    for (forms::PictureBox* b : {&work, &mask, &sprite}) {
        b->SetAutoRedraw(true);
        b->Move(0, 0, 4, 1);
    }
    work.SetBackColor(RGB(0x0F, 0xF0, 0x33));
    mask.SetBackColor(RGB(0xFF, 0x00, 0x0F));
    sprite.SetBackColor(RGB(0x30, 0x03, 0xC0));
    form.Load();
    struct Case {
        forms::RasterOp op;
        forms::PictureBox* source;
        std::uint32_t expected; // 0xRRGGBB
    } cases[] = {
        {forms::RasterOp::Copy, &mask, 0xFF000F},
        {forms::RasterOp::And, &mask, 0x0F0003},     // 0F&FF, F0&00, 33&0F
        {forms::RasterOp::Paint, &sprite, 0x3FF3F3}, // 0F|30, F0|03, 33|C0
    };
    for (const auto& c : cases) {
        work.Cls();
        forms::RasterCopy(work.Dc(), 1, 0, 2, 1, c.source->Dc(), 0, 0, c.op);
        EXPECT_EQ(PixelAt(work.Surface(), 1, 0), c.expected);
        EXPECT_EQ(PixelAt(work.Surface(), 2, 0), c.expected);
        EXPECT_EQ(PixelAt(work.Surface(), 0, 0), 0x0FF033u); // outside: untouched
        EXPECT_EQ(PixelAt(work.Surface(), 3, 0), 0x0FF033u);
    }
    form.Unload();
}

TEST(Drawing, AdditiveBlendHoldsEachChannelAt255) {
    forms::PersistentImage back, light;
    ASSERT_TRUE(back.Resize(4, 2, RGB(0x10, 0x20, 0x30)));
    ASSERT_TRUE(light.Resize(3, 2, RGB(0, 0, 0)));
    // Light pixels: full, half, and nothing.
    light.Row(0)[0] = 0xFFFFFF;
    light.Row(0)[1] = 0x808080;
    light.Row(0)[2] = 0xF00010;
    // The light's first row onto the back at (1, 0), its second (black)
    // below; the third column falls off the back's right edge.
    forms::AddBlend(back, 2, 0, light, RECT{0, 0, 3, 2});
    struct Case {
        int x, y;
        std::uint32_t expected;
    } cases[] = {
        {0, 0, 0x102030}, {1, 0, 0x102030}, // untouched
        {2, 0, 0xFFFFFF},                   // held at 255
        {3, 0, 0x8F9FAF},                   // 0x10 + 128 * 254 / 255, to the nearest: + 127
        {2, 1, 0x102030}, {3, 1, 0x102030}, // black adds nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelAt(back, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // A part off the source, or landing off the destination, changes nothing.
    forms::AddBlend(back, 0, 0, light, RECT{5, 5, 9, 9});
    forms::AddBlend(back, -3, 0, light, RECT{0, 0, 3, 2});
    EXPECT_EQ(PixelAt(back, 0, 0), 0x102030u);
}

TEST(Drawing, SettingTheSameFontAgainMakesNoNewFont) {
    TestForm form(L"Drawing", 300, 200);
    forms::PictureBox box(form);
    forms::Label label(form);
    box.SetAutoRedraw(true);
    form.Load();
    const forms::FontDescription font{"DejaVu Sans", 12, true, 0};
    box.SetDrawingFont(font);
    label.SetFont(font);
    HFONT boxFont = box.DrawingFontHandle();
    HGDIOBJ selected = GetCurrentObject(box.Dc(), OBJ_FONT);
    EXPECT_EQ(selected, boxFont);
    for (int frame = 0; frame < 100; ++frame) {
        box.SetDrawingFont(forms::FontDescription{"DejaVu Sans", 12, true, 0});
        label.SetFont(font);
    }
    EXPECT_EQ(box.DrawingFontHandle(), boxFont);
    EXPECT_EQ(GetCurrentObject(box.Dc(), OBJ_FONT), selected);
    // Another font is another object, and drawing takes it.
    box.SetDrawingFont(forms::FontDescription{"DejaVu Sans", 14, true, 0});
    EXPECT_EQ(GetCurrentObject(box.Dc(), OBJ_FONT), box.DrawingFontHandle());
    form.Unload();
}

} // namespace
