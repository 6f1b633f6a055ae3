/*
 * Feeds hand-made raw and WAVE files to WaveformProvider and compares the resulting tables with
 * values worked out in the test. Files reach the provider in three ways: the loaders fill a
 * caller's table, makeWaveforms fills the user slots at start-up, and loadWaveformAction prepares
 * a set that waits until updateLoadedWaveform swaps it in. Damaged samples are sent along each
 * way, and the tables must still come out finite. The last test covers writing waveforms out.
 */
#include "WaveformProvider.h"

#include "AllocCounter.h"
#include "DspConstants.h"
#include "ResampleCycle.h"
#include "ScopedEnvironment.h"
#include "SoxTools.h"
#include "TempDir.h"
#include "WaveBytes.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kN = 4096;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Stray bytes go after the last double, so 1 to 7 of them make a file whose size is no multiple of
// eight.
void writeRaw(const std::string& path, const std::vector<double>& v, std::size_t strayBytes = 0)
{
    auto b = WaveBytes::f64(v);
    b.resize(b.size() + strayBytes, 0xAB);
    writeFile(path, b);
}

// A sine on a rising slope, so the first and last values differ: wrapping round the end gives
// another result than clamping there.
std::vector<double> ramp(std::size_t n, double scale = 1.0)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = scale * (std::sin(0.05 * static_cast<double>(i)) + 0.001 * static_cast<double>(i));
    return v;
}

// An empty set passes, so a test that expects tables has to check getNumWaveTables as well.
bool allFinite(const WaveTable& set)
{
    for (int e = 0; e < set.getNumWaveTables(); ++e)
        for (uint32_t i = 0; i < set.getEntry(e).waveTableLen; ++i)
            if (!std::isfinite(set.getEntry(e).waveTable[i]))
                return false;
    return true;
}

// Compares with exact equality, so both sets must come from the same arithmetic. A failed ASSERT
// leaves only this helper; the calling test goes on.
void expectSameSet(const WaveTable& a, const WaveTable& b)
{
    ASSERT_EQ(a.getNumWaveTables(), b.getNumWaveTables());
    for (int e = 0; e < a.getNumWaveTables(); ++e) {
        ASSERT_EQ(a.getEntry(e).topFreq, b.getEntry(e).topFreq);
        for (uint32_t i = 0; i < a.getEntry(e).waveTableLen; ++i)
            ASSERT_EQ(a.getEntry(e).waveTable[i], b.getEntry(e).waveTable[i]) << e << " " << i;
    }
}

using SoxTools::quote;
using SoxTools::run;

// What sox itself reads from a file, as doubles. sox works in 32-bit
// integers inside, so its float files are not bit-exact copies of the input.
std::vector<double> soxSamples(const std::string& wav)
{
    const std::string back = wav + ".f64";
    // A failed conversion gives an empty vector, which the callers catch by checking the size
    // before they index it.
    if (!run("sox " + quote(wav) + " -t f64 " + quote(back)))
        return {};
    return SoxTools::readF64(back);
}

// The table starts at 7.0 throughout, so an entry that a loader left unwritten stands out.
struct Fixture {
    TempDir dir;
    WaveformProvider p; // constructed only: loaders need no table sets
    std::vector<double> table = std::vector<double>(kN, 7.0);
};

} // namespace

// ---------------------------------------------------------------- raw files

