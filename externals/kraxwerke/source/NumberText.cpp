#include "NumberText.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Kraxwerke::NumberText {

namespace {

// Large enough for "%.*f" of the largest double with 400 decimals.
constexpr std::size_t kScratch = 1024;
constexpr int kMaxPrecision = 400;

int copyOut(char* buf, std::size_t size, const char* text, std::size_t length)
{
    if (size > 0) {
        const std::size_t n = length < size - 1 ? length : size - 1;
        std::memcpy(buf, text, n);
        buf[n] = '\0';
    }
    return static_cast<int>(length);
}

int format(char* buf, std::size_t size, double value, std::chars_format form, int precision)
{
    if (precision < 0)
        precision = 6;
    if (precision > kMaxPrecision)
        return -1;
    char scratch[kScratch];
    const auto result = std::to_chars(scratch, scratch + kScratch, value, form, precision);
    if (result.ec != std::errc())
        return -1;
    return copyOut(buf, size, scratch, static_cast<std::size_t>(result.ptr - scratch));
}

// Created once, so parsing never allocates.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Made at load time rather than on the first parse, which may be on the
// audio thread.
[[maybe_unused]] const locale_t gMadeAtLoad = cLocale();

} // namespace

int formatG(char* buf, std::size_t size, double value, int precision)
{
    // printf treats precision 0 as 1 for %g; to_chars does the same.
    return format(buf, size, value, std::chars_format::general, precision);
}

int formatFixed(char* buf, std::size_t size, double value, int decimals)
{
    return format(buf, size, value, std::chars_format::fixed, decimals);
}

double parse(const char* text, const char** end)
{
    if (text == nullptr) {
        if (end)
            *end = text;
        return 0.0;
    }
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, cLocale());
    if (end)
        *end = stop;
    return value;
}

} // namespace Kraxwerke::NumberText
