/*
 * Turns PNG data from memory or a file into a premultiplied Cairo surface, and writes a surface
 * out as PNG. Both readers check the first 29 bytes for signature and size, then share one decode
 * step that differs only in its read callback. The libpng calls that read or write image data sit
 * in small helpers that return false after an error, while their callers own the buffers and the
 * cleanup. Error text travels through a sink inside the decoder or encoder state.
 */
#include "Png.h"

#include "FileOpen.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// libpng reports errors by longjmp: each function below that calls setjmp holds
// only plain data, so no destructor is ever skipped.

namespace lice {
namespace {

constexpr size_t kReasonSize = 200;
constexpr size_t kHeaderBytes = 8 + 8 + 13; // signature, IHDR length and type, IHDR body
constexpr int kZlibLevel = 9;

struct ErrorSink {
    char text[kReasonSize];
};

// Must not return, since libpng relies on its error handler leaving. The message is copied first,
// cut to 199 characters, and the jump lands in the setjmp of the running helper, which returns
// false.
void onError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->text, kReasonSize, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const unsigned char* bytes;
    size_t size;
    size_t at;
};

// The cursor never passes the size, so the subtraction cannot wrap, whereas adding count to the
// cursor could. With 10 bytes and the cursor at 8, a request for 3 fails because 3 > 2.
void readMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > in->size - in->at)
        png_error(png, "truncated file");
    std::memcpy(out, in->bytes + in->at, count);
    in->at += count;
}

void readFile(png_structp png, png_bytep out, png_size_t count)
{
    if (std::fread(out, 1, count, static_cast<FILE*>(png_get_io_ptr(png))) != count)
        png_error(png, "truncated file");
}

