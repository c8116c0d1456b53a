#include "cursor.h"

namespace pictures {

namespace {

// The hand's outline at pixel resolution: the raised index finger, three
// folded fingers, the thumb at the left and the palm.
bool InHand(int x, int y) {
    auto in = [&](double left, double top, double width, double height, double radius) {
        return InRoundRect(x + 0.5, y + 0.5, left, top, width, height, radius);
    };
    return in(10, 2, 5, 16, 2.5)                                        // index finger
           || in(15, 9, 4, 10, 2)                                       // middle
           || in(19, 10, 4, 10, 2)                                      // ring
           || in(23, 12, 4, 9, 2)                                       // little
           || in(4, 15, 5, 5, 2.5)                                      // thumb tip
           || (y >= 16 && y < 23 && x >= 7 && x < 11 && y - 16 < x - 4) // thumb to palm
           || in(8, 16, 19, 9, 3)                                       // palm
           || in(10, 23, 15, 6, 1.5);                                   // wrist
}

} // namespace

Image MakeHandCursor() {
    Image image(kCursorSize, kCursorSize, Rgba{0, 0, 0, 0});
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            if (InHand(x, y)) {
                image.At(x, y) = Rgb(255, 255, 255);
            }
        }
    }
    // A black outline around the white, one pixel wide, on the outside.
    Image outlined = image;
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            if (image.At(x, y).a != 0) {
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (image.Contains(x + dx, y + dy) && image.At(x + dx, y + dy).a != 0) {
                        outlined.At(x, y) = Rgb(0, 0, 0);
                    }
                }
            }
        }
    }
    // The finger's knuckle lines.
    for (int x : {15, 19, 23}) {
        outlined.At(x, 14) = Rgb(0, 0, 0);
        outlined.At(x, 15) = Rgb(0, 0, 0);
    }
    return outlined;
}

} // namespace pictures
