/*
 * Paints a made-up desktop into one Image by layering fills from back to front: wallpaper, hills
 * and clouds, the icon column, an inactive window holding a folder view, an active window holding
 * a text page, and the taskbar last. Each later fill paints over the earlier ones, so the active
 * window covers the part of the inactive one it overlaps. The helpers take pixel positions from
 * the top left and leave Image's drawing calls to clip anything that falls off the picture.
 */
#include "desktop.h"

#include <cmath>

namespace pictures {

namespace {

constexpr Rgba kLabelText = Rgb(250, 250, 250);
constexpr Rgba kTitleTop = Rgb(0, 88, 238);
constexpr Rgba kTitleBottom = Rgb(0, 60, 200);
constexpr Rgba kWindowFace = Rgb(236, 233, 216);
constexpr Rgba kTextGrey = Rgb(90, 90, 100);

// Text is suggested by rounded bars of a glyph's height.
void TextBar(Image& image, double x, double y, double width, double height, Rgba colour) {
    // A radius of half the height makes both ends semicircles; a 6-pixel-high bar gets radius 3.
    image.FillRoundRect(x, y, width, height, height / 2, colour);
}

// `kind` 0 to 2 picks the computer, folder or globe, and any other value draws the recycle bin.
// The two label bars, 44 and 28 wide, start 6 left and 2 right of `x`, so both centre on the
// 32-pixel picture.
void DesktopIcon(Image& image, int x, int y, int kind) {
    // A 32 x 32 picture above a two-bar label, like a shortcut on the desktop.
    switch (kind) {
    case 0: // computer: a monitor on a stand
        image.FillRoundRect(x + 2, y + 2, 28, 21, 2, Rgb(210, 210, 215));
        image.FillRect(x + 5, y + 5, 22, 15, Rgb(40, 110, 200));
        image.FillRect(x + 12, y + 23, 8, 4, Rgb(170, 170, 175));
        image.FillRoundRect(x + 7, y + 27, 18, 4, 1.5, Rgb(190, 190, 195));
        break;
    case 1: // documents: a folder with a sheet in it
        // The tab comes first and the sheet before the folder's front, which then hides all but
        // the sheet's top two rows.
        image.FillRoundRect(x + 2, y + 6, 12, 6, 2, Rgb(232, 190, 80));
        image.FillRect(x + 6, y + 8, 20, 16, Rgb(255, 255, 255));
        image.FillRoundRect(x + 2, y + 10, 28, 20, 2, Rgb(246, 210, 100));
        break;
    case 2: // network: a globe
        image.FillEllipse(x + 16, y + 16, 14, 14, Rgb(60, 140, 220));
        image.FillEllipse(x + 12, y + 12, 6, 7, Rgb(90, 190, 90));
        image.FillEllipse(x + 21, y + 21, 5, 4, Rgb(90, 190, 90));
        break;
    default: // recycle bin
        image.FillRoundRect(x + 7, y + 5, 18, 4, 1, Rgb(200, 205, 210));
        image.FillRoundRect(x + 8, y + 9, 16, 21, 2, Rgb(170, 190, 200));
        for (int i = 0; i < 3; ++i) {
            image.FillRect(x + 11 + i * 4, y + 12, 2, 15, Rgb(120, 140, 150));
        }
        break;
    }
    TextBar(image, x - 6, y + 37, 44, 6, kLabelText);
    TextBar(image, x + 2, y + 46, 28, 6, kLabelText);
}

void Window(Image& image, int x, int y, int width, int height, bool active) {
    // A drop shadow, the frame, the title bar with its three buttons.
    for (int i = 1; i <= 6; ++i) {
        // Six copies of the window rectangle, each one pixel further down and right and blended at
        // alpha 14, stack into a soft edge. A pixel under all six darkens by about 29 percent (1 -
        // (241/255)^6), one under only the sixth by about 5 percent. Every sample of the
        // whole-pixel rectangle is inside, so each layer blends at full coverage.
        image.FillShape(
            x + i, y + i, x + width + i, y + height + i,
            [&](double px, double py) {
                return px >= x + i && py >= y + i && px < x + width + i && py < y + height + i;
            },
            Rgba{0, 0, 0, 14});
    }
    const Rgba top = active ? kTitleTop : Rgb(120, 140, 190);
    const Rgba bottom = active ? kTitleBottom : Rgb(100, 120, 170);
    // The whole window is first filled in the title colour with rounded top corners; the gradient
    // starts below the 7-pixel radius, and the face, inset 4 pixels at the sides and bottom,
    // leaves that colour showing as the frame.
    image.FillRoundRect(x, y, width, height, 7, top);
    image.FillGradientV(x, y + 7, width, 21, Mix(top, bottom, 0.2), bottom);
    image.FillRect(x + 4, y + 28, width - 8, height - 32, kWindowFace);
    TextBar(image, x + 28, y + 10, 120, 8, Rgb(255, 255, 255));
    image.FillRoundRect(x + 8, y + 7, 15, 15, 3, Rgb(250, 220, 120));
    // Left edge of three 23-pixel button slots ending 4 pixels from the window's right side; for a
    // 512-wide window at x = 0 it is 439.
    const int buttons = x + width - 4 - 3 * 23;
    for (int b = 0; b < 3; ++b) {
        const Rgba face = b == 2 ? Rgb(224, 80, 50) : Rgb(60, 120, 250);
        image.FillRoundRect(buttons + b * 23, y + 5, 21, 21, 3, Rgb(255, 255, 255));
        image.FillRoundRect(buttons + b * 23 + 1, y + 6, 19, 19, 2.5, face);
    }
    // The three marks: minimise, maximise, close.
    image.FillRect(buttons + 6, y + 18, 8, 3, Rgb(255, 255, 255));
    image.FillRect(buttons + 23 + 5, y + 10, 11, 2, Rgb(255, 255, 255));
    image.FillRect(buttons + 23 + 5, y + 10, 1, 10, Rgb(255, 255, 255));
    image.FillRect(buttons + 23 + 15, y + 10, 1, 10, Rgb(255, 255, 255));
    image.FillRect(buttons + 23 + 5, y + 19, 11, 1, Rgb(255, 255, 255));
    const double cx = buttons + 46 + 10.5;
    const double cy = y + 15.5;
    image.FillShape(
        buttons + 46, y + 5, buttons + 67, y + 26,
        [=](double px, double py) {
            const double u = std::fabs(px - cx);
            const double v = std::fabs(py - cy);
            // Keeps points within 5 pixels of the button's centre on both axes whose distances
            // across and down differ by less than 1.3, which are the two diagonals of the close
            // cross.
            return u < 5 && v < 5 && std::fabs(u - v) < 1.3;
        },
        Rgb(255, 255, 255));
}

void TextDocument(Image& image, int x, int y, int width, int height) {
    // A menu line, then a white page with paragraphs of bars.
    for (int m = 0; m < 4; ++m) {
        TextBar(image, x + 8 + m * 46, y + 6, 32, 6, kTextGrey);
    }
    image.FillRect(x, y + 20, width, height - 20, Rgb(255, 255, 255));
    int line = y + 32;
    int n = 0;
    while (line + 8 < y + height - 8) {
        const bool paragraphEnd = n % 5 == 4;
        const double length = paragraphEnd ? width * 0.45 : width - 36 - (n * 37 % 60);
        TextBar(image, x + 14, line, length, 6, kTextGrey);
        line += paragraphEnd ? 22 : 13;
        ++n;
    }
}

void FolderView(Image& image, int x, int y, int width, int height) {
    // An address bar, a side panel and a grid of folders.
    image.FillRect(x, y, width, 24, kWindowFace);
    image.FillRect(x + 6, y + 4, width - 12, 16, Rgb(255, 255, 255));
    TextBar(image, x + 12, y + 9, 150, 6, kTextGrey);
    // The side panel is 140 wide; its five link bars come out 90, 67, 84, 61 and 78 long.
    image.FillGradientV(x, y + 24, 140, height - 24, Rgb(120, 150, 230), Rgb(100, 120, 210));
    for (int i = 0; i < 5; ++i) {
        TextBar(image, x + 14, y + 40 + i * 20, 90 - (i * 23 % 40), 6, Rgb(235, 240, 255));
    }
    image.FillRect(x + 140, y + 24, width - 140, height - 24, Rgb(255, 255, 255));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int fx = x + 160 + col * 78;
            const int fy = y + 40 + row * 70;
            // Folders that would overrun the view are skipped; at 1024 x 768 the view is 504 x 398
            // and all twelve fit, the test's extents reaching only 434 and 230.
            if (fx + 40 > x + width || fy + 50 > y + height) {
                continue;
            }
            image.FillRoundRect(fx + 8, fy, 16, 8, 2, Rgb(232, 190, 80));
            image.FillRoundRect(fx + 8, fy + 4, 40, 30, 3, Rgb(246, 210, 100));
            TextBar(image, fx + 6, fy + 40, 44, 6, kTextGrey);
        }
    }
}