TEST(WaveformRawLoader, SizesAndGuards)
{
    Fixture f;
    ASSERT_TRUE(f.dir.ok());
    const auto v2048 = ramp(2048);

    writeRaw(f.dir.file("a.raw"), v2048);
    // Five stray bytes are less than one double: 16389 bytes still hold 2048 values, and the
    // result has to equal that of a.raw.
    writeRaw(f.dir.file("b.raw"), v2048, 5);
    for (const char* name : {"a.raw", "b.raw"}) {
        std::vector<double> t(kN, 7.0);
        ASSERT_TRUE(f.p.LoadWaveformRAW(f.dir.file(name).c_str(), t.data(), kN)) << name;
        // Doubling 2048 values puts source k at entry 2k and the mean of k and k + 1 between them:
        // entry 5 is the mean of values 2 and 3. Entry 4095 has no right-hand neighbour and is
        // checked after the loop.
        for (int k = 0; k < 2048; ++k) {
            ASSERT_EQ(t[2 * k], v2048[k]) << k;
            if (k < 2047) {
                ASSERT_DOUBLE_EQ(t[2 * k + 1], 0.5 * v2048[k] + 0.5 * v2048[k + 1]) << k;
            }
        }
        EXPECT_EQ(t[4095], v2048[2047]) << "the end clamps, it does not wrap";
    }

    // A file longer than the table is cut, not squeezed: the first 4096 of the 5000 values arrive
    // unchanged, and unscaled although they go above 1.
    const auto v5000 = ramp(5000, 3.0);
    writeRaw(f.dir.file("c.raw"), v5000);
    ASSERT_TRUE(f.p.LoadWaveformRAW(f.dir.file("c.raw").c_str(), f.table.data(), kN));
    EXPECT_EQ(f.table, std::vector<double>(v5000.begin(), v5000.begin() + kN));

    // Shorter than one value: silence, and it counts as loaded.
    for (std::size_t bytes : {0u, 7u}) {
        writeFile(f.dir.file("short.raw"), std::vector<unsigned char>(bytes, 0x3F));
        std::vector<double> t(kN, 7.0);
        EXPECT_TRUE(f.p.LoadWaveformRAW(f.dir.file("short.raw").c_str(), t.data(), kN)) << bytes;
        EXPECT_EQ(t, std::vector<double>(kN, 0.0)) << bytes;
    }

    // Refused without touching the table: missing file, a directory (which
    // reports a huge size and fails to read).
    std::filesystem::create_directory(f.dir.file("sub.raw"));
    for (const std::string& path : {f.dir.file("missing.raw"), f.dir.file("sub.raw")}) {
        std::vector<double> t(kN, 7.0);
        EXPECT_FALSE(f.p.LoadWaveformRAW(path.c_str(), t.data(), kN)) << path;
        EXPECT_EQ(t, std::vector<double>(kN, 7.0)) << path;
    }
    EXPECT_FALSE(f.p.LoadWaveform(nullptr, f.table.data(), kN));
    EXPECT_FALSE(f.p.LoadWaveform(f.dir.file("a.raw").c_str(), nullptr, kN));
}

TEST(WaveformRawLoader, NonFiniteValuesBecomeZeroBeforeStretching)
{
    Fixture f;
    struct Case {
        int at;
        double value;
    };
    // The files have exactly the table's length, so nothing is interpolated and every other entry
    // must come through bit for bit. The positions cover both ends and the inside.
    for (const Case c : {Case{0, kNaN}, {2000, kInf}, {4095, -kInf}, {4095, kNaN}, {0, -kInf}}) {
        auto v = ramp(4096);
        v[c.at] = c.value;
        writeRaw(f.dir.file("nf.raw"), v);
        std::vector<double> t(kN, 7.0);
        ASSERT_TRUE(f.p.LoadWaveformRAW(f.dir.file("nf.raw").c_str(), t.data(), kN));
        v[c.at] = 0.0;
        EXPECT_EQ(t, v) << c.at << " " << c.value;
    }

    // In a stretched file the bad value must not reach its neighbours.
    auto v = ramp(2048);
    // Source value 1000 lands at entry 2000. With it zeroed first, entry 1999 is half of value 999
    // and entry 2001 half of value 1001; zeroed only after stretching, both neighbours would
    // already have become infinite.
    v[1000] = kInf;
    writeRaw(f.dir.file("nf2.raw"), v);
    ASSERT_TRUE(f.p.LoadWaveformRAW(f.dir.file("nf2.raw").c_str(), f.table.data(), kN));
    EXPECT_EQ(f.table[2000], 0.0);
    EXPECT_DOUBLE_EQ(f.table[1999], 0.5 * v[999]);
    EXPECT_DOUBLE_EQ(f.table[2001], 0.5 * v[1001]);
}

// ---------------------------------------------------------------- WAVE files

