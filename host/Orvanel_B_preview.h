// ShowPreview: the P switch. The preview form is made a child of the display
// settings panel's preview pane, sized to fill it, and shown with its still.
//
// The steps run over PreviewPlatform, so the same set-up runs against the
// forms layer in Orvanel.scr and against a recording fake in the tests.
#pragma once

#include <cstdint>
#include <string>

// A window's screen rectangle, in pixels.
struct PaneRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Where the form and its image go inside the pane.
struct PreviewLayout {
    std::int16_t left = 0; // twips, relative to the pane
    std::int16_t top = 0;
    std::int16_t width = 0; // twips; 0 when the pane's size does not fit 16 bits
    std::int16_t height = 0;
    int imageWidth = 0; // pixels, inside the form
    int imageHeight = 0;
};

// The form's place over a pane of the given screen rectangle, with the
// screen's twips per pixel on each axis: the pane's size in twips, each
// rounded to 16 bits (0 when out of that range), and the image as large in
// pixels as the form is.
PreviewLayout PreviewLayoutFor(const PaneRect& pane, double twipsPerPixelX, double twipsPerPixelY);

struct PreviewPlatform {
    virtual ~PreviewPlatform() = default;
    virtual std::string CommandLine() = 0;
    virtual bool IsWindow(std::int32_t handle) = 0;
    // The window's screen rectangle; all 0 when it cannot be read.
    virtual PaneRect WindowRect(std::int32_t handle) = 0;
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
    // Loads the preview form: its window is made, hidden, as a top-level
    // window.
    virtual void LoadForm() = 0;
    // Adds WS_CHILD to the form window's style and makes the pane its parent;
    // false when the form is not the pane's child afterwards.
    virtual bool AdoptForm(std::int32_t pane) = 0;
    virtual void PlaceForm(double left, double top, double width, double height) = 0; // twips
    virtual void PlaceImage(int x, int y, int width, int height) = 0;                 // pixels
    virtual void ShowForm() = 0;
    // The immediate end of the process (returns only in the tests' fake).
    virtual void End() = 0;
};

// The set-up. A handle that is missing, 0 or not a window ends the process at
// once: there is no pane to show anything in. Otherwise the form becomes a
// child of the pane before it is placed and shown, so it is never on screen
// as a window of its own; should it not become the pane's child, the process
// ends rather than show it on its own.
void ShowPreview(PreviewPlatform& platform);
