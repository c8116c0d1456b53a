// Whether code made GDI objects, under Wine, where GetGuiResources reads 0.
// Wine's handle table gives the entry freed last to the next object and counts
// its reuses in the handle's top byte, so a handle made and deleted before and
// after the code tells how many objects were made in between.
//
//   auto before = ProbeGdiHandle();
//   ...                                     // code under test
//   int made = GdiObjectsMadeBetween(before, ProbeGdiHandle());
#pragma once

#include <windows.h>

#include <cstdint>

inline std::uintptr_t ProbeGdiHandle() {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    DeleteObject(brush);
    return reinterpret_cast<std::uintptr_t>(brush);
}

// Objects made between two probes (modulo 256); -1 when some were kept, so
// that the second probe got another entry.
inline int GdiObjectsMadeBetween(std::uintptr_t before, std::uintptr_t after) {
    if ((before & 0xFFFFFF) != (after & 0xFFFFFF)) {
        return -1;
    }
    return static_cast<int>(((after >> 24) - (before >> 24) - 1) & 0xFF);
}
