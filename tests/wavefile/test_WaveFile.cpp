/*
 * Tests writing, reading and editing WAV files through WaveFile. Writer tests save an object into
 * a temporary directory and compare the raw bytes with the expected header, samples and cue chunk.
 * Reader tests go the other way: they build a file from a WaveBytes::Spec, bend one or more of its
 * fields, and check either the decoded samples or that a refused load left the object alone. The
 * remaining tests work in memory on fades, cropping, scaling and generated signals, or compare the
 * C++ header text that genHeader writes.
 */
#include "TempDir.h"
#include "WaveBytes.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

using namespace Kraxwerke;
using WaveBytes::Bytes;

namespace {

uint32_t u32(const Bytes& b, std::size_t at)
{
    // WAV fields are little-endian. The top byte is widened to unsigned first, because a byte of
    // 0x80 or more shifted by 24 would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t u16(const Bytes& b, std::size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Looks at the left values only, which is where the reader puts its result for mono and stereo
// files alike.
std::vector<double> lefts(const WaveFile& w)
{
    std::vector<double> v;
    for (const KxWaveFrame& f : w.getSamples())
        v.push_back(f.left);
    return v;
}

// Gives each test its own temporary directory. The fatal assertion in SetUp keeps the test body
// from running when the directory could not be made.
class WaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    // Loads the bytes as a file; on refusal checks that nothing changed.
    bool load(const Bytes& bytes, WaveFile& w)
    {
        // The bytes go to the object's own path, replacing what was there, so one object can be
        // loaded several times with different contents.
        writeFile(w.getPath(), bytes);
        return w.loadData();
    }

    TempDir dir;
};

TEST_F(WaveFileTest, HeaderOfTheDefaultsIsByteExact)
{
    WaveFile w(dir.file("a.wav"));
    std::vector<double> v(512, 0.25);
    w.setData(v.data(), 512);
    ASSERT_TRUE(w.saveData());
    const Bytes b = readFile(w.getPath());
    ASSERT_EQ(b.size(), 2092u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the mark and the size field: 2092 - 8 = 2084.
    EXPECT_EQ(u32(b, 4), 2084u);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 3);
    EXPECT_EQ(u16(b, 22), 1);
    EXPECT_EQ(u32(b, 24), 44100u);
    // Bytes per second: 44100 frames of one 4-byte float.
    EXPECT_EQ(u32(b, 28), 176400u);
    EXPECT_EQ(u16(b, 32), 4);
    EXPECT_EQ(u16(b, 34), 32);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(b, 40), 2048u);
    float f;
    std::memcpy(&f, b.data() + 44, 4);
    EXPECT_EQ(f, 0.25f);

    w.addCuePoint(100);
    w.addCuePoint(200);
    ASSERT_TRUE(w.saveData());
    const Bytes c = readFile(w.getPath());
    // The cue chunk adds 60 bytes: 8 for its header, 4 for the count and 24 for each of the two
    // points.
    ASSERT_EQ(c.size(), 2152u);
    EXPECT_EQ(u32(c, 4), 2144u);
    // Each point is written as a number counted from 1, its frame, the id of the data chunk, two
    // zeros and the frame again.
    Bytes cue = {'c', 'u', 'e', ' '};
    WaveBytes::put32(cue, 52);
    WaveBytes::put32(cue, 2);
    for (uint32_t i = 0; i < 2; ++i) {
        WaveBytes::put32(cue, i + 1);
        WaveBytes::put32(cue, 100 * (i + 1));
        cue.insert(cue.end(), {'d', 'a', 't', 'a'});
        WaveBytes::put32(cue, 0);
        WaveBytes::put32(cue, 0);
        WaveBytes::put32(cue, 100 * (i + 1));
    }
    EXPECT_EQ(Bytes(c.begin() + 2092, c.end()), cue);
    // Adding cue points may change only the RIFF size among the earlier bytes, so the comparison
    // starts after that field.
    EXPECT_TRUE(std::equal(b.begin() + 8, b.end(), c.begin() + 8));
}

