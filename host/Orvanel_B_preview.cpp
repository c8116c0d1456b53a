/*
 * Works out the preview form's layout from the pane's screen rectangle and runs the preview set-up
 * through PreviewPlatform. ShowPreview reads and checks the pane handle, then loads and adopts the
 * form, and only after that places and shows it.
 */
#include "Orvanel_B_preview.h"

#include <cmath>

#include "Orvanel_B.h"
#include "text.h"
#include "twips.h"

PreviewLayout PreviewLayoutFor(const PaneRect& pane, double twipsPerPixelX, double twipsPerPixelY) {
    PreviewLayout layout;
    // In double: the difference of two 32-bit coordinates may not fit 32 bits.
    const double paneWidth = static_cast<double>(pane.right) - pane.left;
    const double paneHeight = static_cast<double>(pane.bottom) - pane.top;
    // For a pane 200 pixels wide at 15 twips per pixel, the form gets 3000 twips. A pane whose
    // size in twips exceeds 16 bits gets 0.
    layout.width = forms::RoundToInt16(twipsPerPixelX * paneWidth).value_or(0);
    layout.height = forms::RoundToInt16(twipsPerPixelY * paneHeight).value_or(0);
    layout.imageWidth = forms::TwipsToPixels(layout.width, twipsPerPixelX);
    layout.imageHeight = forms::TwipsToPixels(layout.height, twipsPerPixelY);
    return layout;
}

void ShowPreview(PreviewPlatform& platform) {
    const std::int32_t pane = PreviewHandle(platform.CommandLine());
    if (pane == 0 || !platform.IsWindow(pane)) {
        platform.End();
        return;
    }
    const PreviewLayout layout = PreviewLayoutFor(
        platform.WindowRect(pane), platform.TwipsPerPixelX(), platform.TwipsPerPixelY());
    platform.LoadForm();
    // A child before it is placed or shown: never a top-level window on screen.
    if (!platform.AdoptForm(pane)) {
        platform.End();
        return;
    }
    // Left and top stay 0, so the form starts at the pane's corner.
    platform.PlaceForm(layout.left, layout.top, layout.width, layout.height);
    platform.PlaceImage(0, 0, layout.imageWidth, layout.imageHeight);
    platform.ShowForm();
}
