/*
 * Holds the platform-free wallpaper rules: reading registry style strings the way Windows does,
 * working out where a picture lands on a monitor for each style, and composing the monitor's
 * pixels from a background colour and a ScaledPicture. PlaceWallpaper's WallpaperPlacement feeds
 * ComposeWallpaper, which asks the picture only for the rectangle that shows. ReadDeclaredSize
 * reads the size a BMP, PNG, JPEG, GIF or TIFF header claims. DecodableWithin weighs that size
 * against the budget from DecodeBudget, so a file can be refused before any codec allocates for
 * it. IsOneColour tests a screen copy for a single colour.
 */
#include "Wallpaper.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Kelbrin {

namespace {

// Picture sides are kept below this, so that no product of two overflows.
constexpr std::int64_t kLargestSide = std::numeric_limits<std::int32_t>::max() / 4;

// a * b / c, rounded half up, for positive values; at least 1 and at most
// kLargestSide.
std::int32_t Scale(std::int64_t a, std::int64_t b, std::int64_t c) {
    // Adding c to 2ab before dividing by 2c rounds half up: Scale(3, 5, 2) gives (30 + 2) / 4 = 8,
    // where the exact value is 7.5. The clamp lifts an extreme ratio's zero result to 1.
    const std::int64_t value = (2 * a * b + c) / (2 * c);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, kLargestSide));
}

// Half of d, rounded down: the space left on the left or the top when a
// picture is put in the middle, or how far it reaches beyond.
std::int32_t HalfDown(std::int64_t d) {
    // Integer division truncates toward zero, so negatives are rounded by hand: HalfDown(-5) gives
    // -((5 + 1) / 2) = -3, the floor of -2.5, while HalfDown(5) gives 2.
    return static_cast<std::int32_t>(d >= 0 ? d / 2 : -((-d + 1) / 2));
}

WallpaperPlacement Centred(PictureSize scaled, PictureSize area) {
    // The difference is taken in 64 bits and may be negative: a 1000-wide picture on an 800-wide
    // area gets x = HalfDown(-200) = -100.
    return WallpaperPlacement{scaled,
                              {HalfDown(std::int64_t{area.width} - scaled.width),
                               HalfDown(std::int64_t{area.height} - scaled.height)},
                              false};
}

// Fit (cover = false) or Fill (cover = true) of the picture over the area.
WallpaperPlacement Proportional(PictureSize picture, PictureSize area, bool cover) {
    // Widening to 64 bits keeps the cross products below from overflowing.
    const std::int64_t pw = picture.width, ph = picture.height;
    const std::int64_t aw = area.width, ah = area.height;
    // The area relatively wider than the picture: Fill meets its sides, Fit
    // its top and bottom.
    const bool areaWider = aw * ph > ah * pw;
    PictureSize scaled;
    // Fill on a wider area and Fit on a narrower one both keep the area's width and scale the
    // height: a 400x300 picture filling 1920x1080 has 1920*300 > 1080*400, so it becomes 1920 by
    // Scale(300, 1920, 400) = 1440, centred at y = HalfDown(-360) = -180.
    if (areaWider == cover) {
        scaled = {area.width, Scale(ph, aw, pw)};
    } else {
        // Otherwise the area's height is kept: Fit of the same picture gives Scale(400, 1080, 300)
        // = 1440 by 1080, at x = 240.
        scaled = {Scale(pw, ah, ph), area.height};
    }
    return Centred(scaled, area);
}

// Masking keeps any bits above the colour out of each pixel's unused byte.
std::uint32_t Pixel(std::uint32_t rgb) {
    return rgb & 0x00FFFFFFu; // blue, green, red, 0 in memory order
}

} // namespace

std::optional<std::uint32_t> RegistryNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    // Only spaces and tabs are skipped; a sign or any other character before the digits, an empty
    // string or an all-blank one gives null.
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The value saturates on every digit, so twenty nines stay at 4294967295 instead of
        // wrapping; digits past that point are still consumed.
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[i] - '0'),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    // Text after the digits is ignored, so "10 px" reads as 10.
    return static_cast<std::uint32_t>(value);
}