TEST(WaveformWaveLoader, FilesMadeBySoxLoad)
{
    Fixture f;
    ASSERT_TRUE(SoxTools::haveSox()) << "sox is missing: make test installs it";

    // 16-bit mono, 4096 frames: the raw integer values, unscaled.
    std::vector<unsigned char> pcm;
    std::vector<double> expected(kN);
    for (int i = 0; i < kN; ++i) {
        // The peak of 20000 fits into 16 bits. The cast to unsigned keeps the two's complement
        // pattern, so the low 16 bits of a negative value are its 16-bit form.
        const int v = static_cast<int>(std::lround(20000.0 * std::sin(2 * kPi * i / kN + 0.3)));
        expected[i] = v;
        WaveBytes::put16(pcm, static_cast<uint32_t>(v));
    }
    writeFile(f.dir.file("s16.raw"), pcm);
    const std::string wav = f.dir.file("s16.wav");
    // A raw file has no header, so sox must be told the sample type, rate and channel count.
    ASSERT_TRUE(run("sox -t s16 -r 44100 -c 1 " + quote(f.dir.file("s16.raw")) + " " + quote(wav)));
    ASSERT_TRUE(f.p.LoadWaveform(wav.c_str(), f.table.data(), kN));
    EXPECT_EQ(f.table, expected);

    // Stereo: the mean of the two channels.
    std::vector<double> lr;
    // Frames are interleaved, left then right. The channels carry different waves, so a loader
    // that took just one of them would miss the mean.
    for (int i = 0; i < kN; ++i) {
        lr.push_back(std::sin(2 * kPi * i / kN));
        lr.push_back(0.5 * std::cos(6 * kPi * i / kN));
    }
    writeRaw(f.dir.file("st.f64"), lr);
    const std::string st = f.dir.file("st.wav");
    ASSERT_TRUE(run("sox -t f64 -r 44100 -c 2 " + quote(f.dir.file("st.f64")) + " -e floating-point -b 64 " + quote(st)));
    ASSERT_TRUE(f.p.LoadWaveform(st.c_str(), f.table.data(), kN));
    const auto stSox = soxSamples(st);
    ASSERT_EQ(stSox.size(), 2u * kN);
    for (int i = 0; i < kN; ++i)
        ASSERT_DOUBLE_EQ(f.table[i], (stSox[2 * i] + stSox[2 * i + 1]) / 2) << i;

    // Other lengths go through the cycle resampler.
    for (int frames : {2048, 1000}) {
        std::vector<double> src(frames);
        for (int i = 0; i < frames; ++i)
            src[i] = std::sin(2 * kPi * i / frames);
        writeRaw(f.dir.file("m.f64"), src);
        const std::string m = f.dir.file("m.wav");
        ASSERT_TRUE(run("sox -t f64 -r 44100 -c 1 " + quote(f.dir.file("m.f64")) + " -e floating-point -b 64 " + quote(m)));
        ASSERT_TRUE(f.p.LoadWaveform(m.c_str(), f.table.data(), kN)) << frames;
        const auto mSox = soxSamples(m);
        ASSERT_EQ(mSox.size(), static_cast<std::size_t>(frames));
        std::vector<double> want(kN);
        resampleCycle(mSox.data(), mSox.size(), want.data(), want.size());
        EXPECT_EQ(f.table, want) << frames;
        // The comparison above has the same resampler on both sides and could not show an error in
        // it. This one measures against the ideal sine; the tolerance leaves room for
        // interpolation and for the rounding in sox.
        for (int i = 0; i < kN; ++i)
            ASSERT_NEAR(f.table[i], std::sin(2 * kPi * i / kN), 1e-5) << frames << " " << i;
    }
}

