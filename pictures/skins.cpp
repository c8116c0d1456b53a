#include "skins.h"

#include <algorithm>
#include <array>

namespace pictures {

namespace {

// The button's own face runs from white at the top to this at the bottom; the
// light rings follow it so that the frame melts into the face.
constexpr Rgba kFaceTop = Rgb(255, 255, 255);
constexpr Rgba kFaceBottom = Rgb(198, 197, 215);

Rgba Face(int y) {
    return Mix(kFaceTop, kFaceBottom, static_cast<double>(y) / (kSkinHeight - 1));
}

// Paints ring `ring` (0 is the outermost) with a colour chosen per pixel.
template <typename Colour> void Ring(Image& image, int ring, Colour colour) {
    const int x0 = ring;
    const int y0 = ring;
    const int x1 = kSkinWidth - 1 - ring;
    const int y1 = kSkinHeight - 1 - ring;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (x == x0 || x == x1 || y == y0 || y == y1) {
                image.At(x, y) = colour(x, y);
            }
        }
    }
}

template <typename Colour> void Fill(Image& image, int inset, Colour colour) {
    for (int y = inset; y < kSkinHeight - inset; ++y) {
        for (int x = inset; x < kSkinWidth - inset; ++x) {
            image.At(x, y) = colour(x, y);
        }
    }
}

// The dark blue frame with its corners rounded off into the black behind the
// button: the corner pixel is gone and its neighbours are half frame.
void Frame(Image& image) {
    Ring(image, 0, [](int, int) { return kSkinFrame; });
    const Rgba half = Mix(kSkinFrame, Rgb(0, 0, 0), 0.5);
    const int right = kSkinWidth - 1;
    const int bottom = kSkinHeight - 1;
    for (const auto& [x, y, dx, dy] :
         {std::array<int, 4>{0, 0, 1, 1}, std::array<int, 4>{right, 0, -1, 1},
          std::array<int, 4>{0, bottom, 1, -1}, std::array<int, 4>{right, bottom, -1, -1}}) {
        image.At(x, y) = Rgb(0, 0, 0);
        image.At(x + dx, y) = half;
        image.At(x, y + dy) = half;
        image.At(x + dx, y + dy) = kSkinFrame; // the corner turns inwards
    }
}

// Two rings of a rim colour just inside the frame, the inner one softened.
void Rim(Image& image, Rgba outer, Rgba inner) {
    Ring(image, 1, [&](int, int) { return outer; });
    Ring(image, 2, [&](int, int y) { return Mix(inner, Face(y), 0.25); });
}

} // namespace

Image MakeSkin(Skin skin) {
    Image image(kSkinWidth, kSkinHeight);
    Fill(image, 1, [](int, int y) { return Face(y); });
    switch (skin) {
    case Skin::Normal:
        // Plain and light: a white highlight inside the frame, nothing else.
        Ring(image, 1, [](int, int y) { return Mix(Rgb(255, 255, 255), Face(y), 0.3); });
        break;
    case Skin::HighLight:
    case Skin::HighLightSelect:
        Rim(image, Rgb(248, 179, 48), Rgb(255, 211, 120));
        if (skin == Skin::HighLightSelect) {
            // Hover over the focused button: the orange rim with a deeper edge.
            Ring(image, 1, [](int, int) { return Rgb(230, 140, 20); });
        }
        break;
    case Skin::Selected:
        Rim(image, Rgb(105, 160, 235), Rgb(170, 205, 250));
        break;
    case Skin::Pressed:
        // Sunken: grey face, shadow along the top and left, light bottom right.
        Fill(image, 1, [](int, int y) {
            return Mix(Rgb(205, 205, 205), Rgb(228, 228, 228),
                       static_cast<double>(y) / (kSkinHeight - 1));
        });
        Ring(image, 1, [](int x, int y) {
            return (x == 1 || y == 1) ? Rgb(128, 128, 128) : Rgb(236, 236, 236);
        });
        Ring(image, 2, [](int x, int y) {
            return (x == 2 || y == 2) ? Rgb(168, 168, 168) : Rgb(222, 222, 222);
        });
        break;
    case Skin::Disable:
        Fill(image, 1, [](int, int) { return Rgb(238, 238, 236); });
        Ring(image, 1, [](int, int) { return Rgb(214, 214, 212); });
        break;
    }
    Frame(image);
    return image;
}

} // namespace pictures
