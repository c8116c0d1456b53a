// Each generated picture measured against the numbers it must meet: sizes,
// the band's centres, peak and width, the sparkles' spans, the skins' frame,
// the boxes, the cursor's hot spot and mask, the icon's sizes and alpha, and
// the stills against the renderer's own scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "bitmap_files.h"
#include "cursor.h"
#include "desktop.h"
#include "glyphs.h"
#include "icon.h"
#include "pictures.h"
#include "scene_still.h"
#include "skins.h"
#include "sprites.h"

namespace {

using namespace pictures;

// BMP, CUR and ICO headers store integers little-endian, low byte first. at() throws on an offset
// past the end instead of reading beyond the bytes.
std::uint32_t U16(const Bytes& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Function-local statics are built on the first call and then reused by every later test in the
// process.
const Image& Desktop() {
    static const Image desktop = MakeDesktop();
    return desktop;
}

const std::vector<PictureFile>& AllFiles() {
    static const std::vector<PictureFile> files = MakeAllPictures();
    return files;
}

// A missing name records a failure but returns an empty byte set, so the calling test carries on
// to its own checks.
const Bytes& File(const std::string& name) {
    for (const PictureFile& f : AllFiles()) {
        if (f.name == name) {
            return f.bytes;
        }
    }
    static const Bytes none;
    ADD_FAILURE() << "no file " << name;
    return none;
}

// A file that fails to decode records a failure and yields a default Image, which the callers'
// size checks then reject.
Image Bitmap(const std::string& name) {
    const auto image = DecodeBmp24(File(name));
    EXPECT_TRUE(image.has_value()) << name;
    return image.value_or(Image());
}

bool IsGrey(const Rgba& p) {
    return p.r == p.g && p.g == p.b;
}

// 54 bytes is the 14-byte file header plus the 40-byte info header. Offset 28 holds the bits per
// pixel and offset 2 the total file size, which must equal the byte count.
TEST(Pictures, EveryBitmapHasItsSizeAndIs24Bit) {
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"preview_still.bmp", {152, 112}},
        {"dialog_still.bmp", {120, 90}},
        {"skin_normal.bmp", {64, 25}},
        {"skin_highlight.bmp", {64, 25}},
        {"skin_highlightselect.bmp", {64, 25}},
        {"skin_selected.bmp", {64, 25}},
        {"skin_pressed.bmp", {64, 25}},
        {"skin_disable.bmp", {64, 25}},
        {"box_empty.bmp", {12, 12}},
        {"box_filled.bmp", {12, 12}},
        {"band.bmp", {69, 125}},
        {"star0.bmp", {28, 28}},
        {"star1.bmp", {28, 28}},
        {"star2.bmp", {28, 28}},
        {"star3.bmp", {28, 28}},
        {"star4.bmp", {28, 28}},
        {"desktop.bmp", {1024, 768}},
    };
    for (const auto& [name, size] : sizes) {
        const Bytes& bytes = File(name);
        ASSERT_GE(bytes.size(), 54u) << name;
        EXPECT_EQ(U16(bytes, 28), 24u) << name;
        EXPECT_EQ(U32(bytes, 2), bytes.size()) << name;
        const Image image = Bitmap(name);
        EXPECT_EQ(image.Width(), size.first) << name;
        EXPECT_EQ(image.Height(), size.second) << name;
    }
}

// Collects every quoted name in the resource script that ends in .bmp, .cur or .ico, and requires
// each one to be generated.
TEST(Pictures, ResourceScriptNamesOnlyGeneratedFiles) {
    std::ifstream script(ORVANEL_RESOURCE_SCRIPT);
    ASSERT_TRUE(script) << ORVANEL_RESOURCE_SCRIPT;
    std::stringstream text;
    text << script.rdbuf();
    std::set<std::string> generated;
    for (const PictureFile& f : AllFiles()) {
        generated.insert(f.name);
    }
    const std::string body = text.str();
    const std::regex quoted("\"([^\"]+)\"");
    int named = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // Only pictures: the script also names headers, the manifest, the
        // version block and texts.
        const std::size_t dot = name.rfind('.');
        // A name without a dot gets an empty type and is skipped like any other non-picture.
        const std::string type = dot == std::string::npos ? "" : name.substr(dot);
        if (type != ".bmp" && type != ".cur" && type != ".ico") {
            continue;
        }
        EXPECT_TRUE(generated.count(name)) << name;
        ++named;
    }
    // Every generated file but one must be named in the script. A name quoted twice in the script
    // would count twice here.
    EXPECT_EQ(named + 1, static_cast<int>(generated.size())) << "all but desktop.bmp are linked";
}