WallpaperStyle ToWallpaperStyle(const std::optional<std::string>& wallpaperStyle,
                                const std::optional<std::string>& tileWallpaper) {
    // A value present but without a leading digit counts as 0, the same as an absent one.
    const std::uint32_t style = wallpaperStyle ? RegistryNumber(*wallpaperStyle).value_or(0) : 0;
    const std::uint32_t tile = tileWallpaper ? RegistryNumber(*tileWallpaper).value_or(0) : 0;
    switch (style) {
    case 0:
        // Any nonzero TileWallpaper number, not only 1, selects tiling.
        return tile != 0 ? WallpaperStyle::Tile : WallpaperStyle::Center;
    case 2:
        return WallpaperStyle::Stretch;
    case 6:
        return WallpaperStyle::Fit;
    case 10:
        return WallpaperStyle::Fill;
    case 22:
        return WallpaperStyle::Span;
    default:
        // Windows' own drawing starts from Center and leaves it there for a
        // number it does not know.
        return WallpaperStyle::Center;
    }
}

WallpaperPlacement PlaceWallpaper(WallpaperStyle style, PictureSize picture, const Rect& monitor,
                                  const Rect& allMonitors) {
    const PictureSize area{monitor.Width(), monitor.Height()};
    // An empty or negative picture or monitor gives a default placement with zero scaled size, so
    // ComposeWallpaper draws only the background.
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) {
        return WallpaperPlacement{};
    }
    // Clamping the sides first keeps the products in Proportional and Scale's inputs within range.
    picture.width = static_cast<std::int32_t>(std::min<std::int64_t>(picture.width, kLargestSide));
    picture.height =
        static_cast<std::int32_t>(std::min<std::int64_t>(picture.height, kLargestSide));
    switch (style) {
    case WallpaperStyle::Center:
        return Centred(picture, area);
    case WallpaperStyle::Tile:
        // Tiles keep the picture's own size and start at the monitor's corner, with no centring.
        return WallpaperPlacement{picture, {0, 0}, true};
    case WallpaperStyle::Stretch:
        return WallpaperPlacement{area, {0, 0}, false};
    case WallpaperStyle::Fit:
        return Proportional(picture, area, false);
    case WallpaperStyle::Fill:
        return Proportional(picture, area, true);
    case WallpaperStyle::Span: {
        const PictureSize all{allMonitors.Width(), allMonitors.Height()};
        // A degenerate box around the monitors falls back to Fill of this monitor alone.
        if (all.width <= 0 || all.height <= 0) {
            return Proportional(picture, area, true);
        }
        // The placement is worked out over the whole box, then moved into this monitor's
        // coordinates: with the box from x = -1920 and this monitor at x = 0, a box origin of 0
        // becomes -1920, so this monitor shows the picture's right part.
        WallpaperPlacement placement = Proportional(picture, all, true);
        placement.origin.x += allMonitors.left - monitor.left;
        placement.origin.y += allMonitors.top - monitor.top;
        return placement;
    }
    }
    // Reached only for a value outside the enumeration.
    return WallpaperPlacement{};
}

void FillCanvas(PictureSize size, std::uint32_t colour, std::uint8_t* canvas, std::size_t stride) {
    const std::uint32_t pixel = Pixel(colour);
    // Rows are stride bytes apart, which may exceed 4 * width; bytes past each row's width are
    // left alone, and nonpositive sizes write nothing.
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::uint8_t* row = canvas + stride * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < size.width; ++x) {
            std::memcpy(row + 4 * static_cast<std::size_t>(x), &pixel, 4);
        }
    }
}

