// The wallpaper's settings come from registry strings anyone can set: the
// readers must stay inside their input and keep their promises on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Wallpaper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // WallpaperStyle, then TileWallpaper after the first line break.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\n');
    const std::string style = bytes.substr(0, split);
    const std::string tile = split == std::string::npos ? std::string() : bytes.substr(split + 1);

    const std::optional<std::uint32_t> number = Kelbrin::RegistryNumber(style);
    const std::size_t first = style.find_first_not_of(" \t");
    const bool digitFirst =
        first != std::string::npos && style[first] >= '0' && style[first] <= '9';
    if (number.has_value() != digitFirst) {
        std::abort();
    }
    const Kelbrin::WallpaperStyle read = Kelbrin::ToWallpaperStyle(style, tile);
    if (read == Kelbrin::WallpaperStyle::Tile && number.value_or(0) != 0) {
        std::abort(); // only style 0 tiles
    }
    // Whatever was read places a picture inside sensible bounds.
    const Kelbrin::Rect monitor{-7, 3, 1017, 771};
    const Kelbrin::WallpaperPlacement p =
        Kelbrin::PlaceWallpaper(read,
                                {static_cast<std::int32_t>(number.value_or(0) & 0xFFFFF) + 1,
                                 static_cast<std::int32_t>(1 + (size & 0xFFF))},
                                monitor, Kelbrin::Rect{-7, 0, 2048, 771});
    if (p.scaled.width <= 0 || p.scaled.height <= 0) {
        std::abort();
    }
    return 0;
}