// The folder is cleared first so that files left from an earlier run cannot pass the byte
// comparison.
TEST(Pictures, GeneratorWritesEveryFile) {
    const auto folder = std::filesystem::temp_directory_path() / "orvanel_pictures_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string failed;
    ASSERT_TRUE(WritePictures(folder.string(), AllFiles(), failed)) << failed;
    for (const PictureFile& f : AllFiles()) {
        const auto read = ReadFile((folder / f.name).string());
        ASSERT_TRUE(read.has_value()) << f.name;
        EXPECT_EQ(*read, f.bytes) << f.name;
    }
    std::filesystem::remove_all(folder);
    // The folder was just removed, so its "missing" subfolder has no parent. The write must fail,
    // and the failed name must be the first file in the list.
    EXPECT_FALSE(WritePictures((folder / "missing").string(), AllFiles(), failed));
    EXPECT_EQ(failed, AllFiles().front().name);
}

TEST(Pictures, BmpRoundTripKeepsPixelsWithPaddedRows) {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.At(x, y) = Rgb(x * 50, y * 100, (x + y) * 20);
        }
    }
    const Bytes bytes = EncodeBmp24(image);
    // 5 pixels at 3 bytes each make 15 bytes a row, rounded up to a multiple of 4 to give 16.
    // Three rows give 48 bytes after the 54-byte header.
    EXPECT_EQ(bytes.size(), 54u + 3 * 16); // 15 bytes a row padded to 16
    const auto back = DecodeBmp24(bytes);
    ASSERT_TRUE(back.has_value());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(back->At(x, y), image.At(x, y)) << x << "," << y;
        }
    }
    // Cutting 10 bytes from the pixel data must make the decoder reject the file rather than read
    // short rows.
    Bytes truncated(bytes.begin(), bytes.end() - 10);
    EXPECT_FALSE(DecodeBmp24(truncated).has_value());
}

