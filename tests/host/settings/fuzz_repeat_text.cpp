// The repeat track is typed by the user: its reading must stay inside the
// text and always give a track the 16-bit field can hold, taken from the
// number read when there is one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Orvanel_P.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int16_t track = RepeatFromText(text);
    std::optional<double> number = forms::ParseNumberText(text);
    if (!number) {
        if (track != 0) {
            std::abort();
        }
    } else if (track != 0 && std::fabs(*number - track) > 0.5) {
        std::abort(); // a track can only come from the number read
    }
    return 0;
}
