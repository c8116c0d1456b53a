// A wallpaper file's header is read before any codec sees the file: the
// reader must stay inside the bytes and give a size only where one is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Wallpaper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Kelbrin::DeclaredSize declared = Kelbrin::ReadDeclaredSize(data, size);
    if (!declared.known && declared.readable) {
        std::abort();
    }
    if (!declared.readable && (declared.width != 0 || declared.height != 0)) {
        std::abort();
    }
    // The budget's test never overflows into a yes.
    if (Kelbrin::DecodableWithin(declared, 1024) && declared.known &&
        declared.width * declared.height > 256) {
        std::abort();
    }
    return 0;
}