bool ComposeWallpaper(const WallpaperPlacement& placement, PictureSize size,
                      std::uint32_t background, ScaledPicture& picture, std::uint8_t* canvas,
                      std::size_t stride) {
    // The background goes down first, so everything the picture leaves uncovered, or the whole
    // canvas for an empty placement, keeps the background colour.
    FillCanvas(size, background, canvas, stride);
    const PictureSize scaled = placement.scaled;
    if (scaled.width <= 0 || scaled.height <= 0 || size.width <= 0 || size.height <= 0) {
        return true;
    }
    bool read = true;
    if (!placement.tiled) {
        // The one copy, where it meets the monitor.
        const std::int64_t left = std::max<std::int64_t>(placement.origin.x, 0);
        const std::int64_t top = std::max<std::int64_t>(placement.origin.y, 0);
        const std::int64_t right =
            std::min<std::int64_t>(std::int64_t{placement.origin.x} + scaled.width, size.width);
        const std::int64_t bottom =
            std::min<std::int64_t>(std::int64_t{placement.origin.y} + scaled.height, size.height);
        // A picture wholly off the monitor leaves only the background and still counts as success.
        if (left >= right || top >= bottom) {
            return true;
        }
        // The part is in the scaled picture's coordinates: with origin y = -180, height 1440 and a
        // 1080-high monitor, top = 0 and bottom = 1080, so picture rows 180 to 1260 are asked for
        // and land at canvas row 0.
        const Rect part{static_cast<std::int32_t>(left - placement.origin.x),
                        static_cast<std::int32_t>(top - placement.origin.y),
                        static_cast<std::int32_t>(right - placement.origin.x),
                        static_cast<std::int32_t>(bottom - placement.origin.y)};
        read = picture.Copy(part,
                            canvas + stride * static_cast<std::size_t>(top) +
                                4 * static_cast<std::size_t>(left),
                            stride);
    } else {
        // Tiles from the monitor's top left corner: the first one read, the
        // rest copied from it, along its rows and then down the monitor.
        const std::int32_t tileWidth = std::min(scaled.width, size.width);
        // The first tile is cut to the monitor, so a picture larger than the monitor is read only
        // as far as it shows.
        const std::int32_t tileHeight = std::min(scaled.height, size.height);
        read = picture.Copy(Rect{0, 0, tileWidth, tileHeight}, canvas, stride);
        if (read) {
            for (std::int32_t y = 0; y < tileHeight; ++y) {
                std::uint8_t* row = canvas + stride * static_cast<std::size_t>(y);
                // Each row of the first tile is repeated to its right, the last copy cut at the
                // edge: 300-wide tiles on a 1000-wide canvas go to x = 300, 600 and 900, the last
                // only 100 wide.
                for (std::int32_t x = scaled.width; x < size.width; x += scaled.width) {
                    const std::int32_t width = std::min(scaled.width, size.width - x);
                    std::memcpy(row + 4 * static_cast<std::size_t>(x), row,
                                4 * static_cast<std::size_t>(width));
                }
            }
            // Each later row copies the complete row one tile height above, so going downward
            // fills every tile row in turn; none runs when the tile already reaches the bottom.
            for (std::int32_t y = scaled.height; y < size.height; ++y) {
                std::memcpy(canvas + stride * static_cast<std::size_t>(y),
                            canvas + stride * static_cast<std::size_t>(y - scaled.height),
                            4 * static_cast<std::size_t>(size.width));
            }
        }
    }
    if (!read) {
        // A picture read in part shows nothing of it.
        FillCanvas(size, background, canvas, stride);
    }
    return read;
}

std::size_t DecodeBudget(const ScreenLayout& screen) {
    // With several monitors the box around all of them sets the size, with one the primary
    // monitor; negative sides count as 0.
    const Rect& all = screen.monitors.size() > 1 ? screen.virtualScreen : screen.primary;
    const std::size_t copy = 4 * static_cast<std::size_t>(std::max(all.Width(), 0)) *
                             static_cast<std::size_t>(std::max(all.Height(), 0));
    // For a 1920 by 1080 primary monitor the copy is 8294400 bytes, doubled to 16588800, so the
    // floor of 33177600 bytes wins.
    return std::max<std::size_t>(2 * copy, std::size_t{4} * 3840 * 2160);
}

namespace {

// Up to eight bytes, most significant first; Little below reads them least significant first.
std::uint64_t Big(const std::uint8_t* b, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | b[i];
    }
    return v;
}

std::uint64_t Little(const std::uint8_t* b, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[i];
    }
    return v;
}

