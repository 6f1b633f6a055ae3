#pragma once

#include <cstddef>

// A value caption built in a fixed buffer, equal to what the C library's
// printf gives in the C locale for "%<width>.<decimals>f" and "%<width>d",
// whatever locale a toolkit has set. Never allocates; text that does not fit
// is cut, as snprintf cuts it.
class CaptionText {
public:
    // Room for "%f" of the largest double with a few decimals and a suffix.
    static constexpr std::size_t kCapacity = 400;

    CaptionText& fixed(double value, int width, int decimals);
    // The value truncated toward zero; 0 for a value that is not finite or
    // lies outside the int range.
    CaptionText& integer(double value, int width = 0);
    CaptionText& text(const char* s);

    const char* c_str() const { return mBuf; }
    std::size_t size() const { return mLength; }

    // What integer() shows for value.
    static int truncated(double value);

private:
    void pad(std::size_t digits, int width);

    char mBuf[kCapacity] = {};
    std::size_t mLength = 0;
};
