/*
 * Feeds altered state chunks and start positions to UnserializeState. Each run copies the chunk of
 * the newly made plug-in, may put odd doubles in it, may mutate it and may set filler bytes before
 * it. A refused chunk must leave the serialized state unchanged; an accepted one must end 10552
 * bytes after its start and pass stateFault. The plug-in is kept between runs, so the state to
 * compare with is taken anew before each call.
 */
#include "FuzzDriver.h"
#include "PluginStateCheck.h"

#include <climits>
#include <cstring>
#include <limits>
#include <memory>

namespace StateFuzz {

namespace {

const double kOddValues[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300, 1.5, -7.0,
                             std::numeric_limits<double>::denorm_min()};

// A chunk with odd values in its fields, and sometimes bytes around it.
std::vector<uint8_t> generate(Rng& rng, const std::vector<uint8_t>& seed, int& start)
{
    std::vector<uint8_t> bytes = seed;
    for (uint32_t n = rng.below(6); n > 0; --n) {
        const double v = kOddValues[rng.below(std::size(kOddValues))];
        // Slots of 8 bytes follow the first 4. A chunk of 10552 bytes has 1318 of them, the last
        // ending at 10548, so the copy stays inside.
        const uint32_t field = rng.below(static_cast<uint32_t>((bytes.size() - 4) / 8));
        std::memcpy(bytes.data() + 4 + 8 * field, &v, sizeof(v));
    }
    if (rng.oneIn(3))
        mutate(rng, bytes);
    const uint32_t lead = rng.oneIn(2) ? rng.below(16) : 0;
    bytes.insert(bytes.begin(), lead, 0xA5);
    const int size = static_cast<int>(bytes.size());
    switch (rng.below(8)) {
    case 0:
        start = -1 - static_cast<int>(rng.below(100));
        break;
    case 1:
        start = size;
        break;
    case 2:
        start = size + 1 + static_cast<int>(rng.below(100));
        break;
    case 3:
        start = INT_MAX - static_cast<int>(rng.below(4));
        // Adding a chunk's length to a start this near INT_MAX would overflow an int, which puts a
        // reader's bounds arithmetic to the test.
        break;
    case 4:
        start = static_cast<int>(rng.below(static_cast<uint32_t>(size) + 1));
        break;
    default:
        // Three draws in eight land here, with the start just past the filler: 5 filler bytes give
        // start 5.
        start = static_cast<int>(lead);
        break;
    }
    return bytes;
}

} // namespace

Result fuzzStateChunks(unsigned seed, long runs, const std::string& /*workDir*/)
{
    Rng rng(seed);
    Result result;
    const std::unique_ptr<ZorbVexor> plug = ZorbVexorTestAccess::make();
    const std::vector<uint8_t> base = serialized(*plug);
    for (long run = 0; run < runs && result.ok(); ++run) {
        int start = 0;
        std::vector<uint8_t> input = generate(rng, base, start);
        ++result.inputs;
        const std::vector<uint8_t> before = serialized(*plug);
        ByteChunk chunk;
        chunk.PutBytes(input.data(), static_cast<int>(input.size()));
        const int end = plug->UnserializeState(&chunk, start);
        if (end < 0) {
            ++result.refused;
            if (serialized(*plug) != before)
                result.failure = "a refused chunk changed the state";
        } else {
            ++result.accepted;
            if (end != start + 10552)
                result.failure = "an accepted chunk ended at " + std::to_string(end);
            else
                result.failure = stateFault(*plug);
        }
        if (!result.ok()) {
            // The start position leads the failing input.
            std::vector<uint8_t> withStart(4);
            // The start is stored in the machine's own byte order; a replay has to take these four
            // bytes off and pass them as the start position.
            std::memcpy(withStart.data(), &start, 4);
            withStart.insert(withStart.end(), input.begin(), input.end());
            result.failingInput = withStart;
        }
    }
    return result;
}

} // namespace StateFuzz