// The size check comes first, so memcmp reads only bytes that are there.
bool Starts(const std::uint8_t* bytes, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

DeclaredSize Readable(std::uint64_t width, std::uint64_t height) {
    return DeclaredSize{true, true, width, height};
}

DeclaredSize Jpeg(const std::uint8_t* b, std::size_t size) {
    // Segments after the start marker, each with its length, up to the frame
    // header that gives the size.
    std::size_t at = 2;
    // at points at a marker's 0xFF; each step needs that byte and the marker code after it.
    while (at + 1 < size) {
        if (b[at] != 0xFF) {
            break;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // Start-of-frame markers run from 0xC0 to 0xCF, less 0xC4, 0xC8 and 0xCC, which share that
        // range but carry no frame header.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // In a frame header the height lies at at + 5 and the width at at + 7, two bytes each,
            // so nine bytes from the marker must be there.
            if (at + 9 > size) {
                break;
            }
            return Readable(Big(b + at + 7, 2), Big(b + at + 5, 2));
        }
        // TEM, the restart markers and the start marker stand alone without a length, so only
        // their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || at + 4 > size) {
            break; // the picture ends, or its data starts, before any frame header
        }
        // Any other segment is skipped by its two-byte length, which counts itself but not the
        // marker: a length of 16 moves at by 18.
        at += 2 + static_cast<std::size_t>(Big(b + at + 2, 2));
    }
    return DeclaredSize{true, false, 0, 0};
}

DeclaredSize Gif(const std::uint8_t* b, std::size_t size) {
    // The 13 bytes are the signature and the screen descriptor: width at 6, height at 8, flags at
    // 10.
    if (size < 13) {
        return DeclaredSize{true, false, 0, 0};
    }
    std::uint64_t width = Little(b + 6, 2);
    std::uint64_t height = Little(b + 8, 2);
    // A global colour table follows when the flags' top bit is set, 3 bytes for each of 2^(n+1)
    // entries, n the low three bits: flags 0xF7 give 3 << 8 = 768 bytes, so at = 781.
    std::size_t at = 13 + ((b[10] & 0x80) ? std::size_t{3} << ((b[10] & 7) + 1) : 0);
    // Extensions, each a run of sub-blocks, up to the first image.
    while (at + 1 < size && b[at] == 0x21) {
        // An extension is its introducer and label, then sub-blocks each led by a length byte,
        // ended by a zero byte that the ++at below steps past.
        at += 2;
        while (at < size && b[at] != 0) {
            at += b[at] + std::size_t{1};
        }
        ++at;
    }
    // The first image descriptor must start with 0x2C and have its left, top, width and height,
    // two bytes each, all present.
    if (at + 9 > size || b[at] != 0x2C) {
        return DeclaredSize{true, false, 0, 0};
    }
    // The size is the larger of the screen and the image's far edge: an image at left 100 and 500
    // wide on a 400-wide screen gives 600.
    width = std::max(width, Little(b + at + 1, 2) + Little(b + at + 5, 2));
    height = std::max(height, Little(b + at + 3, 2) + Little(b + at + 7, 2));
    return Readable(width, height);
}

DeclaredSize Tiff(const std::uint8_t* b, std::size_t size) {
    // The caller passes only the two byte-order signatures, so anything but 'I' is read
    // big-endian.
    const bool little = b[0] == 'I';
    const auto read = [&](std::size_t at, int bytes) {
        return little ? Little(b + at, bytes) : Big(b + at, bytes);
    };
    const DeclaredSize unreadable{true, false, 0, 0};
    const std::uint64_t ifd = read(4, 4);
    // The directory's two-byte entry count must lie within the bytes.
    if (ifd + 2 > size) {
        return unreadable;
    }
    const std::uint64_t count = read(static_cast<std::size_t>(ifd), 2);
    std::optional<std::uint64_t> width, height;
    for (std::uint64_t e = 0; e < count; ++e) {
        // Entries are 12 bytes with the value field at 8; each is checked to lie within the bytes
        // before it is read.
        const std::uint64_t entry = ifd + 2 + 12 * e;
        if (entry + 12 > size) {
            return unreadable;
        }
        const auto at = static_cast<std::size_t>(entry);
        const std::uint64_t tag = read(at, 2);
        const std::uint64_t type = read(at + 2, 2);
        // Only tags 256 and 257 count, the first giving the width; a later duplicate replaces an
        // earlier one.
        if (tag != 256 && tag != 257) {
            continue;
        }
        std::uint64_t value;
        // Type 3 is a 16-bit SHORT, type 4 a 32-bit LONG; any other type for a side is refused.
        if (type == 3) {
            value = read(at + 8, 2); // a SHORT lies first in the field
        } else if (type == 4) {
            value = read(at + 8, 4);
        } else {
            return unreadable;
        }
        (tag == 256 ? width : height) = value;
    }
    // Both sides must be present.
    if (!width || !height) {
        return unreadable;
    }
    return Readable(*width, *height);
}

} // namespace

