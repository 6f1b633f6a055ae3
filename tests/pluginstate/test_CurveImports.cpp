// Curve files a user hands the distortion: the WAVE import keeps the curve's
// ends, special files are refused at once, and a byte-order mark is skipped.
// Also the display producer, which runs on the audio thread.

#include "AllocCounter.h"
#include "CurveFileExtensions.h"
#include "DistortionFixture.h"
#include "SameBits.h"
#include "TempDir.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Kraxwerke;

namespace {

// Feeds the distortion curves from files made in a temporary folder and compares the resulting
// 512-point table, read out by curveOf(), with the expected one. writeWave() makes the WAVE input,
// and a refused import has to leave the table as it was. The last test takes the other direction:
// updateGUIData() fills arrays for the display, and its wave is compared bit by bit with a twin
// object's distort().
std::vector<double> curveOf(const Distortion& d)
{
    std::vector<double> points(512);
    for (int i = 0; i < 512; ++i)
        points[static_cast<std::size_t>(i)] = d.getLutValue(i);
    return points;
}

// A failed save is recorded, but the path is still returned, so the caller's import then fails as
// well. Callers reuse one name for several lengths, so each save has to replace the file before
// it.
std::string writeWave(const TempDir& dir, const std::string& name, const std::vector<double>& frames)
{
    const std::string path = dir.file(name);
    WaveFile file(path);
    file.setData(frames.data(), static_cast<int>(frames.size()));
    EXPECT_TRUE(file.saveData());
    return path;
}

} // namespace

TEST(CurveHandling, ExtensionChecks)
{
    // The extension counts anywhere in the path, not just at its end: "my.curve.CSV.txt" passes as
    // CSV and "dir.wav/curve" as WAVE. Mixed case such as ".Csv" is no CSV, though the source code
    // check accepts it, as it does the other CSV names here.
    const struct {
        const char* path;
        bool csv, wav, code;
    } rows[] = {
        {"a.csv", true, false, true},         {"my.curve.CSV.txt", true, false, true},
        {"curve.Csv", false, false, true},    {"a.WAV", false, true, false},
        {"a.h", false, false, true},          {"curve.txt", false, false, false},
        {"dir.wav/curve", false, true, false}, {"", false, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CheckCsvExtension(row.path), row.csv) << row.path;
        EXPECT_EQ(CheckWavExtension(row.path), row.wav) << row.path;
        EXPECT_EQ(CheckSourceCodeExtension(row.path), row.code) << row.path;
    }
}

TEST(CurveHandling, WaveImportKeepsBothEnds)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // One length below the 512 points of the table, one just above it and one far above it.
    for (const int n : {256, 513, 4096}) {
        std::vector<double> ramp(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            ramp[static_cast<std::size_t>(j)] = -1.0 + 2.0 * j / (n - 1);
        auto d = makeDistortion();
        ASSERT_TRUE(d->importLutDataFromWAVE(writeWave(dir, "ramp.wav", ramp))) << n;
        EXPECT_NEAR(d->getLutValue(0), -1.0, 1e-3) << n;
        EXPECT_NEAR(d->getLutValue(511), 1.0, 1e-3) << n;
        // Point 255 is just below the middle: -1 + 510/511 is about -0.00196. A mapping that put 0
        // there would miss by nearly twice the tolerance.
        EXPECT_NEAR(d->getLutValue(255), -1.0 + 2.0 * 255 / 511, 1e-3) << n;
    }
    // A whole sine cycle from end to end reads as the same cycle over the
    // 512 points; one of exactly 512 frames is taken as it is.
    for (const int n : {4096, 512}) {
        std::vector<double> sine(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            sine[static_cast<std::size_t>(j)] = std::sin(2.0 * std::numbers::pi * j / (n - 1));
        auto d = makeDistortion();
        ASSERT_TRUE(d->importLutDataFromWAVE(writeWave(dir, "sine.wav", sine))) << n;
        for (int i = 0; i < 512; ++i) {
            // With 4096 frames, point i belongs at frame i * 4095 / 511; point 255 falls near
            // frame 2043.5, between two frames. The division by 511 makes the last point close the
            // cycle.
            const double expected = n == 512 ? sine[static_cast<std::size_t>(i)] : std::sin(2.0 * std::numbers::pi * i / 511);
            ASSERT_NEAR(d->getLutValue(i), expected, 1e-3) << n << " point " << i;
        }
    }
}

TEST(CurveHandling, SpecialFilesAreRefusedAtOnce)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    auto d = makeDistortion();
    d->setType(typeValue(5));
    // Every refused import below must leave all 512 of these points untouched, so a table cleared
    // before the file was checked would show.
    const std::vector<double> before = curveOf(*d);
    for (const char* name : {"pipe.csv", "pipe.wav"}) {
        const std::string fifo = dir.file(name);
        // Nobody opens the pipe's writing end, so a plain blocking open for reading would never
        // return. The import has to refuse without such an open, or the test hangs.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_FALSE(d->importLutData(fifo)) << name;
        EXPECT_FALSE(d->importLutDataFromWAVE(fifo)) << name;
    }
    EXPECT_FALSE(d->importLutData(dir.path()));
    EXPECT_FALSE(d->importLutDataFromWAVE(dir.path()));
    EXPECT_EQ(curveOf(*d), before);
}

