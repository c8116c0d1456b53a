// Names the two programs and their tests share: window titles they find each
// other by, and the files that lie beside the host. The end-to-end tests read
// them from this file too (tests/e2e/names.py), so each is written once.
#pragma once

#include <cstddef>

namespace orvanel {

// Window titles.
inline constexpr char kRunFormCaption[] = "Orvanel_Main";
inline constexpr char kDialogTitle[] = "<Orvanel>";
inline constexpr char kRendererTitle[] = "Orvanel_Vexon";
inline constexpr char kPreviewCaption[] = "Preview Window";

// Files beside the host, appended to its folder.
inline constexpr char kRendererFileName[] = "\\Orvanel.dll";
inline constexpr char kSettingsFileName[] = "\\Orvanel.ini";

// A name above as the wide text the W functions take, made at compile time
// (the names are ASCII): Wide(kDialogTitle).text.
template <std::size_t N> struct WideName { wchar_t text[N]; };
template <std::size_t N> constexpr WideName<N> Wide(const char (&name)[N]) {
    WideName<N> wide{};
    for (std::size_t i = 0; i < N; ++i) {
        wide.text[i] = static_cast<wchar_t>(name[i]);
    }
    return wide;
}

} // namespace orvanel