TEST(WaveformWaveLoader, RefusalsNonFiniteSamplesAndTheFileNameRule)
{
    Fixture f;
    // A refused WAVE file leaves the table as it was.
    writeFile(f.dir.file("bad.wav"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    std::vector<double> t(kN, 7.0);
    // bad.wav is a 12-byte RIFF/WAVE header with no format or data chunk after it; none.wav does
    // not exist.
    EXPECT_FALSE(f.p.LoadWaveform(f.dir.file("bad.wav").c_str(), t.data(), kN));
    EXPECT_FALSE(f.p.LoadWaveform(f.dir.file("none.wav").c_str(), t.data(), kN));
    EXPECT_EQ(t, std::vector<double>(kN, 7.0));

    std::vector<float> frames(1000);
    for (int i = 0; i < 1000; ++i)
        frames[i] = static_cast<float>(std::sin(2 * kPi * i / 1000));
    frames[10] = std::numeric_limits<float>::quiet_NaN();
    frames[500] = std::numeric_limits<float>::infinity();
    writeFile(f.dir.file("nf.wav"), WaveBytes::float32Mono(frames));
    // 1000 frames have to be resampled to 4096, and a NaN that entered the interpolation could
    // spread to several entries, hence the check of the whole table.
    ASSERT_TRUE(f.p.LoadWaveform(f.dir.file("nf.wav").c_str(), t.data(), kN));
    for (double v : t)
        ASSERT_TRUE(std::isfinite(v));

    // ".wav" in lower case anywhere in the path means WAVE; anything else raw.
    const auto values = ramp(4096);
    writeRaw(f.dir.file("upper.WAV"), values);
    ASSERT_TRUE(f.p.LoadWaveform(f.dir.file("upper.WAV").c_str(), t.data(), kN));
    EXPECT_EQ(t, values);
    // The name selects the WAVE reader, but the content is plain doubles. The first value is 0.0,
    // so the file begins with eight zero bytes instead of RIFF and is refused.
    writeRaw(f.dir.file("x.wav.raw"), values);
    EXPECT_FALSE(f.p.LoadWaveform(f.dir.file("x.wav.raw").c_str(), t.data(), kN));
}

// ---------------------------------------------------------------- start-up files

TEST(WaveformStartupFiles, PathsAndTheEnvironmentVariable)
{
    WaveformProvider p;
    EXPECT_EQ(p.getUserWaveformPath(1), "waveforms/user01.raw");
    p.setWorkingDirectory("/x/y");
    EXPECT_EQ(p.getUserWaveformPath(16), "/x/y/waveforms/user16.raw");
    EXPECT_EQ(p.getWorkingDirectory(), "/x/y");

    {
        const ScopedEnvironment set(WaveformProvider::kEnvWorkingDirectory, "/from/env");
        ASSERT_TRUE(set.ok);
        p.setWorkingDirectory("");
        EXPECT_EQ(p.getWorkingDirectory(), "/from/env");
        p.setWorkingDirectory("/x/y");
        // The directory is set to /x/y first, to show that null goes back to the environment
        // variable instead of keeping the earlier value.
        p.setWorkingDirectory(nullptr);
        EXPECT_EQ(p.getWorkingDirectory(), "/from/env");
    }
    const ScopedEnvironment cleared(WaveformProvider::kEnvWorkingDirectory, nullptr);
    ASSERT_TRUE(cleared.ok);
    p.setWorkingDirectory("");
    EXPECT_EQ(p.getWorkingDirectory(), "");
}

TEST(WaveformStartupFiles, WithoutAWorkingDirectoryTheSlotsReadTheCurrentFolder)
{
    // The binary's own folder holds no waveforms folder: every slot keeps
    // its built-in cycle.
    ASSERT_TRUE(gOwnWorkingFolder.ok());
    ASSERT_FALSE(std::filesystem::exists("waveforms"));
    // Never calls makeWaveforms, so the equality below also shows that the constructor alone fills
    // the slots with their built-in cycles.
    const WaveformProvider constructed;
    WaveformProvider builtIn;
    builtIn.makeWaveforms();
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ(builtIn.getUserWaveform(slot), constructed.getUserWaveform(slot)) << slot;

    // builtIn was filled before this change of folder and therefore still holds the built-in
    // cycles to compare with.
    const ScopedWorkingFolder here;
    ASSERT_TRUE(here.ok());
    std::filesystem::create_directory("waveforms");
    writeRaw("waveforms/user05.raw", ramp(4096, 0.5));
    WaveformProvider p;
    ASSERT_EQ(p.getWorkingDirectory(), "");
    p.makeWaveforms();
    const auto want = ramp(4096, 0.5);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), p.getUserWaveform(5).begin()));
    EXPECT_EQ(p.getUserWaveform(4), builtIn.getUserWaveform(4));
    // Without this, a built-in cycle that happened to equal the file would hide a slot that was
    // never loaded.
    EXPECT_NE(p.getUserWaveform(5), builtIn.getUserWaveform(5));
}

