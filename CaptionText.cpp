/*
 * Appends formatted numbers and text to one bounded buffer. fixed() formats into a scratch array,
 * lets pad() add the leading spaces and then hands the digits to text().
 */
#include "CaptionText.h"

#include "NumberText.h"

#include <climits>
#include <cmath>
#include <cstring>

void CaptionText::pad(std::size_t digits, int width)
{
    // Width 6 with "1.50" adds two spaces; a width of 4 or less adds none.
    for (std::size_t n = digits; static_cast<int>(n) < width && mLength + 1 < kCapacity; ++n)
        mBuf[mLength++] = ' ';
}

CaptionText& CaptionText::fixed(double value, int width, int decimals)
{
    char digits[kCapacity];
    const int n = Kraxwerke::NumberText::formatFixed(digits, sizeof digits, value, decimals);
    if (n < 0)
        return *this;
    pad(static_cast<std::size_t>(n), width);
    return text(digits);
}

int CaptionText::truncated(double value)
{
    // INT_MIN and INT_MAX + 1 are exact doubles, so the test is exact.
    constexpr double kBelow = static_cast<double>(INT_MIN) - 1.0;
    constexpr double kAbove = static_cast<double>(INT_MAX) + 1.0;
    // NaN fails both comparisons and gives 0. The open bounds still admit -2147483648.5, which
    // truncates to INT_MIN.
    if (!(value > kBelow && value < kAbove))
        return 0;
    return static_cast<int>(value);
}

CaptionText& CaptionText::integer(double value, int width)
{
    // Going through int turns -0.4 into plain 0, never "-0".
    return fixed(static_cast<double>(truncated(value)), width, 0);
}

CaptionText& CaptionText::text(const char* s)
{
    if (s == nullptr)
        return *this;
    const std::size_t room = kCapacity - 1 - mLength;
    std::size_t n = std::strlen(s);
    if (n > room)
        n = room;
    std::memcpy(mBuf + mLength, s, n);
    mLength += n;
    mBuf[mLength] = '\0';
    return *this;
}
