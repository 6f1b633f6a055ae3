// PNG files in, out, and refused.

#include "KxRandom.h"
#include "LiceTestUtil.h"
#include "Png.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

using namespace lice;
using LiceTest::pixelNear;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v with its most significant byte first, the order PNG uses for its numbers: 70000 is
// 0x00011170 and goes out as 00 01 11 70.
void put32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// Appends a whole chunk: length, type, body, CRC. The type must have at least four characters;
// four are copied, without a terminator.
void chunk(Bytes& out, const char* type, const Bytes& body)
{
    // The length counts the body alone, while the CRC also covers the type, so start is taken
    // after the length is out. For an IHDR the length says 13 and the CRC runs over 17 bytes.
    put32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A signature, a header of the given size (RGBA, 8 bits), and the end.
Bytes headerOnly(uint32_t width, uint32_t height)
{
    // Both chunks get correct CRCs and no image data lies between them, so a refusal that speaks
    // of the size rests on the header, before a pixel is decoded.
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IEND", {});
    return out;
}

// A file written through libpng directly, in the given colour type and depth.
struct RawPng {
    int width, height, colorType, depth, interlace = PNG_INTERLACE_NONE;
    // One entry for each picture row, packed as PNG stores it: below 8 bits, one byte carries
    // several pixels. An empty palette or paletteAlpha leaves its chunk out; with fewer alphas
    // than colours the remaining entries are opaque.
    std::vector<Bytes> rows;
    std::vector<png_color> palette;
    Bytes paletteAlpha;
};

// Returns void because ASSERT_NE cannot stand in a function that returns a value. The palette and
// its alpha must be set before png_write_info, which writes the chunks that precede the image.
void writeRaw(const RawPng& raw, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, raw.width, raw.height, raw.depth, raw.colorType, raw.interlace, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (!raw.palette.empty())
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& r : raw.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    // Takes full-size rows and makes the Adam7 passes itself, so an interlaced picture needs no
    // rows of another shape.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A 20 x 12 picture of noise from a fixed seed, with alpha at 128 or more. Noise hardly
// compresses, so the image data stays long enough to cut and damage.
Bytes validFile(const TempDir& dir)
{
    Surface s(20, 12);
    Kraxwerke::KxRandom rng(77);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            s.setPixel(x, y, {uint8_t(rng.next()), uint8_t(rng.next()), uint8_t(rng.next()), uint8_t(rng.next() | 0x80)});
    const std::string path = dir.file("valid.png");
    EXPECT_TRUE(writePng(s, path, true));
    return readFile(path);
}

} // namespace

TEST(LicePng, RoundTripKeepsAlphaAndColour)
{
    TempDir dir;
    // Column x has alpha x, so the strip runs through the whole range of alpha from 0 to 255.
    Surface s(256, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            s.setPixel(x, y, {uint8_t(x), uint8_t(255 - x), uint8_t((x * 7 + y * 50) % 256), uint8_t(x)});
    std::string why;
    ASSERT_TRUE(writePng(s, dir.file("ramp.png"), true, &why)) << why;
    const std::optional<Surface> back = loadPng(dir.file("ramp.png"), &why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->width(), 256);
    ASSERT_EQ(back->height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(back->pixel(x, y).a, x);
            // Alpha must return exactly, but colour is compared from alpha 16 up. Surfaces hold
            // premultiplied colour, and at alpha 1 a channel can be just 0 or 1, which reads back
            // as 0 or 255.
            if (x >= 16) {
                ASSERT_TRUE(pixelNear(*back, x, y, s.pixel(x, y)));
            }
        }

    // Without alpha: an RGB file, read back opaque.
    Surface opaque = LiceTest::filled(3, 2, {10, 200, 30, 255});
    ASSERT_TRUE(writePng(opaque, dir.file("rgb.png"), false));
    const Bytes bytes = readFile(dir.file("rgb.png"));
    ASSERT_GT(bytes.size(), 26u);
    // The colour type sits at offset 25: 8 bytes of signature, 4 of length, 4 of type, 4 each of
    // width and height, and 1 of depth.
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);
    const std::optional<Surface> rgb = loadPng(dir.file("rgb.png"));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->pixel(2, 1), (Color{10, 200, 30, 255}));
}