// Every band pixel is grey. Each row's brightest value lies in 170..178, and 28 to 32 of its
// pixels are at least 16 bright. The strict > keeps the leftmost of equal peaks. The peak never
// moves right going down, and rows 0, 24 and 124 peak at x 53, 47 and 18.
TEST(Band, CentresPeakAndWidthPerRow) {
    const Image band = Bitmap("band.bmp");
    ASSERT_EQ(band.Height(), 125);
    const std::map<int, int> centres = {{0, 53}, {24, 47}, {124, 18}};
    // Starting at the width lets row 0 pass the lean check whatever its peak.
    int previousCentre = band.Width();
    for (int y = 0; y < band.Height(); ++y) {
        int peakX = 0;
        int wide = 0;
        for (int x = 0; x < band.Width(); ++x) {
            const Rgba& p = band.At(x, y);
            ASSERT_TRUE(IsGrey(p)) << x << "," << y;
            if (p.r > band.At(peakX, y).r) {
                peakX = x;
            }
            wide += p.r >= 16 ? 1 : 0;
        }
        const int peak = band.At(peakX, y).r;
        EXPECT_GE(peak, 170) << "row " << y;
        EXPECT_LE(peak, 178) << "row " << y;
        EXPECT_GE(wide, 28) << "row " << y;
        EXPECT_LE(wide, 32) << "row " << y;
        EXPECT_LE(peakX, previousCentre) << "leans from lower left to upper right, row " << y;
        previousCentre = peakX;
        const auto given = centres.find(y);
        if (given != centres.end()) {
            EXPECT_EQ(peakX, given->second) << "row " << y;
        }
    }
    EXPECT_EQ(band.At(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(band.At(68, 124), Rgb(0, 0, 0));
}

// The brightness-weighted centre must sit at 13.5, the middle of pixels 0..27, within a tenth of a
// pixel.
TEST(Sparkle, CentreSpanAndPeakPerSprite) {
    // Spans where the grey is at least 16, width x height, allowing a pixel
    // either way: a star centred between pixels spans an even number.
    const int spans[5][2] = {{8, 8}, {12, 12}, {16, 16}, {19, 20}, {26, 27}};
    for (int i = 0; i < 5; ++i) {
        const Image star = Bitmap("star" + std::to_string(i) + ".bmp");
        ASSERT_EQ(star.Width(), 28);
        int left = 28, right = -1, top = 28, bottom = -1, peak = 0;
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 28; ++x) {
                const Rgba& p = star.At(x, y);
                ASSERT_TRUE(IsGrey(p)) << i << ": " << x << "," << y;
                peak = std::max<int>(peak, p.r);
                sum += p.r;
                sx += p.r * x;
                sy += p.r * y;
                if (p.r >= 16) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_GE(peak, 241) << i;
        EXPECT_NEAR(sx / sum, 13.5, 0.1) << i;
        EXPECT_NEAR(sy / sum, 13.5, 0.1) << i;
        EXPECT_NEAR(right - left + 1, spans[i][0], 1) << i;
        EXPECT_NEAR(bottom - top + 1, spans[i][1], 1) << i;
        // Four points on the diagonals: brighter along a diagonal than along
        // an axis at the same distance from the centre.
        const int k = (right - left + 1) / 4;
        const double r = (k + 0.5) * std::sqrt(2.0);
        const int axis = 14 + static_cast<int>(std::lround(r - 0.5));
        EXPECT_GT(star.At(14 + k, 14 + k).r, star.At(axis, 13).r) << i;
    }
}

// The frame colour must run along each straight edge, x 3..60 and y 3..21. All four corner pixels
// must differ from it, which makes the corners rounded.
TEST(Skins, SharedRoundedFrameAndEachLook) {
    const Rgba frame = Rgb(0, 60, 116);
    const char* names[] = {"skin_normal.bmp",   "skin_highlight.bmp", "skin_highlightselect.bmp",
                           "skin_selected.bmp", "skin_pressed.bmp",   "skin_disable.bmp"};
    std::map<std::string, Rgba> rim;
    for (const char* name : names) {
        const Image skin = Bitmap(name);
        ASSERT_EQ(skin.Width(), 64);
        ASSERT_EQ(skin.Height(), 25);
        for (int x = 3; x <= 60; ++x) {
            EXPECT_EQ(skin.At(x, 0), frame) << name << " top " << x;
            EXPECT_EQ(skin.At(x, 24), frame) << name << " bottom " << x;
        }
        for (int y = 3; y <= 21; ++y) {
            EXPECT_EQ(skin.At(0, y), frame) << name << " left " << y;
            EXPECT_EQ(skin.At(63, y), frame) << name << " right " << y;
        }
        for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 24}, {63, 24}}) {
            EXPECT_NE(skin.At(x, y), frame) << name << " corner " << x << "," << y;
        }
        // The edges are stretched along their length, so every row of the top
        // and bottom borders is one colour between the corners.
        for (int y : {1, 2, 3, 21, 22, 23}) {
            for (int x = 4; x < 60; ++x) {
                EXPECT_EQ(skin.At(x, y), skin.At(4, y)) << name << " row " << y;
            }
        }
        // Row 1 at the middle samples each skin's inner rim colour just below the frame.
        rim[name] = skin.At(32, 1);
    }
    // The colour classes allow a range rather than exact values, so the skins' shades can change
    // within them.
    auto orange = [](Rgba p) { return p.r > 200 && p.g >= 100 && p.g <= 215 && p.b < 130; };
    auto light = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto greyish = [](Rgba p) { return std::abs(p.r - p.b) < 8 && std::abs(p.r - p.g) < 8; };
    EXPECT_TRUE(light(rim["skin_normal.bmp"]));
    EXPECT_TRUE(orange(rim["skin_highlight.bmp"]));
    EXPECT_TRUE(orange(rim["skin_highlightselect.bmp"]));
    const Rgba selected = rim["skin_selected.bmp"];
    EXPECT_TRUE(selected.b > 200 && selected.b > selected.r + 60) << "light blue rim";
    const Image pressed = Bitmap("skin_pressed.bmp");
    EXPECT_TRUE(greyish(pressed.At(32, 1)) && greyish(pressed.At(32, 23)));
    // The pressed skin must be more than 40 darker on its top inner row than on its bottom row,
    // and darker at the left than at the right.
    EXPECT_LT(pressed.At(32, 1).r + 40, pressed.At(32, 23).r) << "sunken: shadow on top";
    EXPECT_LT(pressed.At(1, 12).r + 40, pressed.At(62, 12).r) << "sunken: shadow at left";
    const Image disable = Bitmap("skin_disable.bmp");
    for (const auto& [x, y] : {std::pair{32, 1}, {32, 12}, {1, 12}, {32, 23}}) {
        EXPECT_TRUE(greyish(disable.At(x, y)) && disable.At(x, y).r > 200) << x << "," << y;
    }
}

