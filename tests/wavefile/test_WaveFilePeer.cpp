// Checks the WAVE codec against sox, an independent reader and writer.

#include "NumberText.h"
#include "SoxTools.h"
#include "TempDir.h"
#include "WaveBytes.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Kraxwerke;
using namespace SoxTools;

namespace {

// Reads headerless little-endian 32-bit integers and leaves them unscaled, so full scale is near
// 2^31. The top byte is widened to unsigned before its shift, which keeps it out of the sign bit
// of an int. One to three leftover bytes are ignored.
std::vector<double> readS32(const std::string& path)
{
    const std::vector<unsigned char> b = readFile(path);
    std::vector<double> v(b.size() / 4);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const uint32_t u = b[4 * i] | (b[4 * i + 1] << 8) | (b[4 * i + 2] << 16) | (static_cast<uint32_t>(b[4 * i + 3]) << 24);
        v[i] = static_cast<int32_t>(u);
    }
    return v;
}

class WaveFilePeer : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so a machine without sox gets a
    // failure and not a silent skip.
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        ASSERT_TRUE(haveSox()) << "sox is missing: make test installs it (scripts/debian-packages.txt)";
    }

    // This member hides the free function of the same name, so the call inside must be qualified
    // to reach the one that takes the directory.
    std::string soxi(const std::string& option, const std::string& file) { return SoxTools::soxi(dir, option, file); }

    TempDir dir;
};

TEST_F(WaveFilePeer, SoxReadsOurFiles)
{
    constexpr int kFrames = 37; // odd: the 8-bit mono data has an odd size
    std::vector<double> left(kFrames), right(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        left[i] = 0.93 * std::sin(0.7 * i);
        right[i] = 0.81 * std::cos(1.3 * i);
    }
    // Full scale at both ends, where integer conversion is most likely to overflow or wrap.
    left[1] = -1.0;
    left[2] = 1.0;
    right[3] = -1.0;

    const struct {
        eKxWaveBitDepth code;
        const char* encoding;
        int bits;
    } codes[] = {{kKxWave8Bit, "Unsigned Integer PCM", 8},
                 {kKxWave16Bit, "Signed Integer PCM", 16},
                 {kKxWave24Bit, "Signed Integer PCM", 24},
                 {kKxWave32Bit, "Floating Point PCM", 32},
                 {kKxWave64Bit, "Floating Point PCM", 64}};
    for (const auto& c : codes) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "bits " << c.bits << " channels " << channels);
            const std::string path = dir.file("ours.wav");
            WaveFile w(path);
            if (channels == 2)
                w.setData(left.data(), right.data(), kFrames);
            else
                w.setData(left.data(), kFrames);
            // Only the 8-bit mono file, with its 37 data bytes, gets cue points. The checks below
            // then show that sox still finds 37 frames and the right values with them present.
            if (c.code == kKxWave8Bit && channels == 1) {
                w.addCuePoint(3);
                w.addCuePoint(30);
            }
            // The fraction is dropped, not rounded: sox must report 48000 and not 48001.
            w.setSampleRate(48000.9);
            w.setBitDepth(c.code);
            ASSERT_TRUE(w.saveData());

            EXPECT_EQ(soxi("-e", path), c.encoding);
            EXPECT_EQ(soxi("-b", path), std::to_string(c.bits));
            EXPECT_EQ(soxi("-r", path), "48000");
            EXPECT_EQ(soxi("-c", path), std::to_string(channels));
            EXPECT_EQ(soxi("-s", path), std::to_string(kFrames));

            const std::string raw = dir.file("ours.f64");
            ASSERT_TRUE(run("sox " + quote(path) + " -t f64 " + quote(raw)));
            const std::vector<double> got = readF64(raw);
            // Stops before the loop could index past a short result. Samples are interleaved, so
            // frame 3 of the right channel is element 3 * 2 + 1 = 7.
            ASSERT_EQ(got.size(), static_cast<std::size_t>(kFrames * channels));
            for (int i = 0; i < kFrames; ++i) {
                for (int ch = 0; ch < channels; ++ch) {
                    const double v = ch ? right[i] : left[i];
                    const double s = got[static_cast<std::size_t>(i * channels + ch)];
                    if (c.code == kKxWave32Bit) {
                        // sox holds samples as 32-bit integers, with a step of 2^-31 or about
                        // 4.7e-10. Float files can therefore match only to within a few steps, and
                        // 1.0 comes back just below full scale.
                        EXPECT_NEAR(s, double(float(v)), 1e-9) << i;
                    } else if (c.code == kKxWave64Bit) {
                        EXPECT_NEAR(s, v, 1e-9) << i;
                    } else {
                        // Integer samples are scaled by one less than full scale and cut towards
                        // zero. For 8 bits the scale is 128, so 1.0 is stored as 127 and reads
                        // back as 127 / 128 = 0.9921875, and -1.0 gives the same with a minus
                        // sign.
                        const double scale = std::ldexp(1.0, c.bits - 1);
                        EXPECT_EQ(s, std::trunc(v * (scale - 1)) / scale) << i;
                    }
                }
            }
        }
    }
}