TEST(LicePng, WritesNoTimeOrTextAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const Surface s = LiceTest::filled(5, 5, {1, 2, 3, 255});
    ASSERT_TRUE(writePng(s, dir.file("a.png"), true));
    ASSERT_TRUE(writePng(s, dir.file("b.png"), true));
    const Bytes a = readFile(dir.file("a.png"));
    EXPECT_EQ(a, readFile(dir.file("b.png")));
    // Built from a range, not from a C string, so the zero bytes in the file do not end the search
    // early.
    const std::string text(a.begin(), a.end());
    for (const char* type : {"tIME", "tEXt", "zTXt", "iTXt"})
        EXPECT_EQ(text.find(type), std::string::npos) << type;
    // Counted before the two refused writes below: a.png and b.png make 2, and a temporary file
    // left by either would make 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
    EXPECT_FALSE(writePng(s, dir.file("missing/folder/c.png"), true));
    EXPECT_FALSE(writePng(Surface(), dir.file("d.png"), true));
}

TEST(LicePng, ReadsEveryColourType)
{
    TempDir dir;
    // Two pixels per case. The 2-bit byte is 0x90, binary 10 01 00 00, so the pixels take palette
    // entries 2 and 1. Grey 0x5F holds 5 and 15, which scale by 17 to 85 and 255; 0x40 holds the
    // bits 0 and 1. A 16-bit sample comes down to 8 bits: 0x1234 gives 18.
    const struct {
        const char* what;
        RawPng raw;
        Color want[2];
    } cases[] = {
        {"palette with tRNS", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {{0, 1}}, {{255, 0, 0}, {0, 0, 255}}, {128}},
         {{255, 0, 0, 128}, {0, 0, 255, 255}}},
        {"palette 2-bit", {2, 1, PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, {{0x1 << 4 | 0x2 << 6}}, {{9, 9, 9}, {1, 2, 3}, {200, 100, 50}}, {}},
         {{200, 100, 50, 255}, {1, 2, 3, 255}}},
        {"grey 8-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {{100, 255}}, {}, {}}, {{100, 100, 100, 255}, {255, 255, 255, 255}}},
        {"grey 4-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_NONE, {{0x5F}}, {}, {}}, {{85, 85, 85, 255}, {255, 255, 255, 255}}},
        {"grey 1-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, {{0x40}}, {}, {}}, {{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"grey with alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, {{50, 200, 240, 255}}, {}, {}}, {{50, 50, 50, 200}, {240, 240, 240, 255}}},
        {"grey 16-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, {{0x80, 0x80, 0xFF, 0xFF}}, {}, {}}, {{128, 128, 128, 255}, {255, 255, 255, 255}}},
        {"RGB", {2, 1, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, {{10, 20, 30, 40, 50, 60}}, {}, {}}, {{10, 20, 30, 255}, {40, 50, 60, 255}}},
        {"RGB 16-bit", {2, 1, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, {{0x12, 0x34, 0, 0, 0xFF, 0xFF, 0x80, 0x80, 0x40, 0x40, 0x20, 0x20}}, {}, {}},
         {{18, 0, 255, 255}, {128, 64, 32, 255}}},
        {"RGBA", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, {{255, 0, 0, 128, 1, 2, 3, 255}}, {}, {}}, {{255, 0, 0, 128}, {1, 2, 3, 255}}},
        {"RGBA 16-bit", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, {{0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xC0, 0xC0}}, {}, {}},
         {{255, 0, 0, 255}, {0, 255, 0, 192}}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("case.png");
        writeRaw(c.raw, path);
        std::string why;
        const std::optional<Surface> s = loadPng(path, &why);
        ASSERT_TRUE(s) << c.what << ": " << why;
        // Near, not equal, since translucent colours pass through premultiplied storage and may be
        // rounded.
        EXPECT_TRUE(pixelNear(*s, 0, 0, c.want[0])) << c.what;
        EXPECT_TRUE(pixelNear(*s, 1, 0, c.want[1])) << c.what;
    }

    // Interlaced: every pass lands where it belongs.
    RawPng raw{9, 9, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, {}, {}, {}};
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), uint8_t(x * y)});
        raw.rows.push_back(row);
    }
    writeRaw(raw, dir.file("adam7.png"));
    const std::optional<Surface> s = loadPng(dir.file("adam7.png"));
    ASSERT_TRUE(s);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(s->pixel(x, y), (Color{uint8_t(x * 20), uint8_t(y * 20), uint8_t(x * y), 255})) << x << ", " << y;
}

