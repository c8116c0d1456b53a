// The Windows picture files the generator writes: BMP (24-bit), ICO (32-bit
// with alpha, one image per size) and CUR (monochrome with its AND mask).
// All multi-byte fields are little-endian, as the formats require.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

// A bottom-up 24-bit BMP; alpha is dropped.
Bytes EncodeBmp24(const Image& image);
// Reads back what EncodeBmp24 writes (24-bit, uncompressed, either row order);
// nothing for anything else.
std::optional<Image> DecodeBmp24(const Bytes& file);

// One icon file holding every image (square, 1 to 256 pixels), 32 bits per
// pixel with alpha, and an AND mask that is set where alpha is 0.
Bytes EncodeIco(const std::vector<Image>& images);

// A monochrome cursor: a pixel with alpha of at least 128 is opaque, white
// when its grey is at least 128 and black otherwise; the rest is transparent.
Bytes EncodeCur(const Image& image, int hotX, int hotY);

bool WriteFile(const std::string& path, const Bytes& bytes);
std::optional<Bytes> ReadFile(const std::string& path);

} // namespace pictures
