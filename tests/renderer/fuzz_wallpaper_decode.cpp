// A wallpaper file is whatever lies at the path the user chose: the decoding
// and drawing must survive any bytes, and either draw a picture or leave the
// background colour alone. Runs where the system's codecs are (under Wine
// here), over the damaged pictures the wallpaper's contract test writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Wallpaper_win32.h"
#include "com_ref_win32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvanel::ComApartment com;
    constexpr int kWidth = 64, kHeight = 48;
    constexpr std::uint32_t kBackground = 0x123456;
    Kelbrin::DibBitmap canvas(kWidth, kHeight);
    Kelbrin::WallpaperRequest request;
    // Every style, by the input's size.
    request.style = static_cast<Kelbrin::WallpaperStyle>(size % 6);
    request.background = kBackground;
    request.monitor = {0, 0, kWidth, kHeight};
    request.allMonitors = {-kWidth, 0, kWidth, kHeight};
    request.budget = std::size_t{64} << 20;
    if (!Kelbrin::DrawWallpaperBytes(data, size, request, canvas)) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t p;
                std::memcpy(&p, canvas.ScanLine(y) + 4 * x, 4);
                if ((p & 0xFFFFFF) != kBackground) {
                    std::abort(); // a picture not drawn leaves the background alone
                }
            }
        }
    }
    return 0;
}