TEST_F(WaveFilePeer, WeReadSoxFiles)
{
    constexpr int kFrames = 25;
    const std::string src = dir.file("src.f64");
    for (int channels : {1, 2}) {
        std::vector<double> raw(kFrames * channels);
        // The index runs over interleaved values, so left and right differ in stereo and a wrong
        // mix would show. Each third value is flipped and reduced to break up the smooth curve.
        for (int i = 0; i < kFrames * channels; ++i)
            raw[i] = 0.97 * std::sin(0.37 * i + 0.2) * (i % 3 ? 1.0 : -0.6);
        writeFile(src, WaveBytes::f64(raw));
        // The source has no header, so rate and channels must be given here. -D turns off dither,
        // which would add noise to the lower bit depths.
        const std::string in = "sox -D -t f64 -r 44100 -c " + std::to_string(channels) + " " + quote(src);

        const struct {
            const char* encoding;
            int bits;
            bool isFloat;
        } kinds[] = {{"unsigned-integer", 8, false}, {"signed-integer", 16, false}, {"signed-integer", 24, false},
                     {"signed-integer", 32, false},  {"floating-point", 32, true},  {"floating-point", 64, true}};
        for (const auto& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.encoding << " " << k.bits << " channels " << channels);
            const std::string wav = dir.file("sox.wav");
            // The wavpcm type makes sox write the plain header for 24 bits too; with the ordinary
            // wav type that case would be refused.
            ASSERT_TRUE(run(in + " -t wavpcm -e " + k.encoding + " -b " + std::to_string(k.bits) + " " + quote(wav)));
            WaveFile w(wav);
            // Set to a rate other than the file's 44100 so that the check below can show that
            // loading leaves the caller's rate alone.
            w.setSampleRate(22050);
            ASSERT_TRUE(w.loadData());
            EXPECT_EQ(w.getFormatTag(), k.isFloat ? 3 : 1);
            EXPECT_EQ(w.getBitDepth(), WaveFile::getBitDepthType(static_cast<uint16_t>(k.bits)));
            EXPECT_EQ(w.getSampleRate(), 22050);
            EXPECT_EQ(w.getNumberOfChannels(), 1);

            const std::string ref = dir.file("sox.ref");
            ASSERT_TRUE(run("sox " + quote(wav) + (k.isFloat ? " -t f64 " : " -t s32 ") + quote(ref)));
            std::vector<double> theirs = k.isFloat ? readF64(ref) : readS32(ref);
            // sox spreads every integer format over 32 bits, while the reader keeps 8 and 16 bit
            // samples in their own units. An 8-bit step arrives as 2^24 and is divided by 2^24 to
            // give 1. The 24-bit values stay on the 32-bit scale on both sides.
            if (!k.isFloat && k.bits <= 16)
                for (double& v : theirs)
                    v = std::ldexp(v, -(32 - k.bits));
            ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kFrames * channels));
            ASSERT_EQ(w.getSamples().size(), static_cast<std::size_t>(kFrames));
            for (int i = 0; i < kFrames; ++i) {
                // The loaded file is mono, so a stereo frame is compared with its mean: frame 3
                // uses elements 6 and 7. Sums and halves of 32-bit integers are exact in a double,
                // which permits equality for the PCM kinds.
                const double expected = channels == 2 ? (theirs[2 * i] + theirs[2 * i + 1]) / 2 : theirs[i];
                if (k.isFloat) {
                    EXPECT_NEAR(w.getSamples()[i].left, expected, 1e-9) << i;
                } else {
                    EXPECT_EQ(w.getSamples()[i].left, expected) << i;
                }
            }
        }
    }
    // sox's default for 24 bits is the extensible header, which is refused.
    const std::string ext = dir.file("ext.wav");
    // The source still holds the stereo samples of the last pass; read as one channel they are
    // simply 50 frames.
    ASSERT_TRUE(run("sox -D -t f64 -r 44100 -c 1 " + quote(src) + " -e signed-integer -b 24 " + quote(ext)));
    const std::vector<unsigned char> head = readFile(ext);
    ASSERT_GT(head.size(), 22u);
    // The format tag sits at byte 20, after the 12-byte RIFF header and the 8-byte chunk header.
    // Checking it first proves that the refusal below concerns the extensible header.
    EXPECT_EQ(head[20] | (head[21] << 8), 0xFFFE);
    WaveFile w(ext);
    EXPECT_FALSE(w.loadData());
    EXPECT_TRUE(w.getSamples().empty());
}

} // namespace
