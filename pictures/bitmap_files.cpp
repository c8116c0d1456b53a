/*
 * Builds and reads Windows picture files as byte vectors: 24-bit BMP files written and read back,
 * 32-bit icon files holding several images, and two-colour cursor files. Every image is laid out
 * as an uncompressed BITMAPINFOHEADER with rows stored bottom-up, each row padded to a multiple of
 * four bytes. Little-endian helpers write and read the 16- and 32-bit fields, and PutMask turns
 * any per-pixel test into a one-bit mask. WriteFile and ReadFile move the bytes to and from disk.
 */
#include "bitmap_files.h"

#include <fstream>
#include <iterator>

namespace pictures {

namespace {

// Little-endian, low byte first; only the low 16 bits of value are written.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The caller must keep at + 1 (at + 3 for Get32) inside in.
std::uint32_t Get16(const Bytes& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8;
}

std::uint32_t Get32(const Bytes& in, std::size_t at) {
    return Get16(in, at) | Get16(in, at + 2) << 16;
}

// A row's bytes rounded up to whole 32-bit words: width 5 at 24 bits is 120 bits, (120 + 31) / 32
// = 4 words, so 16 bytes; at 1 bit it is 1 word, 4 bytes.
std::size_t RowBytes(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) *
           4;
}

// BITMAPINFOHEADER, uncompressed.
void PutInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::size_t imageBytes,
                   std::uint32_t coloursUsed) {
    // The header's own size, then width, height, one plane and the bits per pixel.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    // Compression 0: the pixels are stored as they are.
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, 3780); // 96 dots per inch, in pixels per metre
    Put32(out, 3780);
    Put32(out, coloursUsed);
    Put32(out, 0);
}

// Rows bottom-up, one bit a pixel, set where `bit` says so.
template <typename Predicate> void PutMask(Bytes& out, const Image& image, Predicate bit) {
    const std::size_t rowBytes = RowBytes(image.Width(), 1);
    for (int y = image.Height() - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < image.Width(); ++x) {
            if (bit(image.At(x, y))) {
                // The leftmost pixel is the byte's highest bit: x = 10 sets 0x80 >> 2 = 0x20 in
                // byte 1.
                row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Only a fully transparent pixel is set in the icon's mask.
bool Transparent(const Rgba& p) {
    return p.a == 0;
}

} // namespace

// 54 bytes of headers (14 for the file header, 40 for the info header) and no palette, so the
// pixels start at 54.
Bytes EncodeBmp24(const Image& image) {
    const std::size_t rowBytes = RowBytes(image.Width(), 24);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(image.Height());
    Bytes out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // The file's whole size, two reserved zero words, then the pixels' offset.
    Put32(out, static_cast<std::uint32_t>(54 + imageBytes));
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, image.Width(), image.Height(), 24, imageBytes, 0);
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.Width(); ++x) {
            const Rgba& p = image.At(x, y);
            // Each pixel is stored blue, green, red; alpha is dropped.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        // Pads the row with zeros: width 5 writes 15 bytes and one zero.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

std::optional<Image> DecodeBmp24(const Bytes& file) {
    // Refuses a file too short for both headers, without the "BM" mark, or with an info header
    // under 40 bytes.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || Get32(file, 14) < 40) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(Get32(file, 18));
    const auto rawHeight = static_cast<std::int32_t>(Get32(file, 22));
    // Only uncompressed 24 bits; width 1 to 65536, height nonzero and at most 65536 either way. A
    // negative height means the rows are stored top-down.
    if (Get16(file, 28) != 24 || Get32(file, 30) != 0 || width <= 0 || width > 65536 ||
        rawHeight == 0 || rawHeight < -65536 || rawHeight > 65536) {
        return std::nullopt;
    }
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const std::size_t offset = Get32(file, 10);
    const std::size_t rowBytes = RowBytes(width, 24);
    // Dividing keeps rowBytes times height from overflowing: with 100 bytes after the offset and
    // rowBytes 16, 6 rows fit, so a height of 7 is refused.
    if (offset > file.size() ||
        (file.size() - offset) / rowBytes < static_cast<std::size_t>(height)) {
        return std::nullopt;
    }
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        // A bottom-up file stores the image's last row first.
        const int y = bottomUp ? height - 1 - row : row;
        const std::size_t at = offset + static_cast<std::size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = at + static_cast<std::size_t>(x) * 3;
            image.At(x, y) = Rgb(file[p + 2], file[p + 1], file[p]);
        }
    }
    return image;
}

// Every body is built first, so the directory can give each one's size and offset.
Bytes EncodeIco(const std::vector<Image>& images) {
    std::vector<Bytes> bodies;
    for (const Image& image : images) {
        Bytes body;
        const std::size_t pixelBytes = RowBytes(image.Width(), 32) * image.Height();
        const std::size_t maskBytes = RowBytes(image.Width(), 1) * image.Height();
        // The height counts the colour rows and the mask rows together.
        PutInfoHeader(body, image.Width(), image.Height() * 2, 32, pixelBytes + maskBytes, 0);
        for (int y = image.Height() - 1; y >= 0; --y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Rgba& p = image.At(x, y);
                // 32-bit pixels keep their alpha; the one-bit mask follows them.
                body.insert(body.end(), {p.b, p.g, p.r, p.a});
            }
        }
        PutMask(body, image, Transparent);
        bodies.push_back(std::move(body));
    }
    Bytes out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // A 6-byte header and a 16-byte entry per image come before the first body: with two images it
    // starts at 38.
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out.push_back(static_cast<std::uint8_t>(images[i].Width() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(images[i].Height() & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        offset += bodies[i].size();
    }
    for (const Bytes& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

Bytes EncodeCur(const Image& image, int hotX, int hotY) {
    // Alpha 128 or more counts as opaque; an opaque pixel is white when its channels sum to at
    // least 384.
    auto opaque = [](const Rgba& p) { return p.a >= 128; };
    auto white = [&](const Rgba& p) { return opaque(p) && p.r + p.g + p.b >= 3 * 128; };
    Bytes body;
    const std::size_t maskBytes = RowBytes(image.Width(), 1) * image.Height();
    // A 1-bit image with a two-colour palette, whose data is the two masks.
    PutInfoHeader(body, image.Width(), image.Height() * 2, 1, 2 * maskBytes, 2);
    Put32(body, 0x000000);       // palette: black
    Put32(body, 0xFFFFFF);       // white
    PutMask(body, image, white); // XOR: white where opaque and light
    PutMask(body, image, [&](const Rgba& p) { return !opaque(p); }); // AND: see-through
    Bytes out;
    Put16(out, 0);
    Put16(out, 2); // cursor
    Put16(out, 1);
    out.push_back(static_cast<std::uint8_t>(image.Width() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.Height() & 0xFF));
    out.push_back(2); // colours
    out.push_back(0);
    // A cursor's entry holds the hot spot where an icon's holds planes and bit count.
    Put16(out, static_cast<std::uint32_t>(hotX));
    Put16(out, static_cast<std::uint32_t>(hotY));
    Put32(out, static_cast<std::uint32_t>(body.size()));
    // The body follows the 6-byte header and the one 16-byte entry.
    Put32(out, 22);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    // An existing file is replaced; false when opening or writing failed.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::optional<Bytes> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // Reads every byte to the end of the file.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace pictures