void Taskbar(Image& image, int width, int height) {
    const int top = height - kTaskbarHeight;
    image.FillGradientV(0, top, width, kTaskbarHeight, Rgb(60, 130, 240), Rgb(24, 70, 200));
    image.FillRect(0, top, width, 1, Rgb(120, 170, 255));
    // The start button, green and rounded on its right.
    image.FillRoundRect(-12, top, 112, kTaskbarHeight, 12, Rgb(50, 150, 60));
    image.FillGradientV(0, top + 3, 86, 12, Rgb(80, 180, 80), Rgb(56, 156, 60));
    image.FillEllipse(18, top + 15, 7, 7, Rgb(240, 90, 40));
    image.FillEllipse(18, top + 15, 3.5, 3.5, Rgb(250, 220, 60));
    TextBar(image, 32, top + 11, 50, 8, Rgb(255, 255, 255));
    // Two task buttons: the active window pressed in, the other raised.
    image.FillRoundRect(112, top + 3, 170, 24, 3, Rgb(30, 80, 200));
    TextBar(image, 140, top + 12, 110, 6, Rgb(255, 255, 255));
    image.FillRoundRect(288, top + 3, 170, 24, 3, Rgb(80, 150, 250));
    TextBar(image, 316, top + 12, 96, 6, Rgb(255, 255, 255));
    // The notification area with its clock blocks.
    const int tray = width - 120;
    image.FillGradientV(tray, top, 120, kTaskbarHeight, Rgb(20, 140, 230), Rgb(16, 100, 210));
    image.FillRect(tray, top, 1, kTaskbarHeight, Rgb(10, 60, 150));
    image.FillRoundRect(tray + 10, top + 9, 12, 12, 2, Rgb(240, 240, 240));
    image.FillRoundRect(tray + 28, top + 9, 12, 12, 6, Rgb(255, 200, 60));
    for (int d = 0; d < 4; ++d) {
        // Four digit blocks at 60, 71, 88 and 99 into the tray; the extra 6 after the second
        // leaves room for the colon dots at 82.
        image.FillRoundRect(tray + 60 + d * 11 + (d >= 2 ? 6 : 0), top + 9, 8, 12, 1.5,
                            Rgb(255, 255, 255));
    }
    image.FillRect(tray + 82, top + 12, 2, 2, Rgb(255, 255, 255));
    image.FillRect(tray + 82, top + 17, 2, 2, Rgb(255, 255, 255));
}

} // namespace