TEST_F(WaveFileTest, RateFieldIsTruncatedAndHeaderFollowsTheCode)
{
    WaveFile w(dir.file("r.wav"));
    const double v[] = {0.5, -0.5, 0.25};
    w.setData(v, v, 3);
    w.setSampleRate(48000.9);
    w.setBitDepth(kKxWave24Bit);
    ASSERT_TRUE(w.saveData());
    const Bytes b = readFile(w.getPath());
    EXPECT_EQ(u16(b, 20), 1);
    EXPECT_EQ(u16(b, 22), 2);
    // The fraction is cut off, not rounded: 48000.9 would otherwise give 48001.
    EXPECT_EQ(u32(b, 24), 48000u);
    EXPECT_EQ(u32(b, 28), 48000u * 6);
    // A frame is two channels of 3 bytes, so three frames make the 18 data bytes checked below.
    EXPECT_EQ(u16(b, 32), 6);
    EXPECT_EQ(u16(b, 34), 24);
    EXPECT_EQ(u32(b, 40), 18u);
    EXPECT_EQ(b.size(), 44u + 18u);
}

// Written and read back: PCM comes back raw (unscaled), stereo as its mean.
TEST_F(WaveFileTest, RoundTripPerCode)
{
    // No value exceeds 1 in size, so the PCM codes save these without normalising them first and
    // the expected values can be worked out directly.
    const double left[] = {-1.0, -0.5, 0.0, 0.3, 1.0, -0.123};
    const double right[] = {0.5, 0.25, -1.0, 0.3, 0.0, 0.777};
    const struct {
        eKxWaveBitDepth code;
        // The unit of 256 arises because a 24-bit sample is read into the upper three bytes of a
        // 32-bit integer.
        double scale, unit; // raw value = trunc(v * scale) * unit
        int tag;
    } codes[] = {{kKxWave8Bit, 127, 1, 1},
                 {kKxWave16Bit, 32767, 1, 1},
                 {kKxWave24Bit, 8388607, 256, 1},
                 {kKxWave32Bit, 0, 0, 3},
                 {kKxWave64Bit, 0, 0, 3}};
    for (const auto& c : codes) {
        for (bool stereo : {false, true}) {
            WaveFile w(dir.file("rt.wav"));
            if (stereo)
                w.setData(left, right, 6);
            else
                w.setData(left, 6);
            w.setBitDepth(c.code);
            ASSERT_TRUE(w.saveData());
            WaveFile r(w.getPath());
            ASSERT_TRUE(r.loadData()) << c.code;
            EXPECT_EQ(r.getBitDepth(), c.code);
            EXPECT_EQ(r.getFormatTag(), c.tag);
            ASSERT_EQ(r.getSamples().size(), 6u);
            for (int i = 0; i < 6; ++i) {
                // Predicts one channel's decoded value. The 32-bit case passes through float,
                // since 0.3 as a float is not the same number as 0.3 as a double.
                auto raw = [&](double v) {
                    if (c.code == kKxWave32Bit)
                        return double(float(v));
                    if (c.code == kKxWave64Bit)
                        return v;
                    return std::trunc(v * c.scale) * c.unit;
                };
                // Each channel is truncated before the mean is taken. The first 8-bit stereo
                // frame, -1.0 and 0.5, gives (-127 + 63) / 2 = -32.
                const double expected = stereo ? (raw(left[i]) + raw(right[i])) / 2 : raw(left[i]);
                EXPECT_EQ(r.getSamples()[i].left, expected) << c.code << " " << stereo << " " << i;
                // The mean goes into the left value and the right one is zeroed, for stereo files
                // too.
                EXPECT_EQ(r.getSamples()[i].right, 0.0);
            }
        }
    }
}