// The whole outer ring of both boxes is grey at 150 or brighter. The 6x6 middle is pure black when
// empty, and blue-dominant when filled: blue at least 180, red under half of blue, green under
// three quarters of blue.
TEST(Boxes, EmptyAndFilledBlue) {
    for (bool filled : {false, true}) {
        const Image box = Bitmap(filled ? "box_filled.bmp" : "box_empty.bmp");
        ASSERT_EQ(box.Width(), 12);
        for (int i = 0; i < 12; ++i) {
            for (const auto& p : {box.At(i, 0), box.At(i, 11), box.At(0, i), box.At(11, i)}) {
                EXPECT_TRUE(IsGrey(p) && p.r >= 150) << "a light frame";
            }
        }
        for (int y = 3; y <= 8; ++y) {
            for (int x = 3; x <= 8; ++x) {
                const Rgba& p = box.At(x, y);
                if (filled) {
                    EXPECT_TRUE(p.b >= 180 && p.r < p.b / 2 && p.g < p.b * 3 / 4) << x << "," << y;
                } else {
                    EXPECT_EQ(p, Rgb(0, 0, 0)) << x << "," << y;
                }
            }
        }
    }
}

TEST(Cursor, PointingHandWithHotSpotAndMask) {
    const Bytes& cur = File("hand.cur");
    // The minimum is 6 header bytes, one 16-byte directory entry, a 40-byte info header, two
    // 4-byte palette colours and two 128-byte masks.
    ASSERT_GE(cur.size(), 22u + 40u + 8u + 2u * 128u);
    // In the directory, offset 2 is the type (2 for a cursor) and offset 4 the image count. Bytes
    // 6 and 7 are width and height, 10 and 12 the hot spot, 14 the image length and 18 its offset.
    EXPECT_EQ(U16(cur, 2), 2u) << "a cursor";
    EXPECT_EQ(U16(cur, 4), 1u);
    EXPECT_EQ(cur[6], 32);
    EXPECT_EQ(cur[7], 32);
    EXPECT_EQ(U16(cur, 10), 12u) << "hot spot x";
    EXPECT_EQ(U16(cur, 12), 1u) << "hot spot y";
    const std::size_t at = U32(cur, 18);
    EXPECT_EQ(U32(cur, 14), cur.size() - at);
    // The image height is 64, twice the 32 rows, because the XOR mask and the AND mask are
    // stacked.
    EXPECT_EQ(U32(cur, at + 8), 64u) << "colour and mask rows";
    EXPECT_EQ(U16(cur, at + 14), 1u) << "monochrome";
    const std::size_t xorBits = at + 40 + 8;
    const std::size_t andBits = xorBits + 128;
    // Rows are stored bottom-up, 4 bytes each.
    auto bit = [&](std::size_t base, int x, int y) {
        return (cur[base + static_cast<std::size_t>(31 - y) * 4 +
                    static_cast<std::size_t>(x / 8)] >>
                (7 - x % 8)) &
               1;
    };
    // AND bit 0 draws the pixel. A drawn pixel is white when its XOR bit is 1.
    auto opaque = [&](int x, int y) { return bit(andBits, x, y) == 0; };
    auto white = [&](int x, int y) { return opaque(x, y) && bit(xorBits, x, y) == 1; };
    EXPECT_TRUE(opaque(12, 1)) << "the fingertip is on the hot spot";
    EXPECT_FALSE(white(12, 1)) << "outlined in black";
    EXPECT_TRUE(white(12, 3));
    for (int x = 0; x < 32; ++x) {
        EXPECT_FALSE(opaque(x, 0)) << "nothing above the fingertip, x " << x;
    }
    int opaqueCount = 0, whiteCount = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            opaqueCount += opaque(x, y);
            whiteCount += white(x, y);
            if (!opaque(x, y)) {
                // AND 1 with XOR 1 would invert the screen behind the pointer, so every
                // see-through pixel must have XOR 0.
                EXPECT_EQ(bit(xorBits, x, y), 0) << "see-through, not inverted: " << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(opaque(0, 0));
    EXPECT_FALSE(opaque(31, 31));
    EXPECT_GT(whiteCount, 150);
    EXPECT_LT(opaqueCount, 600);
}

// A 6-byte header is followed by one 16-byte entry per image, and the count must be 4.
TEST(Icon, FourSizesWithAlpha) {
    const Bytes& ico = File("orvanel.ico");
    ASSERT_GE(ico.size(), 6u + 4 * 16u);
    EXPECT_EQ(U16(ico, 2), 1u) << "an icon";
    ASSERT_EQ(U16(ico, 4), 4u);
    const int sizes[] = {16, 32, 48, 256};
    for (int i = 0; i < 4; ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const int size = sizes[i];
        // The width byte stores 256 as 0, hence size & 0xFF.
        EXPECT_EQ(ico[entry], size & 0xFF);
        EXPECT_EQ(U16(ico, entry + 6), 32u);
        const std::size_t at = U32(ico, entry + 12);
        const std::size_t length = U32(ico, entry + 8);
        ASSERT_LE(at + length, ico.size());
        EXPECT_EQ(static_cast<int>(U32(ico, at + 4)), size);
        // The image header's height is 2 * size because the colour rows and mask rows are counted
        // together.
        EXPECT_EQ(static_cast<int>(U32(ico, at + 8)), 2 * size);
        EXPECT_EQ(U16(ico, at + 14), 32u);
        // Mask rows are padded to 4 bytes. For size 48 that is (48+31)/32*4 = 8 bytes, so the
        // image length is 40 + 9216 + 384 = 9640.
        const std::size_t maskRow = ((static_cast<std::size_t>(size) + 31) / 32) * 4;
        EXPECT_EQ(length, 40 + 4u * size * size + maskRow * size);
        // Pixels bottom-up, blue green red alpha.
        auto alpha = [&](int x, int y) {
            return ico[at + 40 + (static_cast<std::size_t>(size - 1 - y) * size + x) * 4 + 3];
        };
        auto masked = [&](int x, int y) {
            const std::size_t m = at + 40 + 4u * size * size +
                                  static_cast<std::size_t>(size - 1 - y) * maskRow + x / 8;
            return (ico[m] >> (7 - x % 8)) & 1;
        };
        // The corner must be see-through in both the alpha and the mask, and the centre opaque in
        // both.
        EXPECT_EQ(alpha(0, 0), 0) << size << ": rounded corner";
        EXPECT_EQ(masked(0, 0), 1) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        EXPECT_EQ(masked(size / 2, size / 2), 0) << size;
    }
}

// A pixel counts as lit when r+g+b exceeds 60. No lit pixel may touch the border. For size 32, the
// lit count must lie between 204 and 768.
TEST(Icon, TheQuadFloatsInsideTheTile) {
    for (int size : {32, 256}) {
        const Image icon = MakeIcon(Desktop(), size);
        int lit = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Rgba& p = icon.At(x, y);
                const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                if (p.r + p.g + p.b > 60) {
                    ++lit;
                    EXPECT_FALSE(edge) << size << ": " << x << "," << y;
                }
            }
        }
        EXPECT_GT(lit, size * size / 5) << size;
        EXPECT_LT(lit, size * size * 3 / 4) << size;
    }
}