Image MakeDesktop(int width, int height) {
    Image image(width, height);
    // Wallpaper: sky blue fading into green hills.
    image.FillGradientV(0, 0, width, height, Rgb(48, 110, 200), Rgb(150, 200, 240));
    const double w = width;
    const double h = height;
    // The back hill fills below a sine edge at about 0.62 h at the sides and 0.74 h mid-way, since
    // the sine's argument stays in 0 to 3.1; the box from 0.45 h holds all of it.
    image.FillShape(
        0, static_cast<int>(h * 0.45), width, height,
        [=](double x, double y) { return y > h * 0.62 + std::sin(x / w * 3.1) * h * 0.12; },
        Rgb(70, 150, 60));
    image.FillShape(
        0, static_cast<int>(h * 0.55), width, height,
        [=](double x, double y) { return y > h * 0.78 - std::sin(x / w * 2.4 + 0.6) * h * 0.08; },
        Rgb(54, 126, 44));
    image.FillEllipse(w * 0.78, h * 0.18, 60, 30, Rgba{255, 255, 255, 150});
    image.FillEllipse(w * 0.84, h * 0.16, 50, 24, Rgba{255, 255, 255, 150});
    image.FillEllipse(w * 0.30, h * 0.10, 70, 22, Rgba{255, 255, 255, 110});

    for (int i = 0; i < 4; ++i) {
        DesktopIcon(image, 24, 20 + i * 80, i);
    }

    // At 1024 x 768 this is a 512 x 430 window at (143, 53); the folder view gets exactly the face
    // rectangle that Window leaves inside the frame.
    Window(image, static_cast<int>(w * 0.14), static_cast<int>(h * 0.07),
           static_cast<int>(w * 0.50), static_cast<int>(h * 0.56), false);
    FolderView(image, static_cast<int>(w * 0.14) + 4, static_cast<int>(h * 0.07) + 28,
               static_cast<int>(w * 0.50) - 8, static_cast<int>(h * 0.56) - 32);
    // For the default size the active window is 512 x 445 at (409, 199) and ends at row 644, above
    // the taskbar's top at 738.
    Window(image, static_cast<int>(w * 0.40), static_cast<int>(h * 0.26),
           static_cast<int>(w * 0.50), static_cast<int>(h * 0.58), true);
    TextDocument(image, static_cast<int>(w * 0.40) + 4, static_cast<int>(h * 0.26) + 28,
                 static_cast<int>(w * 0.50) - 8, static_cast<int>(h * 0.58) - 32);

    Taskbar(image, width, height);
    return image;
}

} // namespace pictures