TEST_F(WaveFileTest, EncodingRows)
{
    // PCM is normalised first when the peak is above 1, in the object too.
    WaveFile w16(dir.file("n.wav"));
    const double loud[] = {1.5, -0.75};
    w16.setData(loud, 2);
    w16.setBitDepth(kKxWave16Bit);
    ASSERT_TRUE(w16.saveData());
    Bytes b = readFile(w16.getPath());
    EXPECT_EQ(static_cast<int16_t>(u16(b, 44)), 32767);
    // Dividing by the peak of 1.5 turns -0.75 into -0.5, and -0.5 * 32767 = -16383.5 is truncated
    // towards zero.
    EXPECT_EQ(static_cast<int16_t>(u16(b, 46)), -16383);
    // Saving as PCM alters the samples held in memory, so a caller cannot count on the loud values
    // afterwards.
    EXPECT_EQ(lefts(w16), (std::vector<double>{1.0, -0.5}));

    // Float is written as it stands.
    WaveFile wf(dir.file("f.wav"));
    wf.setData(loud, 2);
    ASSERT_TRUE(wf.saveData());
    ASSERT_TRUE(wf.loadData());
    EXPECT_EQ(lefts(wf), (std::vector<double>{1.5, -0.75}));

    WaveFile w8(dir.file("8.wav"));
    const double v8[] = {-1.0, 0.0, 1.0};
    w8.setData(v8, 3);
    w8.setBitDepth(kKxWave8Bit);
    ASSERT_TRUE(w8.saveData());
    b = readFile(w8.getPath());
    ASSERT_EQ(b.size(), 47u); // no pad byte after the odd data size
    // Eight-bit samples are unsigned around 128: -127, 0 and 127 become 1, 128 and 255.
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), (Bytes{0x01, 0x80, 0xFF}));

    WaveFile w24(dir.file("24.wav"));
    const double v24[] = {-0.5, std::numeric_limits<double>::quiet_NaN()};
    w24.setData(v24, 2);
    w24.setBitDepth(kKxWave24Bit);
    ASSERT_TRUE(w24.saveData());
    b = readFile(w24.getPath());
    // trunc(-0.5 * 8388607) = -4194303 = 0x...C00001; NaN is written as 0
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), (Bytes{0x01, 0x00, 0xC0, 0, 0, 0}));
}