TEST(WaveformStartupFiles, SlotFilesReplaceTheirBuiltInCyclesOnly)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("waveforms"));
    // Each slot gets its own scale, 0.1 for slot 1 and 1.6 for slot 16, so a file loaded into the
    // wrong slot is noticed.
    auto fileFor = [](int slot) { return ramp(4096, 0.1 * slot); };
    // These slots are both ends of the range and the step from one digit to two, where the file
    // name changes from a padded user01 to user10.
    for (int slot : {1, 10, 11, 16})
        writeRaw(dir.file("waveforms/user" + std::string(slot < 10 ? "0" : "") + std::to_string(slot) + ".raw"), fileFor(slot));
    // Damaged files must still give playable, finite sets.
    auto nf = ramp(4096);
    nf[3] = kNaN;
    nf[77] = kInf;
    nf[4095] = -kInf;
    writeRaw(dir.file("waveforms/user02.raw"), nf);
    // Each value is finite, but the step from 1e308 to -1e308 is 2e308, beyond the largest double
    // of about 1.8e308, so a plain difference of neighbours would overflow.
    writeRaw(dir.file("waveforms/user03.raw"), std::vector<double>{1e308, -1e308, 1e308, -1e308, 1e308});

    WaveformProvider builtIn;
    WaveformProvider p;
    p.setWorkingDirectory(dir.path().c_str());
    p.makeWaveforms();
    for (int slot = 1; slot <= 16; ++slot) {
        const WaveformCycle& t = p.getUserWaveform(slot);
        if (slot == 1 || slot == 10 || slot == 11 || slot == 16) {
            const auto want = fileFor(slot);
            EXPECT_TRUE(std::equal(t.begin(), t.end(), want.begin())) << slot;
        } else if (slot > 3) {
            EXPECT_EQ(t, builtIn.getUserWaveform(slot)) << slot;
        }
    }
    // Turns the damaged input into the expected slot 2: the three bad values become zero and the
    // rest stay as written.
    nf[3] = nf[77] = nf[4095] = 0.0;
    EXPECT_TRUE(std::equal(nf.begin(), nf.end(), p.getUserWaveform(2).begin()));

    // genTables comes after makeWaveforms, since the sets are built from the cycles that call put
    // into the slots.
    p.genTables();
    EXPECT_GT(p.getWaveTable(Types::kWaveUser1 + 1).getNumWaveTables(), 0);
    for (int k = Types::kWaveUser1; k <= Types::kWaveUser16; ++k)
        EXPECT_TRUE(allFinite(p.getWaveTable(k))) << k;
}

// ---------------------------------------------------------------- hand-over

TEST(WaveformHandOver, LoadThenTakeOverSwapsTheSetWithoutAllocating)
{
    Fixture f;
    auto v = ramp(4096, 5.0);
    writeRaw(f.dir.file("one.raw"), v);
    writeRaw(f.dir.file("two.raw"), ramp(4096, -2.0));
    // The load action takes the wave as a fraction, here the index divided by 42.0, and not as the
    // index itself.
    const double user5 = (Types::kWaveUser1 + 4) / 42.0;
    // A copy, not a reference: it is compared after the take-over to show that an editor load
    // changes the table set but leaves the slot's cycle alone.
    const WaveformCycle builtIn = f.p.getUserWaveform(5);

    f.p.loadWaveformAction(user5, f.dir.file("one.raw").c_str());
    EXPECT_TRUE(f.p.isWaveformPending());
    // A second load while the first waits is ignored.
    f.p.loadWaveformAction(user5, f.dir.file("two.raw").c_str());

    const WaveTable& set = f.p.getWaveTable(Types::kWaveUser1 + 4);
    // The finished load must not show in the set before the take-over, although it is already
    // pending.
    EXPECT_EQ(set.getNumWaveTables(), 0);
    {
        // The take-over belongs to the audio thread, where a memory allocation could stall the
        // sound.
        AllocCounter::Scope alloc;
        f.p.updateLoadedWaveform();
        EXPECT_EQ(alloc.stop(), 0u);
    }
    EXPECT_FALSE(f.p.isWaveformPending());

    double peak = 0;
    for (double x : v)
        peak = std::max(peak, std::fabs(x));
    // The loaded cycle is expected to be scaled to a peak of 0.999; a peak of 20, for instance,
    // gives the factor 0.04995.
    for (double& x : v)
        x *= 0.999 / peak;
    WaveTable want;
    want.genTables(v.data(), kN);
    ASSERT_GT(want.getNumWaveTables(), 0);
    // This also shows that the second load was dropped. Scaling to a common peak removes the
    // difference in size between the two files, but two.raw has a negative factor and would give
    // the inverted wave.
    expectSameSet(set, want);
    EXPECT_EQ(f.p.getUserWaveform(5), builtIn);

    // Without a pending load the take-over does nothing.
    f.p.updateLoadedWaveform();
    expectSameSet(set, want);

    // A failed load leaves nothing pending and the set as it was.
    f.p.loadWaveformAction(user5, f.dir.file("missing.raw").c_str());
    EXPECT_FALSE(f.p.isWaveformPending());
    f.p.updateLoadedWaveform();
    expectSameSet(set, want);
}

