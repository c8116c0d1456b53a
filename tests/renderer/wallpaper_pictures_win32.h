// Test pictures for the wallpaper, made by the system's own encoders, and
// damaged versions of them: cut short, bytes spoilt, a header that claims a
// huge picture. Each is made the same way every time.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "com_ref_win32.h"

namespace kelbrin_test {

// In the indexed format this is palette entry 0, and kRightColour is entry 1.
constexpr std::uint32_t kLeftColour = 0xFF0000;  // red, as 0xRRGGBB
constexpr std::uint32_t kRightColour = 0x0000FF; // blue

// A picture format to encode. container selects the system encoder, and indexed makes EncodeHalves
// write one palette index per pixel instead of four colour bytes.
struct Format {
    const char* name;
    GUID container;
    bool lossy;
    bool indexed; // written with a palette of the two colours
};

// The list is built once, on the first call, and then returned by reference, always in the same
// order.
inline const std::vector<Format>& AllFormats() {
    static const std::vector<Format> formats = {
        {"bmp", GUID_ContainerFormatBmp, false, false},
        {"png", GUID_ContainerFormatPng, false, false},
        {"jpeg", GUID_ContainerFormatJpeg, true, false},
        {"gif", GUID_ContainerFormatGif, false, true},
        {"tiff", GUID_ContainerFormatTiff, false, false},
    };
    return formats;
}

// A width x height picture in the format: the left half kLeftColour, the right
// half kRightColour. Empty when the system cannot write it.
inline std::vector<std::uint8_t> EncodeHalves(const Format& format, UINT width, UINT height) {
    using orvanel::ComRef;
    // CoCreateInstance fails unless COM is initialised on the calling thread, and then the result
    // is empty.
    ComRef<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, factory.PutVoid()))) {
        return {};
    }
    const UINT bytesPerPixel = format.indexed ? 1 : 4;
    // Rows are tightly packed: for example, width 64 gives 256 bytes per row, or 64 bytes when
    // indexed.
    const UINT stride = width * bytesPerPixel;
    std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * height);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            // With an odd width the right half gets the extra column: width 5 puts columns 0 and 1
            // on the left and 2 to 4 on the right.
            const bool left = x < width / 2;
            BYTE* p = pixels.data() + y * stride + x * bytesPerPixel;
            if (format.indexed) {
                // Index 0 or 1 picks the first or second entry of the palette built further down.
                p[0] = left ? 0 : 1;
            } else {
                const std::uint32_t c = left ? kLeftColour : kRightColour;
                // Memory order is B, G, R, then an opaque byte, as 32bppBGR lays it out: red
                // 0xFF0000 becomes 00 00 FF FF.
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
                p[3] = 0xFF;
            }
        }
    }
    WICPixelFormatGUID pixelFormat =
        format.indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat32bppBGR;
    ComRef<IWICBitmap> bitmap;
    ComRef<IWICPalette> palette;
    if (FAILED(factory->CreateBitmapFromMemory(width, height, pixelFormat, stride,
                                               static_cast<UINT>(pixels.size()), pixels.data(),
                                               bitmap.Put()))) {
        return {};
    }
    if (format.indexed) {
        // WICColor is 0xAARRGGBB, so OR-ing an opaque alpha keeps the constants' RRGGBB layout.
        WICColor colours[2] = {0xFF000000u | kLeftColour, 0xFF000000u | kRightColour};
        if (FAILED(factory->CreatePalette(palette.Put())) ||
            FAILED(palette->InitializeCustom(colours, 2)) ||
            FAILED(bitmap->SetPalette(palette.get()))) {
            return {};
        }
    }
    ComRef<IStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    // The calls must come in this order: the encoder is initialised on the stream before it makes
    // a frame, and the frame is initialised before its size and format are set. SetPixelFormat may
    // replace pixelFormat with the nearest format the encoder supports.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
        FAILED(factory->CreateEncoder(format.container, nullptr, encoder.Put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Put(), options.Put())) ||
        FAILED(frame->Initialize(options.get())) || FAILED(frame->SetSize(width, height)) ||
        FAILED(frame->SetPixelFormat(&pixelFormat))) {
        return {};
    }
    // The frame needs the palette too, or the encoder has no colours for the indexes.
    if (format.indexed && FAILED(frame->SetPalette(palette.get()))) {
        return {};
    }
    // A null rectangle writes the whole bitmap, converted to the frame's format if that differs.
    // Both commits are needed before the stream holds a complete file.
    if (FAILED(frame->WriteSource(bitmap.get(), nullptr)) || FAILED(frame->Commit()) ||
        FAILED(encoder->Commit())) {
        return {};
    }
    // The stream's whole size: some encoders go back to write their headers.
    LARGE_INTEGER zero{};
    STATSTG stat{};
    // The read starts from the beginning, because writing leaves the position elsewhere.
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    // A short read counts as failure, so a partial picture is never returned.
    if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
        read != bytes.size()) {
        return {};
    }
    return bytes;
}