DeclaredSize ReadDeclaredSize(const std::uint8_t* bytes, std::size_t size) {
    const DeclaredSize unreadable{true, false, 0, 0};
    if (Starts(bytes, size, "BM", 2)) {
        // The 14-byte file header, then the header size at 14 and the sides from 18, must all be
        // there.
        if (size < 26) {
            return unreadable;
        }
        if (Little(bytes + 14, 4) == 12) { // the old OS/2 header: 16-bit sides
            return Readable(Little(bytes + 18, 2), Little(bytes + 20, 2));
        }
        // The height is negative for rows from the top.
        const auto height = static_cast<std::int32_t>(Little(bytes + 22, 4));
        // Negating in 64 bits leaves the most negative 32-bit height representable: 2147483648.
        const std::int64_t h = height;
        return Readable(static_cast<std::uint32_t>(Little(bytes + 18, 4)),
                        static_cast<std::uint64_t>(h < 0 ? -h : h));
    }
    if (Starts(bytes, size, "\x89PNG\r\n\x1a\n", 8)) {
        // The first chunk must be IHDR at 12, its width and height big-endian at 16 and 20.
        if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
            return unreadable;
        }
        return Readable(Big(bytes + 16, 4), Big(bytes + 20, 4));
    }
    if (Starts(bytes, size, "\xFF\xD8", 2)) {
        return Jpeg(bytes, size);
    }
    if (Starts(bytes, size, "GIF87a", 6) || Starts(bytes, size, "GIF89a", 6)) {
        return Gif(bytes, size);
    }
    if (Starts(bytes, size, "II*\0", 4) || Starts(bytes, size, "MM\0*", 4)) {
        return Tiff(bytes, size);
    }
    // Any other signature gives known = false, which DecodableWithin hands on to the codec.
    return DeclaredSize{};
}

bool DecodableWithin(const DeclaredSize& declared, std::size_t budget) {
    if (!declared.known) {
        return true;
    }
    // A known format whose header is cut short, or that declares a zero side, is refused outright.
    if (!declared.readable || declared.width == 0 || declared.height == 0) {
        return false;
    }
    // Four bytes a pixel once decoded, whatever the file holds; sides beyond
    // 2^31 fail the test without overflow.
    const std::uint64_t limit = budget / 4;
    // Dividing instead of multiplying keeps the test exact: with a budget of 33177600 the limit is
    // 8294400 pixels, so 3840 by 2160 passes (8294400 / 3840 = 2160) and 3841 by 2160 fails
    // (8294400 / 3841 = 2159).
    return declared.width <= limit && declared.height <= limit / declared.width;
}

bool IsOneColour(const ScreenBitmap& bitmap) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // A bitmap with no pixels counts as one colour.
    if (width <= 0 || height <= 0) {
        return true;
    }
    std::uint32_t first;
    // The first pixel's colour is the reference; the unused byte is masked off here and in every
    // comparison.
    std::memcpy(&first, bitmap.ScanLine(0), 4);
    first &= 0x00FFFFFFu;
    // Rows come through ScanLine, so any padding after a row is never compared; the scan stops at
    // the first differing pixel.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + 4 * static_cast<std::size_t>(x), 4);
            if ((p & 0x00FFFFFFu) != first) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Kelbrin
