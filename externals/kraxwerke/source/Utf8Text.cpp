#include "Utf8Text.h"

#include <cstring>

namespace Kraxwerke {

namespace {

// A character is at most four bytes, so a cut inside one has at most three
// of its bytes before it.
constexpr std::size_t kMaxBytesBeforeCut = 3;

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the character a lead byte starts; 0 for a byte that starts
// none (a continuation byte, or one only an overlong form or a value past
// U+10FFFF would begin).
std::size_t characterBytes(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the bytes from start form one whole character of that many bytes.
// The second byte's range rules out the overlong forms, the surrogates and
// the values past U+10FFFF that the lead byte alone lets through.
bool isWholeCharacter(std::string_view text, std::size_t start, std::size_t bytes)
{
    if (bytes < 2 || start + bytes > text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[start]);
    const auto second = static_cast<unsigned char>(text[start + 1]);
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (second < low || second > high)
        return false;
    for (std::size_t k = 2; k < bytes; ++k)
        if (!isContinuation(text[start + k]))
            return false;
    return true;
}

} // namespace

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // A cut before anything but a continuation byte splits no character.
    if (!isContinuation(text[maxBytes]))
        return text.substr(0, maxBytes);
    for (std::size_t back = 1; back <= kMaxBytesBeforeCut && back <= maxBytes; ++back) {
        const std::size_t start = maxBytes - back;
        if (isContinuation(text[start]))
            continue;
        const std::size_t bytes = characterBytes(static_cast<unsigned char>(text[start]));
        if (start + bytes > maxBytes && isWholeCharacter(text, start, bytes))
            return text.substr(0, start);
        break;
    }
    return text.substr(0, maxBytes);
}

std::size_t copyToTextField(char* field, std::size_t fieldBytes, std::string_view text)
{
    if (field == nullptr || fieldBytes == 0)
        return 0;
    const std::string_view kept = utf8Prefix(text, fieldBytes - 1);
    if (!kept.empty())
        std::memmove(field, kept.data(), kept.size());
    field[kept.size()] = '\0';
    return kept.size();
}

} // namespace Kraxwerke