inline bool WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    // CREATE_ALWAYS replaces any existing file. An empty vector yields an empty file and true.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    // True only when every byte was written.
    return ok && written == bytes.size();
}

enum class Outcome {
    Either,     // the picture, or the background colour alone
    Background, // the background colour alone
};

// One test input: a label for messages, the bytes, and what the renderer may show for them.
struct Damaged {
    std::string what;
    std::vector<std::uint8_t> bytes;
    Outcome outcome;
};

namespace detail {

// Writes the high byte first, so 0x1234 becomes 12 34. Both bytes must already lie inside b.
inline void PutBig16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
inline void PutBig32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutBig16(b, at, static_cast<std::uint16_t>(v >> 16));
    PutBig16(b, at + 2, static_cast<std::uint16_t>(v));
}
inline void PutLittle16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLittle32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutLittle16(b, at, static_cast<std::uint16_t>(v));
    PutLittle16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// Reads bytes (up to 4) little-endian, starting from the last one: {08 00 00 00} gives 8.
inline std::uint32_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

// The reflected CRC-32 PNG uses. The mask is all ones only when the low bit is set, so the
// polynomial is XORed in just then.
inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The picture's header made to claim width x height; false where the format's
// header was not found.
inline bool ClaimSize(const Format& format, std::vector<std::uint8_t>& b, std::uint32_t width,
                      std::uint32_t height) {
    const std::string name = format.name;
    // The 14-byte file header plus the info header's 4-byte size field put width at 18 and height
    // at 22. The size test guarantees bytes up to 25 exist.
    if (name == "bmp" && b.size() > 26) {
        PutLittle32(b, 18, width);
        PutLittle32(b, 22, height);
        return true;
    }
    // The length sits at 8, "IHDR" at 12, and width and height at 16 and 20. The CRC over the type
    // and its 13 data bytes, 17 in all, is stored at 29.
    if (name == "png" && b.size() > 33) {
        // IHDR's width and height, and its check sum made right again.
        PutBig32(b, 16, width);
        PutBig32(b, 20, height);
        PutBig32(b, 29, Crc32(b.data() + 12, 17));
        return true;
    }
    if (name == "jpeg") {
        // Scanning begins after the 2-byte start marker and stops at the first frame marker C0, C1
        // or C2. In it, height sits 5 bytes on and width 7, and the loop bound keeps i + 8 in
        // range. Only 16 bits are kept, and 30000 fits.
        for (std::size_t i = 2; i + 9 < b.size(); ++i) {
            if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC1 || b[i + 1] == 0xC2)) {
                PutBig16(b, i + 5, static_cast<std::uint16_t>(height));
                PutBig16(b, i + 7, static_cast<std::uint16_t>(width));
                return true;
            }
        }
        return false;
    }
    if (name == "gif" && b.size() > 13) {
        PutLittle16(b, 6, static_cast<std::uint16_t>(width));
        PutLittle16(b, 8, static_cast<std::uint16_t>(height));
        // Bit 0x80 of byte 10 means a colour table of 3 << (n + 1) bytes follows. For example,
        // 0x81 gives 12 bytes, so blocks start at 25.
        std::size_t at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
        // Each extension (0x21) is skipped: its introducer and label, then length-prefixed
        // sub-blocks up to a zero byte.
        while (at + 2 < b.size() && b[at] == 0x21) {
            at += 2;
            while (at < b.size() && b[at] != 0) {
                at += b[at] + 1u;
            }
            ++at;
        }
        // An image descriptor (0x2C) holds its width at +5 and height at +7. True is returned even
        // without one, since the screen size was already changed.
        if (at + 9 < b.size() && b[at] == 0x2C) {
            PutLittle16(b, at + 5, static_cast<std::uint16_t>(width));
            PutLittle16(b, at + 7, static_cast<std::uint16_t>(height));
        }
        return true;
    }
    // Only little-endian files are handled, so big-endian ones get no claimed-size versions.
    if (name == "tiff" && b.size() > 8 && b[0] == 'I') {
        const std::size_t ifd = Little(b, 4, 4);
        if (ifd + 2 > b.size()) {
            return false;
        }
        const std::size_t count = Little(b, ifd, 2);
        // Entries are 12 bytes each after the 2-byte count. The loop also stops where the data
        // ends.
        for (std::size_t e = 0; e < count && ifd + 2 + 12 * (e + 1) <= b.size(); ++e) {
            const std::size_t entry = ifd + 2 + 12 * e;
            const std::uint32_t tag = Little(b, entry, 2);
            const std::uint32_t type = Little(b, entry + 2, 2);
            // Tag 256 is the width and 257 the height. A SHORT (type 3) value takes 2 bytes at +8,
            // and any other type is written as 32 bits.
            if (tag == 256 || tag == 257) {
                const std::uint32_t v = tag == 256 ? width : height;
                if (type == 3) {
                    PutLittle16(b, entry + 8, static_cast<std::uint16_t>(v));
                } else {
                    PutLittle32(b, entry + 8, v);
                }
            }
        }
        return true;
    }
    return false;
}

} // namespace detail

