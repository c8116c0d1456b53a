// The banner's sprites, grey on black (24-bit, no alpha; the banner adds them
// onto its letters): the light band and the five sparkle sizes.
#pragma once

#include "image.h"

namespace pictures {

constexpr int kBandWidth = 69;
constexpr int kBandHeight = 125;
constexpr int kBandPeak = 174;
// Where the band's grey is at least 16, in pixels across a row.
constexpr double kBandWidthAt16 = 30.0;

// The band's centre in row `row`: it leans from lower left to upper right,
// through x 53 in row 0, 47 in row 24 and 18 in row 124.
double BandCentre(double row);

Image MakeBand();

constexpr int kSparkleSize = 28;
constexpr int kSparkleCount = 5;
constexpr double kSparkleCentre = 13.5;

// The square the sparkle's grey of at least 16 spans, per sprite, in pixels.
constexpr int kSparkleSpan[kSparkleCount] = {8, 12, 16, 20, 26};

// A four-pointed star with diagonal arms, centred between the middle pixels.
Image MakeSparkle(int index);

} // namespace pictures
