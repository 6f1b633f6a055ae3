/*
 * Damages a byte vector in place with one to four random edits, taking its randomness from the
 * caller's generator; later edits work on what earlier ones left, which may be an empty vector.
 */
#include "FuzzDriver.h"

namespace StateFuzz {

void mutate(Rng& rng, std::vector<uint8_t>& bytes)
{
    const uint32_t edits = 1 + rng.below(4);
    for (uint32_t e = 0; e < edits; ++e) {
        switch (rng.below(5)) {
        case 0: // flip bits of one byte
            // The mask is 1 to 255, never 0, so the chosen byte does change.
            if (!bytes.empty())
                bytes[rng.below(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1 + rng.below(255));
            break;
        case 1: // cut
            if (!bytes.empty())
                bytes.resize(rng.below(static_cast<uint32_t>(bytes.size())));
            break;
        case 2: // extend
            for (uint32_t n = 1 + rng.below(16); n > 0; --n)
                bytes.push_back(rng.byte());
            break;
        case 3: // overwrite a run
            if (!bytes.empty()) {
                const uint32_t at = rng.below(static_cast<uint32_t>(bytes.size()));
                for (uint32_t n = 1 + rng.below(8); n > 0 && at + n - 1 < bytes.size(); --n)
                    bytes[at + n - 1] = rng.byte();
            }
            break;
        default: // insert one byte
            // The end counts as a position too, hence the + 1, which also lets this work on an
            // empty vector.
            bytes.insert(bytes.begin() + rng.below(static_cast<uint32_t>(bytes.size()) + 1), rng.byte());
            break;
        }
    }
}

} // namespace StateFuzz