TEST(WaveformHandOver, DamagedFilesGiveFiniteSets)
{
    Fixture f;
    auto nf = ramp(2048);
    nf[0] = kNaN;
    nf[1500] = -kInf;
    writeRaw(f.dir.file("nf.raw"), nf);
    writeRaw(f.dir.file("huge.raw"), std::vector<double>(4096, 1e308));
    std::vector<float> frames(1000, 0.25f);
    frames[999] = std::numeric_limits<float>::infinity();
    frames[0] = std::numeric_limits<float>::quiet_NaN();
    // Adding the sine does not repair the bad samples: infinity plus a finite number stays
    // infinite and NaN stays NaN.
    for (int i = 0; i < 1000; ++i)
        frames[i] += static_cast<float>(0.5 * std::sin(2 * kPi * i / 1000));
    writeFile(f.dir.file("nf.wav"), WaveBytes::float32Mono(frames));

    // Every file goes to a slot of its own, so that the first and third sets are still there for
    // the counts at the end.
    int slot = Types::kWaveUser1;
    for (const char* name : {"nf.raw", "huge.raw", "nf.wav"}) {
        f.p.loadWaveformAction(slot / 42.0, f.dir.file(name).c_str());
        // A damaged file counts as loaded and becomes pending, unlike a missing one.
        EXPECT_TRUE(f.p.isWaveformPending()) << name;
        f.p.updateLoadedWaveform();
        EXPECT_TRUE(allFinite(f.p.getWaveTable(slot))) << name;
        ++slot;
    }
    // allFinite accepts an empty set, so these two must also hold tables. huge.raw is a constant
    // and is only asked to be finite.
    EXPECT_GT(f.p.getWaveTable(Types::kWaveUser1).getNumWaveTables(), 0);
    EXPECT_GT(f.p.getWaveTable(Types::kWaveUser1 + 2).getNumWaveTables(), 0);
}

// ---------------------------------------------------------------- exports

TEST(WaveformExports, HeaderTextAndRawDoubles)
{
    TempDir dir;
    WaveformProvider p;
    std::vector<double> v(12);
    for (int i = 0; i < 12; ++i)
        v[i] = (i - 5) / 3.0;
    const std::string h = dir.file("w.h");
    ASSERT_TRUE(p.saveWaveformToHeader(h.c_str(), v.data(), 12));
    // The text has seven decimals and ten values to a row. The tenth value, 1.3333333, still gets
    // its comma and space before the line break, while the last one is followed by the closing
    // brace.
    EXPECT_EQ(readText(h),
        "namespace Kraxwerke\n{\n  double gKxWaveform[] = {\n  "
        "-1.6666667, -1.3333333, -1.0000000, -0.6666667, -0.3333333, 0.0000000, 0.3333333, 0.6666667, 1.0000000, 1.3333333, \n  "
        "1.6666667, 2.0000000 };\n} // namespace Kraxwerke\n");
    EXPECT_FALSE(p.saveWaveformToHeader(dir.file("no/such/dir.h").c_str(), v.data(), 12));

    const std::string raw = dir.file("w.raw");
    p.saveWaveform(raw.c_str(), v.data(), 12);
    // The export is the bare doubles without a header, 96 bytes for 12 values, which is the form
    // the raw loader reads.
    EXPECT_EQ(readFile(raw), WaveBytes::f64(v));
}