TEST(WaveFileDecode, RawSampleValues)
{
    const unsigned char f32[4] = {0x00, 0x00, 0x80, 0x3E}; // 0.25f
    const unsigned char f64[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0xBF};  // -1.5
    // Integers are not scaled to -1..1. Eight-bit values lose their offset of 128, and 24-bit ones
    // come out times 256, so the bytes 01 00 00 give 256. A code and tag that do not go together,
    // such as 64-bit PCM or 16-bit float, decode to 0.
    const struct {
        Bytes bytes;
        eKxWaveBitDepth code;
        int tag;
        double expected;
    } cases[] = {
        {{0x80}, kKxWave8Bit, 1, 0.0},
        {{0xFF}, kKxWave8Bit, 1, 127.0},
        {{0x00}, kKxWave8Bit, 1, -128.0},
        {{0x18, 0xFC}, kKxWave16Bit, 1, -1000.0},
        {{0x00, 0x00, 0x80}, kKxWave24Bit, 1, -2147483648.0},
        {{0xFF, 0xFF, 0x7F}, kKxWave24Bit, 1, 2147483392.0},
        {{0x01, 0x00, 0x00}, kKxWave24Bit, 1, 256.0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, kKxWave32Bit, 1, -1.0},
        {{0x00, 0x00, 0x00, 0x80}, kKxWave32Bit, 1, -2147483648.0},
        {Bytes(f32, f32 + 4), kKxWave32Bit, 3, 0.25},
        {Bytes(f64, f64 + 8), kKxWave64Bit, 3, -1.5},
        {{1, 2, 3, 4, 5, 6, 7, 8}, kKxWave64Bit, 1, 0.0},
        {{0x18, 0xFC}, kKxWave16Bit, 3, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveFile::getSampleValue(c.bytes.data(), c.code, c.tag), c.expected) << c.code << "/" << c.tag;
}

TEST(WaveFileDecode, CodesAndBits)
{
    const std::pair<uint16_t, eKxWaveBitDepth> types[] = {{8, kKxWave8Bit},   {16, kKxWave16Bit}, {24, kKxWave24Bit},
                                                          {32, kKxWave32Bit}, {64, kKxWave64Bit}, {12, kKxWaveUnsupported},
                                                          {0, kKxWaveUnsupported}};
    for (const auto& [bits, code] : types)
        EXPECT_EQ(WaveFile::getBitDepthType(bits), code) << bits;
    // The supported codes equal the sample size in bytes; the other codes tried here fall back to
    // 16 bits.
    const std::pair<int, uint16_t> sizes[] = {{1, 8}, {2, 16}, {3, 24}, {4, 32}, {8, 64},
                                              {5, 16}, {6, 16}, {7, 16}, {9, 16}, {0, 16}};
    for (const auto& [code, bits] : sizes)
        EXPECT_EQ(WaveFile::getBitsPerSample(static_cast<eKxWaveBitDepth>(code)), bits) << code;

    WaveFile w("x.wav");
    w.setBitDepth(kKxWave16Bit);
    EXPECT_EQ(w.getFormatTag(), 1);
    w.setBitDepth(kKxWave64Bit);
    EXPECT_EQ(w.getFormatTag(), 3);
    // The setter takes codes it does not know: 6 is stored as it is, and the tag reads 3.
    w.setBitDepth(static_cast<eKxWaveBitDepth>(6));
    EXPECT_EQ(w.getFormatTag(), 3);
    EXPECT_EQ(w.getBitDepth(), 6);
}

TEST_F(WaveFileTest, StereoReadsAsTheMeanAndKeepsRateAndChannels)
{
    WaveBytes::Spec s;
    s.channels = 2;
    s.data = WaveBytes::pcm16({1000, -1000, 1000, 3000});
    WaveFile w(dir.file("s.wav"));
    w.setSampleRate(48000);
    ASSERT_TRUE(load(WaveBytes::build(s), w));
    // The frames are (1000 - 1000) / 2 = 0 and (1000 + 3000) / 2 = 2000.
    EXPECT_EQ(lefts(w), (std::vector<double>{0.0, 2000.0}));
    EXPECT_EQ(w.getSamples()[1].right, 0.0);
    // After the load the object still has the rate it was given and one channel, although the file
    // has two; only depth and tag follow the file.
    EXPECT_EQ(w.getSampleRate(), 48000);
    EXPECT_EQ(w.getNumberOfChannels(), 1);
    EXPECT_EQ(w.getBitDepth(), kKxWave16Bit);
    EXPECT_EQ(w.getFormatTag(), 1);
}

// The well-formed base for the refusal and chunk tests: three mono 16-bit frames, 6 data bytes,
// that load as 100, -200 and 300.
WaveBytes::Spec valid16()
{
    WaveBytes::Spec s;
    s.data = WaveBytes::pcm16({100, -200, 300});
    return s;
}

// One fixture per rule the reader enforces; each must leave the object as it was.
TEST_F(WaveFileTest, RefusalsLeaveTheObjectUnchanged)
{
    using WaveBytes::Chunk;
    struct Row {
        const char* name;
        Bytes bytes;
    };
    std::vector<Row> rows;
    auto add = [&](const char* name, auto edit) {
        // Every row starts from a fresh valid file, so edits do not pile up and a refusal can be
        // traced to its own row.
        WaveBytes::Spec s = valid16();
        edit(s);
        rows.push_back({name, WaveBytes::build(s)});
    };
    rows.push_back({"11 bytes", Bytes{'R', 'I', 'F', 'F', 3, 0, 0, 0, 'W', 'A', 'V'}});
    add("no RIFF", [](auto& s) { s.riffMark = "RIFX"; });
    add("no WAVE", [](auto& s) { s.waveMark = "AVI "; });
    add("RIFF size 3", [](auto& s) { s.riffSize = 3; });
    // A declared end 12 bytes past the real one is accepted in DeclaredEndAndChunkWalk; these two
    // rows pin its neighbours on either side.
    add("end 11 past", [](auto& s) { s.riffDelta = 11; });
    add("end 13 past", [](auto& s) { s.riffDelta = 13; });
    // The declared end is 8 + 11 = 19, which leaves 7 bytes after the RIFF header, one too few for
    // a chunk header.
    rows.push_back({"end - 12 < 8", Bytes{'R', 'I', 'F', 'F', 11, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0}});
    // The chunk claims 8 bytes but holds 6.
    add("chunk past end", [](auto& s) { s.dataSize = 8; });
    // With the data chunk renamed, the walk has to go on to the last chunk, whose 3 bytes have no
    // pad byte after them.
    add("odd chunk ends at end", [](auto& s) { s.after = {Chunk{"LIST", {1, 2, 3}, -1, false}}; s.dataId = "dat4"; });
    add("short fmt", [](auto& s) { s.fmtSize = 14; });
    add("no fmt", [](auto& s) { s.fmtId = "fmx "; });
    add("no data", [](auto& s) { s.dataId = "dat4"; });
    add("0 channels", [](auto& s) { s.channels = 0; s.blockAlign = 2; });
    add("3 channels", [](auto& s) { s.channels = 3; s.blockAlign = 2; });
    add("12 bits", [](auto& s) { s.bits = 12; s.blockAlign = 2; });
    add("tag 2", [](auto& s) { s.tag = 2; });
    add("tag 0xFFFE", [](auto& s) { s.tag = 0xFFFE; });
    add("tag 3, 16 bits", [](auto& s) { s.tag = 3; });
    // Sixteen bytes make two whole 8-byte frames, so the length of the data gives no cause for
    // refusal.
    add("PCM 64 bits", [](auto& s) { s.bits = 64; s.data.resize(16); });
    add("block align", [](auto& s) { s.blockAlign = 4; });
    add("empty data", [](auto& s) { s.data.clear(); });
    // Seven bytes are three 16-bit frames and half of another.
    add("partial frame", [](auto& s) { s.data.push_back(7); });
    // Sizes close to 2^32 catch sums done in 32 bits: 0xFFFFFFF8 + 8 would wrap to 0, and
    // 0xFFFFFFFF + 8 to 7.
    add("RIFF size 0xFFFFFFF8", [](auto& s) { s.riffSize = 0xFFFFFFF8; });
    add("RIFF size 0xFFFFFFFF", [](auto& s) { s.riffSize = 0xFFFFFFFF; });
    // With its 8-byte header added, this size would wrap to 0 in 32 bits and the walk would not
    // move forward.
    add("chunk size 0xFFFFFFF8", [](auto& s) { s.before = {Chunk{"LIST", {}, 0xFFFFFFF8}}; });
    // This size is odd, so adding a pad byte in 32 bits would wrap it to 0.
    add("data size 0xFFFFFFFF", [](auto& s) { s.dataSize = 0xFFFFFFFF; });

    const double before[] = {0.125, -0.25};
    for (const Row& row : rows) {
        WaveFile w(dir.file("bad.wav"));
        w.setData(before, 2);
        // The base file has 16 bits, so a depth of 8 shows whether a refused load changed the
        // object before giving up.
        w.setBitDepth(kKxWave8Bit);
        EXPECT_FALSE(load(row.bytes, w)) << row.name;
        EXPECT_EQ(lefts(w), (std::vector<double>{0.125, -0.25})) << row.name;
        EXPECT_EQ(w.getBitDepth(), kKxWave8Bit) << row.name;
        EXPECT_EQ(w.getFormatTag(), 1) << row.name;
    }
    // The base fixture itself is read.
    WaveFile ok(dir.file("ok.wav"));
    ASSERT_TRUE(load(WaveBytes::build(valid16()), ok));
    EXPECT_EQ(lefts(ok), (std::vector<double>{100, -200, 300}));
}

TEST_F(WaveFileTest, RefusesWhatCannotBeReadWhole)
{
    WaveFile missing(dir.file("missing.wav"));
    EXPECT_FALSE(missing.loadData());

    WaveFile directory(dir.path()); // reports a size of 2^63 - 1
    EXPECT_FALSE(directory.loadData());

    // One byte above the limit, though well formed.
    WaveBytes::Spec s;
    // With the 44 header bytes the file has 10485760 bytes, and the largest one accepted has
    // 10485759.
    s.data.assign(10485760 - 44, 0);
    WaveFile big(dir.file("big.wav"));
    EXPECT_FALSE(load(WaveBytes::build(s), big));
    EXPECT_TRUE(big.getSamples().empty());
    // Two bytes fewer, as 16-bit frames need an even count: the file is now 10485758 bytes long
    // and holds 5242857 frames.
    s.data.assign(10485760 - 44 - 2, 0);
    EXPECT_TRUE(load(WaveBytes::build(s), big));
    EXPECT_EQ(big.getSamples().size(), (10485759u - 44u - 1u) / 2u);
}

TEST_F(WaveFileTest, DeclaredEndAndChunkWalk)
{
    using WaveBytes::Chunk;
    // The walk should step over these by size alone, so their contents hardly matter.
    const Chunk cue{"cue ", Bytes(28, 1)};
    const Chunk fact{"fact", {4, 0, 0, 0}};
    const Chunk list{"LIST", {'I', 'N', 'F', 'O', 'x'}}; // odd, padded
    struct Row {
        const char* name;
        std::function<void(WaveBytes::Spec&)> edit;
        bool accepted;
    };
    // Deltas move the declared end away from the real one. The junk chunk takes 8 + 9 + 1 pad = 18
    // bytes, so -18 puts the end right after the data. The data chunk takes 8 + 6 = 14, so -14
    // cuts it off and nothing is left to read. When fmt or data occurs twice the first one counts,
    // and the second is not even checked: that fmt has only 2 bytes.
    const Row rows[] = {
        {"end exactly 12 past", [](auto& s) { s.riffDelta = 12; }, true},
        {"trailing bytes past the end", [](auto& s) { s.after = {Chunk{"junk", Bytes(9, 0)}}; s.riffDelta = -18; }, true},
        {"data beyond a short end", [](auto& s) { s.dataFirst = false; s.riffDelta = -14; }, false},
        {"odd chunk with pad before fmt", [](auto& s) { s.before = {Chunk{"junk", {1, 2, 3}}}; }, true},
        {"chunks around", [&](auto& s) { s.before = {fact, list}; s.between = {cue}; s.after = {list, cue}; }, true},
        {"data before fmt", [&](auto& s) { s.dataFirst = true; s.between = {list}; }, true},
        {"second fmt and data ignored",
         [](auto& s) { s.after = {Chunk{"fmt ", Bytes(2, 0)}, Chunk{"data", {9, 9, 9}}}; }, true},
        {"fmt longer than 16", [](auto& s) { s.fmtSize = 18; }, true},
    };
    for (const Row& row : rows) {
        WaveBytes::Spec s = valid16();
        row.edit(s);
        WaveFile w(dir.file("walk.wav"));
        ASSERT_EQ(load(WaveBytes::build(s), w), row.accepted) << row.name;
        if (row.accepted) {
            EXPECT_EQ(lefts(w), (std::vector<double>{100, -200, 300})) << row.name;
        }
    }
}

TEST_F(WaveFileTest, SixtyFourBitPcmIsRefused)
{
    WaveBytes::Spec s;
    s.bits = 64;
    s.data.assign(16, 0x11);
    WaveFile w(dir.file("pcm64.wav"));
    const double v[] = {0.5};
    w.setData(v, 1);
    EXPECT_FALSE(load(WaveBytes::build(s), w));
    EXPECT_EQ(lefts(w), std::vector<double>{0.5});
    // The refused file leaves the defaults in place, 32-bit float.
    EXPECT_EQ(w.getBitDepth(), kKxWave32Bit);
    EXPECT_EQ(w.getFormatTag(), 3);
    // Only the tag changes, which shows that the refusal came from the pairing of PCM with 64 bits
    // and not from the size or the data.
    s.tag = 3; // the same bytes as float are read
    EXPECT_TRUE(load(WaveBytes::build(s), w));
}

TEST_F(WaveFileTest, ThirtyTwoBitPcmIsSavedAsFloat)
{
    WaveBytes::Spec s;
    s.bits = 32;
    for (int32_t v : {1000, -2000000, 2147483647})
        WaveBytes::put32(s.data, static_cast<uint32_t>(v));
    WaveFile w(dir.file("pcm32.wav"));
    ASSERT_TRUE(load(WaveBytes::build(s), w));
    // Integer and float files share the 32-bit code; the tag alone tells them apart.
    EXPECT_EQ(w.getFormatTag(), 1);
    EXPECT_EQ(w.getBitDepth(), kKxWave32Bit);
    ASSERT_TRUE(w.saveData());
    WaveFile r(w.getPath());
    ASSERT_TRUE(r.loadData());
    EXPECT_EQ(r.getFormatTag(), 3);
    // A float has 24 significant bits, so 2147483647 becomes 2147483648 while the other two stay
    // exact. The large values are not normalised, as they are saved as float.
    EXPECT_EQ(lefts(r), (std::vector<double>{1000, -2000000, 2147483648.0})); // nearest float
}

TEST_F(WaveFileTest, WriterRefusalsTouchNoFile)
{
    const std::string path = dir.file("keep.wav");
    // A known file at the target path reveals a writer that opens or truncates it before checking
    // its input.
    writeFile(path, Bytes{'k', 'e', 'e', 'p'});
    for (int code : {5, 9, 0}) {
        WaveFile w(path);
        const double v[] = {0.5};
        w.setData(v, 1);
        w.setBitDepth(static_cast<eKxWaveBitDepth>(code));
        EXPECT_FALSE(w.saveData()) << code;
        // The same refusal for a path with no file yet: none may be created.
        WaveFile fresh(dir.file("new.wav"));
        fresh.setData(v, 1);
        fresh.setBitDepth(static_cast<eKxWaveBitDepth>(code));
        EXPECT_FALSE(fresh.saveData());
        EXPECT_FALSE(std::filesystem::exists(fresh.getPath()));
    }
    WaveFile empty(path);
    EXPECT_FALSE(empty.saveData());
    WaveFile threeChannels(path);
    const double v[] = {0.5};
    threeChannels.setData(v, 1);
    threeChannels.setNumberOfChannels(3);
    EXPECT_FALSE(threeChannels.saveData());
    // Checked once after five refusals: three codes, no samples, and three channels.
    EXPECT_EQ(readFile(path), (Bytes{'k', 'e', 'e', 'p'}));

    // The parent directory does not exist, and saving does not create it.
    WaveFile noDir(dir.file("nope/x.wav"));
    noDir.setData(v, 1);
    EXPECT_FALSE(noDir.saveData());
    EXPECT_FALSE(noDir.saveCuePoints(nullptr));
}

TEST(WaveFileEditing, FadeCropInvertNormalize)
{
    WaveFile w("e.wav");
    std::vector<double> ones(10, 1.0);
    w.setData(ones.data(), 10);
    // A length of zero, below zero or above the ten frames is ignored, not clamped.
    w.fadeOut(0);
    w.fadeOut(-3);
    w.fadeOut(11);
    EXPECT_EQ(lefts(w), ones);
    // The last four frames are scaled by 4/4, 3/4, 2/4 and 1/4, so the fade starts at full level
    // and ends above zero.
    w.fadeOut(4);
    EXPECT_EQ(lefts(w), (std::vector<double>{1, 1, 1, 1, 1, 1, 1.0, 0.75, 0.5, 0.25}));

    const double crop[] = {0.5, 0.2, 0.05, 0.01};
    w.setData(crop, 4);
    // Cuts from the end: 0.05 and 0.01 lie under the threshold and go, 0.2 stays.
    w.autoCrop(0.1);
    EXPECT_EQ(lefts(w), (std::vector<double>{0.5, 0.2}));
    // No frame reaches 0.9. Instead of becoming empty, the object keeps a single frame of silence.
    w.autoCrop(0.9);
    ASSERT_EQ(w.getSamples().size(), 1u);
    EXPECT_EQ(w.getSamples()[0].left, 0.0);
    // With two channels the right one counts too.
    const double quiet[] = {0.0, 0.0, 0.0};
    const double right[] = {0.0, 0.5, 0.0};
    w.setData(quiet, right, 3);
    // The left channel is silent, but the right one has 0.5 at index 1, so two frames remain.
    w.autoCrop(0.1);
    EXPECT_EQ(w.getSamples().size(), 2u);

    const double inv[] = {0.25, -0.25, 0.0, 1.0};
    w.setData(inv, inv, 4);
    // Each left value becomes 1 - |v| with its sign kept, while 0 stays 0; the right channel is
    // not touched.
    w.invert();
    EXPECT_EQ(lefts(w), (std::vector<double>{0.75, -0.75, 0.0, 0.0}));
    EXPECT_EQ(w.getSamples()[0].right, 0.25);

    const double l[] = {0.5, -2.0};
    const double r[] = {4.0, 1.0};
    w.setData(l, r, 2);
    // Peaks are taken by absolute value, over both channels unless one is named.
    EXPECT_EQ(w.getMaxValue(), 4.0);
    EXPECT_EQ(w.getMaxValue(0), 2.0);
    EXPECT_EQ(w.getMaxValue(1), 4.0);
    // The second argument is a factor and not a target peak: 4.0 * 0.5 = 2.0.
    w.normalize(1, 0.5);
    EXPECT_EQ(w.getSamples()[0].right, 2.0);
    // The peak over both channels is now 2.0, so the left values are halved.
    w.normalize();
    EXPECT_EQ(lefts(w), (std::vector<double>{0.25, -1.0}));
    w.setNumberOfChannels(1); // only the left values count now
    // With one channel the 9.0 on the right does not raise the peak.
    w.appendSample(0.25, 9.0);
    EXPECT_EQ(w.getMaxValue(), 1.0);
    EXPECT_EQ(w.getSamples().size(), 3u);
}

TEST(WaveFileEditing, TestSignals)
{
    WaveFile w("g.wav");
    w.setSampleRate(1000);
    // One second at 1000 Hz gives 1000 frames, so the rate must be set before generating.
    w.genStereoData(1.0, true);
    ASSERT_EQ(w.getSamples().size(), 1000u);
    EXPECT_EQ(w.getNumberOfChannels(), 2);
    EXPECT_NEAR(w.getSamples()[5].left, 1.0, 1e-12); // fifty cycles: a peak every 20 frames
    EXPECT_EQ(w.getSamples()[5].right, -w.getSamples()[5].left);
    // There are two cue points per cycle, one every 10 frames.
    ASSERT_EQ(w.getCuePoints().size(), 100u);
    EXPECT_EQ(w.getCuePoints()[1], 10u);
    // A NaN duration yields no frames, yet the earlier signal is dropped and the channel count
    // goes back to 1.
    w.genMonoData(std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_TRUE(w.getSamples().empty());
    EXPECT_EQ(w.getNumberOfChannels(), 1);
}

TEST_F(WaveFileTest, SourceHeaderText)
{
    const double v[] = {-1, -0.5, -0.25, 0, 0.25, 0.5, 1, 0.75, 0.5, 0.25, 0, -0.125};
    const std::string path = dir.file("wave.wav");
    // The output quotes the path in a comment, so the expected text has to be built from the
    // temporary directory.
    const std::string top = "#pragma once\n\n// generated from file: " + path
        + "\n\nnamespace Kraxwerke\n{\n  static const double gKxWaveform[] = {";
    const std::string tail = " };\n  // waveform size\n"
                             "  static const int gKxWaveformSize = sizeof(gKxWaveform) / sizeof(double);\n"
                             "} // namespace Kraxwerke\n";
    const std::string n[] = {"-1.000000000000000", "-0.500000000000000", "-0.250000000000000", "0.000000000000000",
                             "0.250000000000000",  "0.500000000000000",  "1.000000000000000",  "0.750000000000000",
                             "0.500000000000000",  "0.250000000000000",  "0.000000000000000",  "-0.125000000000000"};
    // Builds one expected line of values. A comma and a space follow each number but the last,
    // index 11, so full lines end in a space.
    auto row = [&](int from, int to) {
        std::string s = "\n    ";
        for (int i = from; i < to; ++i)
            s += n[i] + (i == 11 ? "" : ", ");
        return s;
    };
    WaveFile w(path);
    w.setData(v, 12);
    ASSERT_TRUE(w.genHeader(false));
    EXPECT_EQ(readText(dir.file("wave.h")), top + row(0, 10) + row(10, 12) + tail);
    ASSERT_TRUE(w.genHeader(true));
    // The labelled layout has 8 values to a line where the plain one has 10. Twelve frames get no
    // positive label: their middle, frame 6, falls inside the first line.
    EXPECT_EQ(readText(dir.file("wave.h")), top + "\n    /* negative part */" + row(0, 8) + row(8, 12) + tail);

    // Sixteen frames: the second line starts the positive half.
    std::vector<double> sixteen(16, 0.5);
    w.setData(sixteen.data(), 16);
    ASSERT_TRUE(w.genHeader(true));
    // The frames of 0.5 appear as 1.0, so the values are normalised to their peak before being
    // written.
    EXPECT_NE(readText(dir.file("wave.h")).find("1.000000000000000, \n    /* positive part */\n    1.000000000000000"),
              std::string::npos);

    // The output name comes from swapping .wav for .h; a path with another extension is refused.
    WaveFile noExt(dir.file("wave.raw"));
    noExt.setData(v, 12);
    EXPECT_FALSE(noExt.genHeader(false));
    WaveFile noDir(dir.file("none/x.wav"));
    noDir.setData(v, 12);
    EXPECT_FALSE(noDir.genHeader(false));
    // Without frames there is no valid array to write: refused, no file.
    WaveFile empty(dir.file("empty.wav"));
    EXPECT_FALSE(empty.genHeader(false));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.h")));
}

} // namespace