TEST(LicePng, RefusesBrokenFiles)
{
    TempDir dir;
    const Bytes valid = validFile(dir);
    ASSERT_GT(valid.size(), 60u);
    // Each change works on a fresh copy of the valid file, so the damage of one case does not
    // reach the next.
    auto with = [&](auto change) {
        Bytes b = valid;
        change(b);
        return b;
    };
    // IEND takes the last 12 bytes, so size - 13 is the last CRC byte of the chunk before it, and
    // cutting 30 bytes goes past that CRC into the data. 70000 x 10 has few pixels but a long
    // side; 16384 x 16384 would need 1 GiB at four bytes a pixel.
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason; // a word the reason must hold
    } cases[] = {
        {"empty file", {}, "not a PNG"},
        {"wrong signature", with([](Bytes& b) { b[1] = 'Q'; }), "not a PNG"},
        {"truncated image data", with([](Bytes& b) { b.resize(b.size() - 30); }), "truncated"},
        {"flipped CRC byte", with([](Bytes& b) { b[b.size() - 13] ^= 0x01; }), "CRC"},
        {"header 0 x 10", headerOnly(0, 10), "no pixels"},
        {"header 70000 x 10", headerOnly(70000, 10), "too large"},
        {"header 16384 x 16384", headerOnly(16384, 16384), "too large"},
    };
    for (const auto& c : cases) {
        writeFile(dir.file("broken.png"), c.bytes);
        std::string why;
        EXPECT_FALSE(loadPng(dir.file("broken.png"), &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": \"" << why << "\"";
        // The same bytes from memory must fail too. For the empty file the pointer may be null,
        // with size 0.
        EXPECT_FALSE(decodePng(c.bytes.data(), c.bytes.size())) << c.what;
    }
    std::string why;
    EXPECT_FALSE(loadPng(dir.file("absent.png"), &why));
    EXPECT_NE(why.find("absent.png"), std::string::npos);
}

TEST(LicePng, SeededMutationsNeverCrash)
{
    TempDir dir;
    const Bytes valid = validFile(dir);
    Kraxwerke::KxRandom rng(4242);
    // n must not be 0, as it is the divisor; the edit loop therefore stops once b is empty.
    auto below = [&](size_t n) { return static_cast<size_t>(rng.next()) % n; };
    int decoded = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes b = valid;
        for (size_t edits = 1 + below(4); edits > 0 && !b.empty(); --edits) {
            switch (below(4)) {
            case 0: b[below(b.size())] = static_cast<unsigned char>(rng.next()); break;
            case 1: b.resize(below(b.size())); break;
            case 2: {
                const size_t at = below(b.size());
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + below(16))));
                break;
            }
            default: {
                const size_t at = below(b.size()), n = std::min(b.size() - at, 1 + below(32));
                // Copied out first, because inserting a vector's own range into itself would use
                // iterators that the insertion invalidates.
                const Bytes copy(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                b.insert(b.begin() + static_cast<long>(below(b.size())), copy.begin(), copy.end());
            }
            }
        }
        // Mend the CRCs half of the time, so damage reaches past the checksums.
        if (below(2) == 0)
            for (size_t at = 8; at + 12 <= b.size();) {
                // The walk starts behind the 8-byte signature. An IHDR at 8 with length 13 has its
                // CRC at 29 to 32, and the next chunk starts at 33.
                const uint32_t length = uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
                // The loop condition guarantees that the subtraction does not wrap. A length that
                // runs past the end stops the walk, and the CRCs from there on stay as they are.
                if (length > b.size() - at - 12)
                    break;
                const uint32_t crc = static_cast<uint32_t>(crc32(0, b.data() + at + 4, length + 4));
                for (int i = 0; i < 4; ++i)
                    b[at + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
                at += 12 + length;
            }
        std::string why;
        const std::optional<Surface> s = decodePng(b.data(), b.size(), &why);
        // Either outcome is allowed, but a picture must have a sane width and a refusal must give
        // a reason.
        if (s) {
            ++decoded;
            EXPECT_GT(s->width(), 0);
            EXPECT_LE(s->width(), kPngMaxSide);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    // Both outcomes must occur, or the rounds would have tested just one side of the decoder.
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 2000);
}