TEST(Scene, TheFirstFrameCoversAFourByThreeView) {
    // Flat in front of the camera: the quad fills a 4:3 view almost exactly
    // (half-height 7.5 against the view's 7.497 at 18.1 units), and covers
    // three quarters of a 16:9 screen's width and height.
    const SceneFrame flat = RecordScene(4.0 / 3.0, 1024, 768, 0);
    const double expected[4][2] = {{0, 768}, {1024, 768}, {1024, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(flat.corners[i].x, expected[i][0], 1.0) << i;
        EXPECT_NEAR(flat.corners[i].y, expected[i][1], 1.0) << i;
    }
    EXPECT_EQ(flat.corners[0].s, 0);
    EXPECT_EQ(flat.corners[0].t, 0);
    EXPECT_EQ(flat.corners[2].s, 1);
    EXPECT_EQ(flat.corners[2].t, 1);
    const SceneFrame wide = RecordScene(16.0 / 9.0, 1600, 900, 0);
    // 1200 and 675 are three quarters of 1600 and of 900.
    EXPECT_NEAR(wide.corners[2].x - wide.corners[0].x, 1200, 2);
    EXPECT_NEAR(wide.corners[0].y - wide.corners[2].y, 675, 2);
    // Still for the first seconds, whatever the frames.
    const SceneFrame early = RecordScene(4.0 / 3.0, 1024, 768, 3500);
    EXPECT_EQ(early.angleX, 0);
    EXPECT_EQ(early.angleZ, 0);
}

TEST(Scene, AFlatFirstFrameShowsThePictureUnchanged) {
    Image texture(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            texture.At(x, y) = y < 24 ? Rgb(200, 40, 40) : Rgb(40, 40, 200);
        }
    }
    // A red top half and a blue bottom half show whether the still is flipped vertically.
    const Image still = MakeStill(texture, 64, 48, 0);
    EXPECT_EQ(still.At(32, 5), Rgb(200, 40, 40)) << "upright: the top stays on top";
    EXPECT_EQ(still.At(32, 42), Rgb(40, 40, 200));
}

