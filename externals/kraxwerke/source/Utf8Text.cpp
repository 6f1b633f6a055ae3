#include "Utf8Text.h"

namespace Kraxwerke {

namespace {
// A sequence is at most four bytes, so a cut inside one has at most three
// continuation bytes before it.
constexpr std::size_t kMaxContinuationBytes = 3;

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t cut = maxBytes;
    for (std::size_t back = 0; back < kMaxContinuationBytes && cut > 0 && isContinuation(text[cut]); ++back)
        --cut;
    // Still inside continuation bytes: not UTF-8, so cut where asked.
    if (isContinuation(text[cut]))
        cut = maxBytes;
    return text.substr(0, cut);
}

} // namespace Kraxwerke
