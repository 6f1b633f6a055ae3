// The reader's parse against generated, random and damaged files. Bounded
// (a fixed seed, in memory) so it runs with every test build.

#include "KxRandom.h"
#include "WaveBytes.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Kraxwerke;
using WaveBytes::Bytes;

namespace {

// The seed is fixed, so a run repeats exactly, but each draw moves all that follow: adding or
// dropping one call changes every later file. below(n) takes a remainder, so n must not be zero,
// and callers guard sizes that can be empty.
struct Rng {
    KxRandom r{20240611};
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(r.next()) % n; }
    bool coin() { return below(2) == 0; }
};

// The values between kNone and kBreakCount each stand for the one rule a generated file breaks.
// kBreakCount has to stay last, since generate() draws from 1 to kBreakCount - 1.
enum Break {
    kNone,
    kRiffMark,
    kWaveMark,
    kRiffSizeBelow4,
    kEndPastFile,
    kChunkPastEnd,
    kShortFmt,
    kNoFmt,
    kNoData,
    kChannels,
    kBits,
    kTag,
    kFloatTagOnPcmBits,
    kPcm64,
    kBlockAlign,
    kEmptyData,
    kPartialFrame,
    kTooSmall,
    kBreakCount
};

// frames holds the mono values a correct parse must return, in the reader's own units. The test
// looks at them only when the file was accepted.
struct Generated {
    Bytes bytes;
    std::vector<double> frames;
    bool valid;
};

const char* const kOtherIds[] = {"LIST", "fact", "cue ", "junk", "PEAK"};

std::vector<WaveBytes::Chunk> otherChunks(Rng& rng)
{
    // Zero to two chunks with bodies of 0 to 11 bytes. Odd lengths belong in the mix because RIFF
    // pads such a chunk to an even offset.
    std::vector<WaveBytes::Chunk> chunks(rng.below(3));
    for (WaveBytes::Chunk& c : chunks) {
        c.id = kOtherIds[rng.below(5)];
        c.body.resize(rng.below(12));
        for (unsigned char& b : c.body)
            b = static_cast<unsigned char>(rng.below(256));
    }
    return chunks;
}

// A file that is valid, or breaks exactly one of the reader's rules.
Generated generate(Rng& rng)
{
    const Break brk = rng.coin() ? kNone : static_cast<Break>(1 + rng.below(kBreakCount - 1));
    const struct {
        uint32_t tag, bits;
    } formats[] = {{1, 8}, {1, 16}, {1, 24}, {1, 32}, {3, 32}, {3, 64}};
    // A float tag on 32 bits would be a valid file, so that break draws from the first three
    // entries only: PCM of 8, 16 and 24 bits.
    auto format = formats[rng.below(brk == kFloatTagOnPcmBits ? 3 : 6)];
    if (brk == kPcm64)
        format = {1, 64};
    uint32_t channels = 1 + rng.below(2);
    // An 8-bit mono frame is a single byte and cannot be left partial. With one channel the draw
    // of channels * width - 1 below would also become below(0).
    if (brk == kPartialFrame && format.bits == 8)
        channels = 2;
    const uint32_t frameCount = brk == kEmptyData ? 0 : 1 + rng.below(24);
    const uint32_t width = format.bits / 8;

    WaveBytes::Spec s;
    s.tag = format.tag;
    s.channels = channels;
    s.bits = format.bits;
    s.fmtSize = rng.below(4) ? 16 : 18 + 2 * rng.below(12);
    s.dataFirst = rng.below(4) == 0;
    s.before = otherChunks(rng);
    s.between = otherChunks(rng);
    s.after = otherChunks(rng);
    if (rng.below(8) == 0)
        s.riffDelta = 12; // the tolerated miscount

    Generated g;
    for (uint32_t f = 0; f < frameCount; ++f) {
        double sum = 0.0;
        for (uint32_t ch = 0; ch < channels; ++ch) {
            double v = 0.0;
            if (format.tag == 1 && format.bits == 8) {
                const uint32_t b = rng.below(256);
                s.data.push_back(static_cast<unsigned char>(b));
                v = static_cast<double>(b) - 128.0;
            } else if (format.tag == 1 && format.bits == 16) {
                const auto x = static_cast<int16_t>(rng.below(65536));
                WaveBytes::put16(s.data, static_cast<uint16_t>(x));
                v = x;
            } else if (format.tag == 1 && format.bits == 24) {
                const uint32_t u = rng.below(1u << 24);
                for (int i = 0; i < 3; ++i)
                    s.data.push_back(static_cast<unsigned char>(u >> (8 * i)));
                // 24-bit samples are expected on the 32-bit scale, moved to the top three bytes: 1
                // reads as 256 and 0xFFFFFF as -256.
                v = static_cast<int32_t>(u << 8);
            } else if (format.tag == 1 && format.bits == 32) {
                // A range of 2^32 does not fit the argument of below(), so two 16-bit draws make
                // the value.
                const uint32_t u = (static_cast<uint32_t>(rng.below(65536)) << 16) | rng.below(65536);
                WaveBytes::put32(s.data, u);
                v = static_cast<int32_t>(u);
            } else if (format.bits == 32) {
                // Thirds rarely have an exact binary form, so v is taken from the rounded float
                // that was stored. That allows an exact comparison later.
                const float x = (static_cast<float>(rng.below(2000001)) - 1000000.0f) / 3.0f;
                WaveBytes::putF32(s.data, x);
                v = x;
            } else {
                const double x = (static_cast<double>(rng.below(2000001)) - 1000000.0) / 7.0;
                WaveBytes::putF64(s.data, x);
                v = x;
            }
            // Two channels are averaged into one value, so left 10 and right 4 give 7; mono keeps
            // its sample.
            sum = ch ? (sum + v) / 2.0 : v;
        }
        g.frames.push_back(sum);
    }

    // kPcm64 and kEmptyData were already applied above and kTooSmall has to wait for the finished
    // bytes, so these reach the default with kNone.
    switch (brk) {
    case kRiffMark: s.riffMark = "RIFX"; break;
    case kWaveMark: s.waveMark = "WAVf"; break;
    case kRiffSizeBelow4: s.riffSize = rng.below(4); break;
    // The deltas are 1 to 11 or 13 to 112. They step over 12, which the reader accepts.
    case kEndPastFile: s.riffDelta = rng.coin() ? 1 + rng.below(11) : 13 + rng.below(100); break;
    // The extra 1000 bytes exceed whatever chunks can follow the data. The other sizes lie just
    // under 2^32, where an offset plus size summed in 32 bits could wrap to a small number.
    case kChunkPastEnd: s.dataSize = rng.coin() ? static_cast<int64_t>(s.data.size()) + 1000 : 0xFFFFFF00 + rng.below(256); break;
    case kShortFmt: s.fmtSize = rng.below(16); break;
    case kNoFmt: s.fmtId = "fmt_"; break;
    case kNoData: s.dataId = "DATA"; break;
    case kChannels: {
        const uint32_t bad[] = {0, 3, 4, 65535};
        // The block align is set from the real layout before the count is replaced, so it still
        // describes the data. The kBits case does the same.
        s.blockAlign = channels * width;
        s.channels = bad[rng.below(4)];
        break;
    }
    case kBits: {
        const uint32_t bad[] = {0, 4, 12, 20, 48, 128};
        s.blockAlign = channels * width;
        s.bits = bad[rng.below(6)];
        break;
    }
    case kTag: {
        const uint32_t bad[] = {0, 2, 6, 0xFFFE};
        s.tag = bad[rng.below(4)];
        break;
    }
    case kFloatTagOnPcmBits: s.tag = 3; break;
    case kBlockAlign: s.blockAlign = channels * width + 1 + rng.below(3); break;
    case kPartialFrame:
        // Adds at least one byte but less than a frame: 16-bit stereo has 4-byte frames and gets 1
        // to 3 bytes.
        for (uint32_t i = 1 + rng.below(channels * width - 1); i > 0; --i)
            s.data.push_back(0x5A);
        break;
    default: break;
    }
    g.bytes = WaveBytes::build(s);
    // Cuts to 0 to 11 bytes, less than the 12 that RIFF, size and WAVE take up.
    if (brk == kTooSmall)
        g.bytes.resize(rng.below(12));
    g.valid = brk == kNone;
    return g;
}