TEST(CurveHandling, CsvByteOrderMarkIsSkipped)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    auto source = makeDistortion();
    source->setType(typeValue(7));
    const std::string text = source->getLutDataString();
    // The mark sits directly before the first number. Were that number 0, a first value misread as
    // 0 because of the mark would go unnoticed.
    ASSERT_NE(source->getLutValue(0), 0.0);
    const std::string plain = dir.file("plain.csv");
    const std::string marked = dir.file("marked.csv");
    writeFile(plain, std::vector<unsigned char>(text.begin(), text.end()));
    std::vector<unsigned char> bytes = {0xEF, 0xBB, 0xBF};
    bytes.insert(bytes.end(), text.begin(), text.end());
    writeFile(marked, bytes);

    auto a = makeDistortion();
    auto b = makeDistortion();
    ASSERT_TRUE(a->importLutData(plain));
    ASSERT_TRUE(b->importLutData(marked));
    // Both file imports are compared with the same text parsed directly, not with the source
    // object, so rounding in the text cannot make them differ.
    auto fromText = makeDistortion();
    ASSERT_TRUE(fromText->setLutDataString(text));
    EXPECT_EQ(curveOf(*a), curveOf(*fromText));
    EXPECT_EQ(curveOf(*b), curveOf(*fromText));
}

// The display's test sine is shaped piece by piece in fixed arrays: nothing
// is allocated, and the points equal one distort() call over the whole cycle.
TEST(CurveHandling, DisplayProducerAllocatesNothing)
{
    // 65535 is the largest count a uint16_t holds; the small pair has different lengths for curve
    // and wave.
    for (const auto& [curveCount, waveCount] : {std::pair<uint16_t, uint16_t>{128, 120}, {65535, 65535}}) {
        auto shown = makeDistortion();
        auto twin = makeDistortion();
        // Two objects with equal settings, so that distort() on the twin starts from nothing the
        // display run left behind.
        for (Distortion* d : {shown.get(), twin.get()}) {
            d->setType(typeValue(12));
            d->setAmount(0.8);
        }
        std::vector<double> curve(curveCount);
        std::vector<double> wave(waveCount);
        {
            // The vectors are made before the scope opens, so only updateGUIData() itself is
            // counted.
            AllocCounter::Scope scope;
            shown->updateGUIData(curve.data(), curveCount, wave.data(), waveCount);
            EXPECT_EQ(scope.stop(), 0u) << waveCount;
        }
        std::vector<double> left(waveCount);
        // Dividing by waveCount, not by waveCount - 1, ends the cycle one step before it repeats.
        // The comparison is bit for bit, so the sine must be built the same way as the display's.
        for (int i = 0; i < waveCount; ++i)
            left[static_cast<std::size_t>(i)] = std::sin(2.0 * std::numbers::pi * i / waveCount);
        // Copied before the call, since distort() works in place on both channels.
        std::vector<double> right(left);
        twin->distort(left.data(), right.data(), nullptr, waveCount);
        EXPECT_TRUE(sameBits(wave, left)) << waveCount;
        // An eighth of the cycle, where the sine is near 0.707: index 15 of 120. Without this
        // check, two unshaped sines would also compare equal.
        const double plain = std::sin(2.0 * std::numbers::pi * (waveCount / 8) / waveCount);
        EXPECT_GT(std::fabs(wave[waveCount / 8] - plain), 1e-3) << "the sine was shaped";
    }
}
