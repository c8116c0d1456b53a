// The user's wallpaper, as Windows draws it on each monitor: the renderer's
// picture where the screen holds nothing of the user's desktop (a desktop of
// its own, a failed copy, a blanked screen). This file keeps the rules: the
// settings as the registry holds them, where the picture lands on a monitor,
// and the monitor's picture put together from a scaled picture. The system's
// side (Wallpaper_win32.cpp) reads the settings and decodes the file.
//
// Sizes and places in physical pixels; places on a monitor count from its top
// left corner. Pixels are 4 bytes: blue, green, red, unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Platform.h"

namespace Kelbrin {

// The name of the desktop the user works on. Any other (Windows' secure
// "Screen-saver" desktop among them) holds none of the user's windows.
inline constexpr char kUsersDesktop[] = "Default";

enum class WallpaperStyle {
    Center,  // at its own size, in the middle
    Tile,    // at its own size, repeated from the top left corner
    Stretch, // to the monitor's size, proportion lost
    Fit,     // as large as fits whole, in the middle, proportion kept
    Fill,    // as small as covers the monitor, in the middle, proportion kept
    Span,    // as Fill over the box around all monitors, each showing its part
};

// A number as Windows reads one out of a registry string: blanks, then
// digits up to the first other character. Null without a digit; a number
// too large for 32 bits reads as the largest.
std::optional<std::uint32_t> RegistryNumber(const std::string& text);

// The style from the strings WallpaperStyle and TileWallpaper (null: the
// value is absent, or not a string). Absent values read as 0. A style Windows
// does not know is drawn centred, as Windows draws it; tiling applies only to
// style 0.
WallpaperStyle ToWallpaperStyle(const std::optional<std::string>& wallpaperStyle,
                                const std::optional<std::string>& tileWallpaper);

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const PictureSize& o) const { return width == o.width && height == o.height; }
};

// Where the picture lands on a monitor: scaled to `scaled`, its top left
// corner at `origin` (from the monitor's top left; negative where the picture
// reaches beyond), and, tiled, again every `scaled` in each direction.
// An empty `scaled` leaves the monitor to the background colour.
struct WallpaperPlacement {
    PictureSize scaled;
    Point origin;
    bool tiled = false;
    bool operator==(const WallpaperPlacement& o) const {
        return scaled == o.scaled && origin.x == o.origin.x && origin.y == o.origin.y &&
               tiled == o.tiled;
    }
};

// The placement of a picture of `picture` on `monitor`; `allMonitors` is the
// box around every monitor, which Span covers.
WallpaperPlacement PlaceWallpaper(WallpaperStyle style, PictureSize picture, const Rect& monitor,
                                  const Rect& allMonitors);

// A picture at its scaled size, read a rectangle at a time.
class ScaledPicture {
  public:
    // Copies the pixels of `part` (inside the scaled picture) into rows of
    // `stride` bytes at `to`; false when the picture cannot be read.
    virtual bool Copy(const Rect& part, std::uint8_t* to, std::size_t stride) = 0;

  protected:
    ~ScaledPicture() = default;
};

// The monitor's picture into `canvas` (`size`, rows of `stride` bytes): the
// background colour (0xRRGGBB), and the picture where the placement puts it.
// False, leaving the background colour alone, when the picture could not be
// read.
bool ComposeWallpaper(const WallpaperPlacement& placement, PictureSize size,
                      std::uint32_t background, ScaledPicture& picture, std::uint8_t* canvas,
                      std::size_t stride);

// Fills the canvas with one colour (0xRRGGBB).
void FillCanvas(PictureSize size, std::uint32_t colour, std::uint8_t* canvas, std::size_t stride);

// The most bytes a decoded picture may take at once: twice the screen copy of
// every monitor, and never less than one 3840 x 2160 picture, so that a
// photograph of that size suits a small screen too.
std::size_t DecodeBudget(const ScreenLayout& screen);

// What a picture file's header says of its size, read from its bytes before
// any codec sees them: BMP, PNG, JPEG, GIF (the larger of the screen and the
// first image) and TIFF (the first image).
struct DeclaredSize {
    bool known = false;    // the bytes are one of those formats
    bool readable = false; // and the header giving the size is there whole
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
DeclaredSize ReadDeclaredSize(const std::uint8_t* bytes, std::size_t size);

// Whether a picture that declares `declared` may be handed to a codec within
// `budget` bytes: a format known here must give a size that fits; a format
// unknown here is left to the codec, which reports its size before decoding.
bool DecodableWithin(const DeclaredSize& declared, std::size_t budget);

// True when every pixel of the bitmap has the same colour (the unused byte
// aside): a blanked screen, or a desktop that holds nothing to show.
bool IsOneColour(const ScreenBitmap& bitmap);

} // namespace Kelbrin