// Whatever is accepted lies within the bytes given.
void checkBounds(const Bytes& bytes, const WaveParse::Result& r)
{
    // The offset is checked first, as the unsigned subtraction in the next check would wrap if it
    // were past the end. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_LE(r.dataOffset, bytes.size());
    ASSERT_LE(r.dataSize, bytes.size() - r.dataOffset);
    ASSERT_EQ(r.frames.size() * static_cast<std::size_t>(r.code) * r.numChannels, r.dataSize);
}

TEST(WaveFileFuzz, GeneratedRandomAndDamagedFiles)
{
    Rng rng;
    // Some 5000 of the files are generated and half of those are meant to be valid, so each count
    // should come near 2500, well above the limit of 2000 at the end.
    int acceptedValid = 0, refusedBroken = 0;
    for (int n = 0; n < 10000; ++n) {
        const int kind = n % 4; // half generated, a quarter random, a quarter damaged
        WaveParse::Result r;
        if (kind < 2) {
            const Generated g = generate(rng);
            const bool ok = WaveParse::parse(g.bytes.data(), g.bytes.size(), r);
            ASSERT_EQ(ok, g.valid) << "file " << n;
            if (ok) {
                checkBounds(g.bytes, r);
                ASSERT_EQ(r.frames.size(), g.frames.size()) << "file " << n;
                for (std::size_t i = 0; i < g.frames.size(); ++i)
                    ASSERT_EQ(r.frames[i].left, g.frames[i]) << "file " << n << " frame " << i;
                ++acceptedValid;
            } else {
                ++refusedBroken;
            }
        } else if (kind == 2) {
            Bytes b(rng.below(300));
            for (unsigned char& c : b)
                c = static_cast<unsigned char>(rng.below(256));
            // The marks fill bytes 0 to 3 and 8 to 15, hence the minimum of 16. They take some
            // random files past the first checks and into the chunk walk.
            if (b.size() >= 16 && rng.coin()) {
                std::memcpy(b.data(), "RIFF", 4);
                std::memcpy(b.data() + 8, rng.coin() ? "WAVEfmt " : "WAVEdata", 8);
                if (rng.coin())
                    b[4] = static_cast<unsigned char>(b.size() - 8), b[5] = b[6] = b[7] = 0;
            }
            if (WaveParse::parse(b.data(), b.size(), r))
                checkBounds(b, r);
        } else {
            Bytes b = generate(rng).bytes;
            // Up to four bytes are overwritten. The result may still be a valid file, so
            // acceptance is not judged, only the bounds. A kTooSmall file can be empty, which
            // would make the draw below(0).
            for (uint32_t flips = rng.below(5); flips > 0 && !b.empty(); --flips)
                b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<unsigned char>(rng.below(256));
            if (rng.coin() && !b.empty())
                b.resize(rng.below(static_cast<uint32_t>(b.size())));
            if (WaveParse::parse(b.data(), b.size(), r))
                checkBounds(b, r);
        }
    }
    // The generator really produced both sides.
    EXPECT_GT(acceptedValid, 2000);
    EXPECT_GT(refusedBroken, 2000);
}

} // namespace