TEST(Stills, ATiltedDesktopFloatingOnBlack) {
    for (const char* name : {"preview_still.bmp", "dialog_still.bmp"}) {
        const Image still = Bitmap(name);
        const int total = still.Width() * still.Height();
        int black = 0;
        for (int y = 0; y < still.Height(); ++y) {
            for (int x = 0; x < still.Width(); ++x) {
                const Rgba& p = still.At(x, y);
                black += p.r + p.g + p.b == 0 ? 1 : 0;
            }
        }
        // More than a sixth of each still must be pure black, and less than two thirds.
        EXPECT_GT(black, total / 6) << name << ": black around the picture";
        EXPECT_LT(black, total * 2 / 3) << name << ": the picture fills much of the view";
    }
    // The moment shown is in the tumble: turned on all three axes.
    const SceneFrame frame = RecordScene(4.0 / 3.0, 152, 112, kStillMomentMs);
    EXPECT_GT(std::fabs(frame.angleX), 10.0f);
    EXPECT_GT(std::fabs(frame.angleY), 10.0f);
    EXPECT_GT(std::fabs(frame.angleZ), 10.0f);
    // And the still is that frame over the desktop picture.
    const Image again = MakeStill(Desktop(), 152, 112);
    const Image stored = Bitmap("preview_still.bmp");
    EXPECT_EQ(again.At(76, 56), stored.At(76, 56));
}

} // namespace