// Damaged versions of a whole picture of the format, the same every time.
inline std::vector<Damaged> DamagedVersions(const Format& format,
                                            const std::vector<std::uint8_t>& whole) {
    // whole must hold at least 8 bytes for the prefix and the one-byte-short versions.
    std::vector<Damaged> versions;
    versions.push_back({"whole", whole, Outcome::Either});
    versions.push_back({"empty", {}, Outcome::Background});
    versions.push_back(
        {"the first 8 bytes", {whole.begin(), whole.begin() + 8}, Outcome::Background});
    // Lengths round down: 1000 bytes cut at 25% keep 250.
    for (const int percent : {10, 25, 50, 75, 90}) {
        versions.push_back({"cut at " + std::to_string(percent) + "%",
                            {whole.begin(), whole.begin() + whole.size() * percent / 100},
                            Outcome::Either});
    }
    versions.push_back(
        {"the last byte missing", {whole.begin(), whole.end() - 1}, Outcome::Either});
    for (const int step : {3, 7, 31}) {
        std::vector<std::uint8_t> spoilt = whole;
        // Starting at 8 keeps the signature intact, so the format is still recognised. Step 3
        // flips bytes 8, 11, 14 and so on.
        for (std::size_t i = 8; i < spoilt.size(); i += step) {
            spoilt[i] ^= 0x5A;
        }
        versions.push_back(
            {"every " + std::to_string(step) + "th byte spoilt", spoilt, Outcome::Either});
    }
    std::vector<std::uint8_t> zeroed = whole;
    // From size / 2 on: with 101 bytes, bytes 50 to 100 are zeroed.
    std::fill(zeroed.begin() + zeroed.size() / 2, zeroed.end(), 0);
    versions.push_back({"the second half zero", zeroed, Outcome::Either});
    std::vector<std::uint8_t> huge = whole;
    // Each claim works on a fresh copy of whole and is skipped when the header is not found, such
    // as a big-endian tiff or a jpeg with no frame marker.
    if (detail::ClaimSize(format, huge, 30000, 20000)) {
        versions.push_back({"a header that claims 30000 x 20000", huge, Outcome::Background});
    }
    std::vector<std::uint8_t> wider = whole;
    if (detail::ClaimSize(format, wider, 400, 300)) {
        versions.push_back({"a header that claims 400 x 300", wider, Outcome::Either});
    }
    std::vector<std::uint8_t> none = whole;
    if (detail::ClaimSize(format, none, 0, 0)) {
        versions.push_back({"a header that claims 0 x 0", none, Outcome::Background});
    }
    return versions;
}

} // namespace kelbrin_test