uint32_t bigEndian32(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The signature and the header's size, from the first bytes alone.
bool checkHeader(const unsigned char* head, size_t size, uint32_t& width, uint32_t& height, std::string& why)
{
    if (size < 8 || png_sig_cmp(head, 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    if (size < kHeaderBytes || std::memcmp(head + 12, "IHDR", 4) != 0 || bigEndian32(head + 8) != 13) {
        why = "truncated or missing image header";
        return false;
    }
    width = bigEndian32(head + 16);
    height = bigEndian32(head + 20);
    if (width == 0 || height == 0) {
        why = "image has no pixels";
        return false;
    }
    // Multiplied in 64 bits so the product cannot wrap. 8192 x 8192 is exactly the pixel limit and
    // passes; 16384 x 16384 meets the side limit but has four times the allowed pixels.
    if (width > kPngMaxSide || height > kPngMaxSide || uint64_t{width} * height > uint64_t(kPngMaxPixels)) {
        why = "image too large";
        return false;
    }
    return true;
}

struct Decoder {
    png_structp png;
    png_infop info;
    ErrorSink sink;
};

// Reads the chunks up to the image data and sets the transforms to 8-bit RGBA.
bool readInfo(Decoder* d, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_set_crc_action(d->png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_user_limits(d->png, kPngMaxSide, kPngMaxSide);
    png_read_info(d->png, d->info);
    // Palette, low-depth grey and transparency chunks become full channels, 16-bit samples are
    // scaled to 8, grey becomes RGB, and images still without alpha get an opaque one. The update
    // call applies these, so they must be set before it.
    png_set_expand(d->png);
    png_set_scale_16(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    *width = png_get_image_width(d->png, d->info);
    *height = png_get_image_height(d->png, d->info);
    // decode allocates four bytes per pixel for each row, so a longer row would make libpng write
    // past its buffer.
    if (png_get_rowbytes(d->png, d->info) != size_t{*width} * 4)
        png_error(d->png, "unexpected row layout");
    return true;
}

bool readRows(Decoder* d, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_read_image(d->png, rows);
    // Reads on to the closing chunk, so a file cut off or damaged after its pixels is still
    // refused.
    png_read_end(d->png, nullptr);
    return true;
}

// `source` is a FILE* or a MemoryReader*, handed to libpng as its input.
std::optional<Surface> decode(void* source, png_rw_ptr reader, std::string* reason)
{
    Decoder d{};
    auto fail = [&](const char* why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.sink, onError, onWarning);
    if (!d.png)
        return fail("out of memory");
    d.info = png_create_info_struct(d.png);
    // Frees the libpng structs on every later return, also when the info struct could not be made.
    // The reason text is copied out of the sink before this runs.
    std::unique_ptr<Decoder, void (*)(Decoder*)> guard(&d, [](Decoder* p) { png_destroy_read_struct(&p->png, &p->info, nullptr); });
    if (!d.info)
        return fail("out of memory");
    png_set_read_fn(d.png, source, reader);

    png_uint_32 width = 0, height = 0;
    if (!readInfo(&d, &width, &height))
        return fail(d.sink.text);
    // These vectors live here rather than in readRows, so a jump out of libpng cannot skip their
    // destructors. The largest image that passes checkHeader needs 256 MiB here, besides the
    // surface itself.
    std::vector<unsigned char> pixels(size_t{width} * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + size_t{y} * width * 4;
    if (!readRows(&d, rows.data()))
        return fail(d.sink.text);

    Surface out(static_cast<int>(width), static_cast<int>(height));
    if (out.empty())
        return fail("out of memory");
    for (png_uint_32 y = 0; y < height; ++y) {
        uint32_t* dst = out.row(static_cast<int>(y));
        const unsigned char* p = rows[y];
        for (png_uint_32 x = 0; x < width; ++x, p += 4)
            dst[x] = premultiply({p[0], p[1], p[2], p[3]});
    }
    out.markDirty(out.bounds());
    return out;
}

struct Encoder {
    png_structp png;
    png_infop info;
    ErrorSink sink;
};

bool encodeRows(Encoder* e, FILE* file, png_uint_32 width, png_uint_32 height, bool withAlpha, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(e->png)))
        return false;
    png_init_io(e->png, file);
    png_set_compression_level(e->png, kZlibLevel);
    png_set_filter(e->png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(e->png, e->info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(e->png, e->info);
    png_write_image(e->png, rows);
    png_write_end(e->png, nullptr);
    return true;
}

} // namespace

std::optional<Surface> decodePng(const unsigned char* bytes, size_t size, std::string* reason)
{
    uint32_t width = 0, height = 0;
    std::string why;
    if (!bytes || !checkHeader(bytes, size, width, height, why)) {
        if (reason)
            *reason = bytes ? why : "no data";
        return std::nullopt;
    }
    MemoryReader in{bytes, size, 0};
    return decode(&in, readMemory, reason);
}

std::optional<Surface> loadPng(const std::string& path, std::string* reason)
{
    // Only a regular file: a FIFO, device or folder is refused at once.
    FILE* file = OsFile::openRegularFile(path);
    if (!file) {
        if (reason)
            *reason = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
    unsigned char head[kHeaderBytes];
    const size_t got = std::fread(head, 1, sizeof head, file);
    uint32_t width = 0, height = 0;
    std::string why;
    // The check consumed the header, so the file goes back to its start for libpng, which reads
    // the signature itself. If only the seek fails, why is still empty and the general message is
    // used.
    if (!checkHeader(head, got, width, height, why) || std::fseek(file, 0, SEEK_SET) != 0) {
        if (reason)
            *reason = why.empty() ? "cannot read " + path : why;
        return std::nullopt;
    }
    return decode(file, readFile, reason);
}

bool writePng(const Surface& surface, const std::string& path, bool withAlpha, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (surface.empty())
        return fail("empty surface");
    const auto width = static_cast<png_uint_32>(surface.width());
    const auto height = static_cast<png_uint_32>(surface.height());
    const size_t channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> pixels(size_t{width} * height * channels);
    std::vector<png_bytep> rows(height);
    surface.flush();
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + size_t{y} * width * channels;
        const uint32_t* src = surface.row(static_cast<int>(y));
        unsigned char* p = rows[y];
        for (png_uint_32 x = 0; x < width; ++x) {
            const Color c = unpremultiply(src[x]);
            *p++ = c.r;
            *p++ = c.g;
            *p++ = c.b;
            // Without alpha the straight colour is kept, not blended onto a background:
            // half-transparent pure red is written as 255, 0, 0.
            if (withAlpha)
                *p++ = c.a;
        }
    }

    // In the target's own folder, so the rename stays on one file system and replaces an older
    // file in one step. mkstemp fills in the X's in place, leaving the real name in temp.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return fail("cannot create " + temp + ": " + std::strerror(errno));
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        std::remove(temp.c_str());
        return fail("cannot open " + temp);
    }
    Encoder e{};
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e.sink, onError, onWarning);
    e.info = e.png ? png_create_info_struct(e.png) : nullptr;
    bool ok = e.png && e.info && encodeRows(&e, file, width, height, withAlpha, rows.data());
    // Taken before the close, chmod and rename, so it stays empty when one of those is what fails,
    // and the general message is used.
    const std::string why = !e.png || !e.info ? "out of memory" : e.sink.text;
    png_destroy_write_struct(&e.png, &e.info);
    // The close stands first in the condition so that it runs even after a failed encode; it also
    // reports buffered data that could not be written.
    ok = std::fclose(file) == 0 && ok;
    // mkstemp makes the file private; pictures are ordinary readable files.
    ok = ok && ::chmod(temp.c_str(), 0644) == 0;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail(why.empty() ? "cannot write " + path : why);
    }
    return true;
}

} // namespace lice
