/*
 * Checks a Distortion object's editable 512-point curve: the actions that reshape it, access by
 * point, position and whole array, and its ways out to and in from text, CSV, WAVE and C++ source.
 * A test usually makes an object, changes its curve and compares copies taken before and after, or
 * writes a file and has it read by another route such as sox or a compiler. A refused import or
 * setter must leave the curve as it was, and before init no call may have a lasting effect. Files
 * go to the temporary directory of the test.
 */
#include "AllocCounter.h"
#include "CommaLocale.h"
#include "DistoCurveActions.h"
#include "DistortionFixture.h"
#include "NumberText.h"
#include "SameBits.h"
#include "SoxTools.h"
#include "TempDir.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace Kraxwerke;
using namespace SoxTools;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Tests compare this exactly, some bit for bit, so the order of operations matters; 2.0 * k / 511
// - 1 may round differently.
std::vector<double> identity()
{
    std::vector<double> v(512);
    for (int k = 0; k < 512; ++k)
        v[static_cast<std::size_t>(k)] = (2.0 / 511) * k - 1;
    return v;
}

std::vector<double> curveOf(const Distortion& d)
{
    const double* p = d.getLutData();
    return p ? std::vector<double>(p, p + 512) : std::vector<double>();
}

// A curve with some shape, for tests that need more than the identity.
std::unique_ptr<Distortion> shaped(int type = 29)
{
    auto d = makeDistortion();
    d->setType(typeValue(type));
    return d;
}

std::string join(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "," : "") + fields[i];
    return text;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

double peakOf(const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

class DistortionCurveFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    void needSox() { ASSERT_TRUE(haveSox()) << "sox is missing: make test installs it (scripts/debian-packages.txt)"; }

    std::string soxi(const std::string& option, const std::string& file) { return SoxTools::soxi(dir, option, file); }

    // A file made by sox: "sox -r 44100 -n <args>".
    std::string soxMade(const std::string& name, const std::string& args)
    {
        // args is split at the '|': format options go before the output path, where sox expects
        // them, and effects after it. The '|' must be there, since without it the whole string
        // would land on both sides.
        const std::string path = dir.file(name);
        // -D: no dither, so silence stays silent.
        EXPECT_TRUE(run("sox -D -r 44100 -n " + args.substr(0, args.find('|')) + " " + quote(path) + " " +
                        args.substr(args.find('|') + 1)))
            << args;
        return path;
    }

    // sox's own reading of a file, as doubles (interleaved).
    std::vector<double> soxRead(const std::string& path)
    {
        const std::string raw = dir.file("raw.f64");
        EXPECT_TRUE(run("sox " + quote(path) + " -t f64 " + quote(raw)));
        return readF64(raw);
    }

    bool compiles(const std::string& path)
    {
        // -x c++ makes the compiler treat a .h path as source, and -fsyntax-only checks it without
        // leaving an object file.
        return run(std::string(ZV_TEST_CXX) + " -std=c++20 -fsyntax-only -x c++ " + quote(path));
    }

    TempDir dir;
};

} // namespace

TEST(DistortionCurveActions, Normalize)
{
    auto d = makeDistortion();
    std::vector<double> half = identity();
    // Halving is exact in binary, and so is dividing by the resulting peak of 0.5, so the identity
    // must come back without rounding error.
    for (double& v : half)
        v *= 0.5;
    d->setLutData(half.data(), 512);
    d->dataAction(Types::kDistoCurveNormalize);
    EXPECT_EQ(curveOf(*d), identity());

    // Dividing by such a peak would give NaN or blow tiny values up to full scale, so the curve
    // must stay as it is.
    for (double peak : {0.0, 1e-17}) {
        std::vector<double> tiny(512, 0.0);
        tiny[300] = -peak;
        tiny[7] = peak / 2;
        d->setLutData(tiny.data(), 512);
        d->dataAction(Types::kDistoCurveNormalize);
        EXPECT_EQ(curveOf(*d), tiny) << peak;
    }
}

TEST(DistortionCurveActions, SmoothRunsForwardThenBackward)
{
    const double a = 0.3, b = -0.7;
    // Forward, the second point becomes the mean of both, -0.2; backward, the first is averaged
    // with that result, giving 0.05.
    double p[2] = {a, b};
    CurveActions::smooth(p, 2);
    EXPECT_EQ(p[0], (a + (a + b) / 2) / 2);
    EXPECT_EQ(p[1], (a + b) / 2);

    double one[1] = {0.4};
    CurveActions::smooth(one, 1);
    EXPECT_EQ(one[0], 0.4);

    // The first point is held before the pass goes on from it.
    double three[3] = {3.0, -1.0, -1.0};
    // 3.0 is held to 1, so the forward pass gives 1, 0, -0.5. Coming back, 0 and -0.5 average to
    // -0.25, then 1 and -0.25 to 0.375.
    CurveActions::smooth(three, 3);
    EXPECT_EQ(three[0], 0.375);
    EXPECT_EQ(three[1], -0.25);
    EXPECT_EQ(three[2], -0.5);

    auto d = makeDistortion();
    // setLutValue stores values beyond 1 as they are, so the smoothing itself has to bring them
    // into range.
    d->setLutValue(0, 3.0);
    d->setLutValue(511, -5.0);
    d->dataAction(Types::kDistoCurveSmooth);
    for (double v : curveOf(*d))
        ASSERT_LE(std::fabs(v), 1.0);
}

TEST(DistortionCurveActions, ZeroCrossingQuantizeResetRestore)
{
    auto d = makeDistortion();
    const std::vector<double> flat(512, 0.8);
    d->setLutData(flat.data(), 512);
    d->dataAction(Types::kDistoCurveSmoothZeroCrossing);
    EXPECT_EQ(d->getLutValue(255), 0.0);
    EXPECT_EQ(d->getLutValue(256), 0.0);
    EXPECT_EQ(d->getLutValue(248), 0.8 * 0.875);
    EXPECT_EQ(d->getLutValue(263), 0.8 * 0.875);
    EXPECT_EQ(d->getLutValue(247), 0.8);
    EXPECT_EQ(d->getLutValue(264), 0.8);

    d->dataAction(Types::kDistoCurveReset);
    d->dataAction(Types::kDistoCurveQuantize);
    const std::vector<double> id = identity();
    // Each run of 32 points takes the value of its first one, giving 16 steps: point 40 reads
    // point 32. The last step starts at 480, so even point 511 ends near 0.879 and not at 1.
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(d->getLutValue(k), id[static_cast<std::size_t>(32 * (k / 32))]) << k;
    EXPECT_NEAR(d->getLutValue(511), 64.0 * 15 / 511 - 1, 1e-15);

    // Reset puts all three arrays back, the working one included.
    d->setLutValue(20, 0.9);
    double l = 0.1, r = 0.1;
    d->setAmount(1.0);
    d->distort(&l, &r, nullptr, 1);
    d->dataAction(Types::kDistoCurveReset);
    const LookUp* c = d->getCurrentCurve();
    EXPECT_TRUE(sameBits(c->primary(), id.data(), 512));
    EXPECT_TRUE(sameBits(c->secondary(), id.data(), 512));
    EXPECT_TRUE(sameBits(c->working(), id.data(), 512));

    // Restore reloads the type's catalogue curve; type 0 and 42 have Linear.
    for (int type : {0, 29, 42}) {
        d->setType(typeValue(type));
        d->dataAction(Types::kDistoCurveAddNoise);
        d->dataAction(Types::kDistoCurveRestore);
        // Loading holds values to -1 .. 1, so the provider's raw points are clamped before
        // comparing.
        const double* source = type == 29 ? sharedProvider().GrimmtockDrive1.data.get() : sharedProvider().Linear.data.get();
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(d->getLutValue(k), std::clamp(source[k], -1.0, 1.0)) << type << " " << k;
    }
}

TEST(DistortionCurveActions, UnknownActionsChangeNothing)
{
    auto d = shaped();
    const std::vector<double> before = curveOf(*d);
    for (int action : {6, 8, -1, 100}) {
        d->dataAction(static_cast<Types::eDistoCurveAction>(action));
        EXPECT_EQ(curveOf(*d), before) << action;
    }
}

TEST(DistortionCurveActions, NoiseIsDrawnOnceAndCopied)
{
    auto a = shaped(35);
    auto b = shaped(35);
    // 0.5 selects setting 1 for both, as checked further down. b keeps its own settings until the
    // copy, so they must travel with the curve.
    a->setInterpolation(0.5);
    a->setPolarity(0.5);
    const std::vector<double> before = curveOf(*a);
    a->dataAction(Types::kDistoCurveAddNoise);
    const std::vector<double> after = curveOf(*a);
    int moved = 0;
    for (int k = 0; k < 512; ++k) {
        const double was = before[static_cast<std::size_t>(k)], now = after[static_cast<std::size_t>(k)];
        ASSERT_LE(std::fabs(now - was), 0.0777 + 1e-15) << k;
        ASSERT_LE(std::fabs(now), 1.0) << k;
        moved += now != was;
    }
    EXPECT_GT(moved, 400);

    // Copying must take over the drawn noise, not draw it again, so the arrays match to the bit.
    b->copyLutData(a.get());
    const LookUp* ca = a->getCurrentCurve();
    const LookUp* cb = b->getCurrentCurve();
    EXPECT_TRUE(sameBits(ca->primary(), cb->primary(), 512));
    EXPECT_TRUE(sameBits(ca->secondary(), cb->secondary(), 512));
    EXPECT_TRUE(sameBits(ca->working(), cb->working(), 512));
    EXPECT_EQ(cb->interpolation, 1);
    EXPECT_EQ(cb->polarityMode, 1);
    EXPECT_EQ(cb->name, ca->name);

    // A second draw is new noise.
    a->setLutData(before.data(), 512);
    a->dataAction(Types::kDistoCurveAddNoise);
    EXPECT_NE(curveOf(*a), after);
}

TEST(DistortionCurveActions, PointAccess)
{
    auto d = makeDistortion();
    // A single point is stored as given, even 3.0, unlike whole-array writes, which hold values to
    // 1. Non-finite values are replaced by 0 in both.
    d->setLutValue(10, 3.0);
    EXPECT_EQ(d->getLutValue(10), 3.0);
    d->setLutValue(11, kNaN);
    EXPECT_EQ(d->getLutValue(11), 0.0);
    d->setLutValue(12, -kInf);
    EXPECT_EQ(d->getLutValue(12), 0.0);
    const std::vector<double> before = curveOf(*d);
    // An index outside 0 to 511 is ignored on writing and reads as 0.
    d->setLutValue(512, 0.5);
    d->setLutValue(-1, 0.5);
    EXPECT_EQ(curveOf(*d), before);
    EXPECT_EQ(d->getLutValue(512), 0.0);
    EXPECT_EQ(d->getLutValue(-1), 0.0);

    // The overload is picked by argument type: an int is a point index, a double a position from 0
    // to 1. Position 0.5 is 255.5 cut to 255, and 1.0 means point 511 while the int 1 means the
    // second point.
    d->setLutValue(0.5, 0.77);
    EXPECT_EQ(d->getLutValue(255), 0.77);
    // Positions are held to 0 .. 1, and NaN counts as 0.
    const std::pair<double, int> positions[] = {{0.0, 0}, {0.5, 255}, {1.0, 511}, {-3.0, 0}, {kNaN, 0}, {9.0, 511}};
    auto s = shaped();
    for (const auto& [x, index] : positions)
        EXPECT_EQ(s->getLutValue(x), s->getLutValue(index)) << x;

    std::vector<double> values = identity();
    values[3] = kNaN;
    values[4] = 2.0;
    values[5] = -kInf;
    d->setLutData(values.data(), 512);
    EXPECT_EQ(d->getLutValue(3), 0.0);
    EXPECT_EQ(d->getLutValue(4), 1.0);
    EXPECT_EQ(d->getLutValue(5), 0.0);
    const std::vector<double> set = curveOf(*d);
    // 600 values are enough for lengths 511 and 513, but not for 512 + 65536, which must be
    // refused before anything is read past the end. Cut to 16 bits, that length would look like
    // 512.
    const std::vector<double> other(600, 0.25);
    d->setLutData(other.data(), 511);
    d->setLutData(other.data(), 513);
    d->setLutData(other.data(), 512 + 65536); // not cut to 16 bits
    d->setLutData(nullptr, 512);
    EXPECT_EQ(curveOf(*d), set);
}

TEST(DistortionCurveActions, UserBufferAndCopies)
{
    auto d = makeDistortion();
    for (int k = 0; k < 512; ++k)
        d->setUserLutValue(k, k % 3 == 0 ? 1.5 : -0.001 * k);
    d->setUserLutValue(7, kNaN);
    d->setUserLutValue(512, 0.3);
    d->applyUserData();
    for (int k = 0; k < 512; ++k) {
        const double expected = k == 7 ? 0.0 : (k % 3 == 0 ? 1.0 : -0.001 * k);
        ASSERT_EQ(d->getLutValue(k), expected) << k;
    }
    // Applied again to another type: the buffer is kept.
    d->setType(typeValue(3));
    // setType has loaded another curve in between, so the 1.0 at point 3 comes from the kept
    // buffer.
    d->applyUserData();
    EXPECT_EQ(d->getLutValue(3), 1.0);

    const std::vector<double> before = curveOf(*d);
    d->copyLutData(nullptr);
    d->copyLutData(d.get());
    EXPECT_EQ(curveOf(*d), before);
}

TEST(DistortionCurveActions, NothingHappensBeforeInit)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string csv = dir.file("c.csv");
    writeFile(csv, {'0', '.', '5'});
    auto ready = shaped();

    // Constructed but without init: getters answer with 0, null or empty text, and loads and saves
    // report false.
    Distortion d(sharedProvider());
    EXPECT_EQ(d.getLutValue(0), 0.0);
    EXPECT_EQ(d.getLutValue(0.5), 0.0);
    EXPECT_EQ(d.getLutData(), nullptr);
    EXPECT_EQ(d.getLutDataString(), "");
    EXPECT_EQ(d.getDistortionTypeText(), "");
    EXPECT_FALSE(d.setLutDataString(ready->getLutDataString()));
    EXPECT_FALSE(d.importLutData(csv));
    EXPECT_FALSE(d.importLutDataFromWAVE(csv));
    // The five saves share one signature, so member pointers let one loop cover them. The path
    // lies in an existing directory, so the refusal has to come from the object.
    for (const auto& save : {&Distortion::exportToCsv, &Distortion::exportToWAVE, &Distortion::exportLutDataToCode,
                             &Distortion::writeToHeaderFile, &Distortion::saveDistortionData})
        EXPECT_FALSE((d.*save)(dir.file("out")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));

    d.setLutValue(3, 0.5);
    d.setLutValue(0.5, 0.5);
    d.setUserLutValue(4, 0.5);
    d.applyUserData();
    const std::vector<double> v(512, 0.5);
    d.setLutData(v.data(), 512);
    d.copyLutData(ready.get());
    ready->copyLutData(&d);
    for (int action = 0; action <= 8; ++action)
        d.dataAction(static_cast<Types::eDistoCurveAction>(action));
    EXPECT_EQ(d.getLutData(), nullptr);

    // init then finds every curve as it was built, the staging buffer too.
    d.init();
    EXPECT_EQ(curveOf(d), identity());
    // The 0.5 staged for point 4 before init must be gone, so applying the buffer gives the
    // identity again.
    d.applyUserData();
    EXPECT_EQ(curveOf(d), identity());
    EXPECT_EQ(curveOf(*ready), curveOf(*shaped()));
}

TEST(DistortionCurveActions, EditingDoesNotAllocate)
{
    auto a = shaped(40);
    auto b = makeDistortion(); // "Linear": a shorter name than a's
    const std::vector<double> values(512, 0.1);
    AllocCounter::Scope scope;
    for (int action = 0; action <= 8; ++action)
        a->dataAction(static_cast<Types::eDistoCurveAction>(action));
    a->setLutValue(3, 0.2);
    a->setLutValue(0.7, 0.2);
    a->setLutData(values.data(), 512);
    a->setUserLutValue(5, 0.3);
    a->applyUserData();
    b->copyLutData(a.get());
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_EQ(b->getDistortionTypeText(), "Quorrash/P:ELVAR");
}

TEST(DistortionCurveText, IdentityText)
{
    auto d = makeDistortion();
    const std::string text = d->getLutDataString();
    EXPECT_EQ(text.rfind("-1.0000000000,-0.9960861057,", 0), 0u);
    ASSERT_GE(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 13), ",1.0000000000");
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 511);
    // 256 negative fields of 13 characters and 256 positive ones of 12 make 6400, plus 511 commas.
    EXPECT_EQ(text.size(), 6911u);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
}

TEST(DistortionCurveText, RoundTrip)
{
    auto d = shaped(39);
    // Noise gives values that ten decimals cannot hold exactly. Rounding moves a point by at most
    // 5e-11, but the text of the reloaded curve must be identical.
    d->dataAction(Types::kDistoCurveAddNoise);
    const std::string text = d->getLutDataString();
    const std::vector<double> before = curveOf(*d);
    auto e = makeDistortion();
    ASSERT_TRUE(e->setLutDataString(text));
    EXPECT_EQ(e->getLutDataString(), text);
    for (int k = 0; k < 512; ++k)
        ASSERT_NEAR(e->getLutValue(k), before[static_cast<std::size_t>(k)], 5e-11) << k;
}

TEST(DistortionCurveText, Parse)
{
    // Point k holds (k % 10) / 1000, so points 11 and 511 are both 0.001.
    std::vector<std::string> base(512);
    for (int k = 0; k < 512; ++k)
        base[static_cast<std::size_t>(k)] = "0.00" + std::to_string(k % 10);
    auto with = [&](std::vector<std::pair<int, std::string>> changes) {
        std::vector<std::string> f = base;
        for (auto& [i, s] : changes)
            f[static_cast<std::size_t>(i)] = s;
        return join(f);
    };
    const std::vector<std::string> fewer(base.begin(), base.begin() + 511);
    std::vector<std::string> more = base;
    more.push_back("0.9");

    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::vector<std::pair<int, double>> points;
    };
    // An empty field between commas counts as 0, but the nothing after a trailing comma is no
    // 512th value. Extra values are dropped, and line breaks do not separate, so 512 lines without
    // commas fail. A number is read from the start of a field as far as it goes: "0.5abc" is 0.5
    // and "abc" is 0.
    const Case cases[] = {
        {"511 values", join(fewer), false, {}},
        {"511 values, trailing comma", join(fewer) + ",", false, {}},
        {"513 values", join(more), true, {{511, 0.001}}},
        {"512 values, trailing comma", join(base) + ",", true, {{511, 0.001}}},
        {"512 values and CRLF", join(base) + "\r\n", true, {{511, 0.001}}},
        {"non-finite fields", with({{0, "nan"}, {1, "inf"}, {2, "-inf"}, {3, "1e400"}}), true,
         {{0, 0.0}, {1, 0.0}, {2, 0.0}, {3, 0.0}}},
        {"held", with({{4, "3.5"}, {5, "-7"}}), true, {{4, 1.0}, {5, -1.0}}},
        {"empty and non-numeric", with({{6, ""}, {7, "abc"}}), true, {{6, 0.0}, {7, 0.0}}},
        {"prefixes", with({{8, "0.5abc"}, {9, "  +0.25"}}), true, {{8, 0.5}, {9, 0.25}, {10, 0.0}}},
        {"line breaks only", [&] {
             std::string t;
             for (const auto& f : base)
                 t += f + "\n";
             return t;
         }(), false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        // Starting from a shaped curve makes a half-applied text visible: a refused one must not
        // leave even a part of its values.
        auto d = shaped();
        const std::vector<double> before = curveOf(*d);
        EXPECT_EQ(d->setLutDataString(c.text), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(curveOf(*d), before) << c.what;
            continue;
        }
        EXPECT_EQ(d->getLutValue(11), 0.001) << c.what;
        for (const auto& [i, v] : c.points)
            EXPECT_EQ(d->getLutValue(i), v) << c.what << " point " << i;
    }
}

TEST_F(DistortionCurveFiles, CsvExportAndImport)
{
    auto d = shaped(33);
    const std::string path = dir.file("curve.csv");
    ASSERT_TRUE(d->exportToCsv(path));
    EXPECT_EQ(readText(path), d->getLutDataString());

    auto e = makeDistortion();
    ASSERT_TRUE(e->importLutData(path));
    EXPECT_EQ(e->getLutDataString(), d->getLutDataString());
    EXPECT_FALSE(e->importLutData(dir.file("missing.csv")));
}

TEST_F(DistortionCurveFiles, CsvImportIsBounded)
{
    auto d = shaped();
    const std::vector<double> before = curveOf(*d);
    // /dev/zero never ends, so the import must stop by its own limit instead of waiting for the
    // end of the file.
    EXPECT_FALSE(d->importLutData("/dev/zero"));
    EXPECT_EQ(curveOf(*d), before);

    // 600 values, then 5 MB of digits that are never read.
    std::string text;
    // Point 0 gets 0.100 and point 511 gets 0.611, and the 600 fields take only 3600 bytes. The
    // whole file is far over 1 MiB and still loads, because enough values come early.
    for (int k = 0; k < 600; ++k)
        text += "0." + std::to_string(100 + k % 800) + ",";
    text.append(5u << 20, '7');
    const std::string path = dir.file("long.csv");
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    ASSERT_TRUE(d->importLutData(path));
    EXPECT_EQ(d->getLutValue(0), 0.100);
    EXPECT_EQ(d->getLutValue(511), 0.611);

    // Over 1 MiB without 512 values fails.
    std::string sparse(2u << 20, ' ');
    // The 512 good values start only after 2 MiB of blanks, out of reach of the limit. The curve
    // of the previous import must remain.
    sparse += join(std::vector<std::string>(512, "0.5"));
    const std::string far = dir.file("far.csv");
    writeFile(far, std::vector<unsigned char>(sparse.begin(), sparse.end()));
    EXPECT_FALSE(d->importLutData(far));
    EXPECT_EQ(d->getLutValue(0), 0.100);
}

TEST_F(DistortionCurveFiles, WaveExportIsReadBySox)
{
    needSox();
    auto d = shaped(41);
    const std::string path = dir.file("curve.wav");
    ASSERT_TRUE(d->exportToWAVE(path));
    EXPECT_EQ(soxi("-c", path), "1");
    EXPECT_EQ(soxi("-r", path), "44100");
    EXPECT_EQ(soxi("-s", path), "512");
    EXPECT_EQ(soxi("-b", path), "32");
    EXPECT_EQ(soxi("-e", path), "Floating Point PCM");

    const std::string dat = dir.file("curve.dat");
    ASSERT_TRUE(run("sox " + quote(path) + " -t dat " + quote(dat)));
    std::vector<double> values;
    for (const std::string& line : splitLines(readText(dat))) {
        // sox writes header lines starting with ';', then a time and a sample value on each line.
        if (line.empty() || line[0] == ';')
            continue;
        const char* end = nullptr;
        NumberText::parse(line.c_str(), &end); // the time column
        values.push_back(NumberText::parse(end));
    }
    ASSERT_EQ(values.size(), 512u);
    for (int k = 0; k < 512; ++k)
        ASSERT_NEAR(values[static_cast<std::size_t>(k)], d->getLutValue(k), 1e-7) << k;
}

TEST_F(DistortionCurveFiles, WaveImportOfSoxFiles)
{
    needSox();
    // 512 float frames with peak 0.5 are copied and doubled.
    {
        // 86.1328125 Hz is 44100 / 512, one full cycle in 512 frames.
        const std::string f = soxMade("half.wav", "-c 1 -b 32 -e floating-point|synth 512s sine 86.1328125 vol 0.5");
        const std::vector<double> src = soxRead(f);
        ASSERT_EQ(src.size(), 512u);
        EXPECT_NEAR(peakOf(src), 0.5, 1e-6);
        auto d = shaped();
        ASSERT_TRUE(d->importLutDataFromWAVE(f));
        for (int k = 0; k < 512; ++k)
            ASSERT_NEAR(d->getLutValue(k), src[static_cast<std::size_t>(k)] / peakOf(src), 1e-12) << k;
    }
    // Two cycles in 1024 16-bit frames shrink to 512 points in step with
    // the source.
    {
        const std::string f = soxMade("two.wav", "-c 1 -b 16|synth 1024s sine 86.1328125");
        const std::vector<double> src = soxRead(f);
        ASSERT_EQ(src.size(), 1024u);
        auto d = shaped();
        ASSERT_TRUE(d->importLutDataFromWAVE(f));
        const std::vector<double> got = curveOf(*d);
        EXPECT_NEAR(peakOf(got), 1.0, 1e-15);
        // Point k lies near source frame 2k. The sine moves by at most 2 * pi / 512, about 0.012,
        // per frame, so 0.05 allows a shift of four frames; four points at each end are left out.
        for (int k = 4; k < 508; ++k)
            ASSERT_NEAR(got[static_cast<std::size_t>(k)], src[static_cast<std::size_t>(2 * k)] / peakOf(src), 0.05) << k;
    }
    // Stereo gives the mean of its channels.
    {
        const std::string f = soxMade("stereo.wav", "-c 2 -b 16|synth 512s sine 86.1328125 sine 258.3984375");
        const std::vector<double> src = soxRead(f);
        ASSERT_EQ(src.size(), 1024u);
        std::vector<double> mean(512);
        // Samples are interleaved, so frame k is at 2k and 2k + 1. The peak used for scaling is
        // that of the mean, not of either channel.
        for (std::size_t k = 0; k < 512; ++k)
            mean[k] = (src[2 * k] + src[2 * k + 1]) / 2;
        auto d = shaped();
        ASSERT_TRUE(d->importLutDataFromWAVE(f));
        for (int k = 0; k < 512; ++k)
            ASSERT_NEAR(d->getLutValue(k), mean[static_cast<std::size_t>(k)] / peakOf(mean), 1e-12) << k;
    }
    // Any length, down to a single frame.
    for (int n : {1, 2, 3, 511, 513, 200000}) {
        // A sine would start at 0 and make a single frame silent; the square wave gives even one
        // frame a peak that can be scaled to 1.
        const std::string f = soxMade("n.wav", "-c 1 -b 16|synth " + std::to_string(n) + "s square 86.1328125");
        auto d = shaped();
        ASSERT_TRUE(d->importLutDataFromWAVE(f)) << n;
        const std::vector<double> got = curveOf(*d);
        for (double v : got)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0) << n;
        EXPECT_NEAR(peakOf(got), 1.0, 1e-15) << n;
    }
    // Silence imports as a flat zero curve.
    {
        const std::string f = soxMade("zero.wav", "-c 1 -b 16|trim 0 512s");
        auto d = shaped();
        ASSERT_TRUE(d->importLutDataFromWAVE(f));
        // A peak of 0 must not be divided by, which would turn the curve into NaN.
        EXPECT_EQ(curveOf(*d), std::vector<double>(512, 0.0));
    }
}

TEST_F(DistortionCurveFiles, WaveImportRefusesBadFilesAndCleansBadFrames)
{
    auto d = shaped();
    const std::vector<double> before = curveOf(*d);
    WaveBytes::Spec empty;
    const std::string emptyPath = dir.file("empty.wav");
    writeFile(emptyPath, WaveBytes::build(empty));
    const std::string textPath = dir.file("text.wav");
    writeFile(textPath, std::vector<unsigned char>(100, 'x'));
    for (const std::string& path : {dir.file("missing.wav"), textPath, emptyPath})
        EXPECT_FALSE(d->importLutDataFromWAVE(path)) << path;
    EXPECT_EQ(curveOf(*d), before);

    // A NaN and an infinity become 0 before the peak is taken.
    WaveBytes::Spec f;
    // Format tag 3 is IEEE float in a WAVE header.
    f.tag = 3;
    f.bits = 32;
    std::vector<float> frames(512);
    for (int k = 0; k < 512; ++k)
        frames[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(std::sin(k * 0.05));
    frames[100] = std::numeric_limits<float>::quiet_NaN();
    frames[200] = std::numeric_limits<float>::infinity();
    // Makes the peak exactly 0.5, since sin(31 * 0.05) alone gives about 0.4999. The gain is then
    // exactly 2 and the points can be compared without a tolerance. An infinite peak would have
    // pressed the finite frames to 0.
    frames[31] = 0.5f;
    for (float v : frames) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        WaveBytes::put32(f.data, u);
    }
    const std::string bad = dir.file("bad.wav");
    writeFile(bad, WaveBytes::build(f));
    ASSERT_TRUE(d->importLutDataFromWAVE(bad));
    for (int k = 0; k < 512; ++k) {
        const double expected = (k == 100 || k == 200) ? 0.0 : 2.0 * frames[static_cast<std::size_t>(k)];
        ASSERT_EQ(d->getLutValue(k), expected) << k;
    }
}

TEST_F(DistortionCurveFiles, CodeExportLayoutCompiles)
{
    auto d = shaped(40);
    const std::string path = dir.file("curve.h");
    ASSERT_TRUE(d->exportLutDataToCode(path));
    const std::string text = readText(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = splitLines(text);
    // Three opening lines, 512 / 8 = 64 rows, the divider and the closing line.
    ASSERT_EQ(lines.size(), 3u + 64u + 1u + 1u);
    EXPECT_EQ(lines[0], "// KraxWerke distortion-curve data: Quorrash/P:ELVAR");
    EXPECT_EQ(lines[1], "double curve_data[] = { ");
    EXPECT_EQ(lines[2], "  /* negative part */");
    EXPECT_EQ(lines[35], "  /* positive part */");
    EXPECT_EQ(lines.back(), "  }; ");
    int point = 0;
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        if (i == 35)
            continue;
        const std::string& line = lines[i];
        ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
        // point is still the first of its row here, so 504 marks the last row, the only one
        // without a comma at its end.
        const bool last = point == 504;
        EXPECT_EQ(line.back() == ',', !last) << line;
        // getline returns no empty field after a final comma, so each row counts 8.
        std::stringstream fields(line.substr(2));
        int count = 0;
        for (std::string field; std::getline(fields, field, ',');) {
            ASSERT_EQ(field.size() - field.find('.') - 1, 15u) << field;
            ASSERT_NEAR(NumberText::parse(field.c_str()), d->getLutValue(point), 5e-16);
            ++point;
            ++count;
        }
        EXPECT_EQ(count, 8) << line;
    }
    EXPECT_EQ(point, 512);
    EXPECT_TRUE(compiles(path));
}

TEST_F(DistortionCurveFiles, HeaderFileCompiles)
{
    auto d = makeDistortion();
    d->setType(typeValue(39));
    // The edit shows that the header is written from this object's curves and not from the
    // provider's catalogue.
    d->setLutValue(8, -0.123456789012345);
    const std::string path = dir.file("curves.h");
    ASSERT_TRUE(d->writeToHeaderFile(path));
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("#pragma once\n\nnamespace Kraxwerke\n{\n  //Linear\n  double gLinear_data[] = {\n    -1, ", 0), 0u);
    // Characters that C++ does not allow in a name become underscores: Quorrash/P:ELVAR turns into
    // gQuorrash_P_ELVAR.
    for (const char* id : {"gQuorrash_P_ELVAR_data[]", "gSoft_Knee_Compressor_data[]", "gThrashcore_RAVLOK_data[]",
                           "gRAVLOK_Fuzz_1_data[]"})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    // The edit on type 39, at 12 significant digits, closing its first line of 9.
    const std::size_t gabber = text.find("gGabber_Heritage_data[] = {\n    ");
    ASSERT_NE(gabber, std::string::npos);
    const std::size_t edit = text.find(", -0.123456789012, \n    ", gabber);
    ASSERT_NE(edit, std::string::npos);
    // Points 0 to 7 have seven commas between them and the match begins at the eighth, so the edit
    // at point 8 is the ninth value. The single line break, after the opening brace, shows that it
    // is still on the first line of values.
    EXPECT_EQ(std::count(text.begin() + static_cast<long>(gabber), text.begin() + static_cast<long>(edit), ','), 7);
    EXPECT_EQ(std::count(text.begin() + static_cast<long>(gabber), text.begin() + static_cast<long>(edit), '\n'), 1);
    const std::string tail = "\n    };\n} // namespace Kraxwerke\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_TRUE(compiles(path));
}

TEST_F(DistortionCurveFiles, TestDumpOfInvertAndDrive)
{
    auto d = makeDistortion();
    const std::string path = dir.file("dump.csv");
    ASSERT_TRUE(d->saveDistortionData(path));
    const std::vector<std::string> lines = splitLines(readText(path));
    ASSERT_EQ(lines.size(), 10000u);
    const double* c = sharedProvider().InvertDrive.data.get();
    for (int i = 0; i < 10000; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        ASSERT_EQ(line.back(), ';') << i;
        // Cosine interpolation between the two neighbouring points.
        const double p = (2.0 * i / 10000 - 1 + 1) * 0.5 * 511;
        // Row i stands for input 2i / 10000 - 1, so row 5000 lies at 255.5, midway between two
        // points. The last row reaches about 510.95, which keeps k + 1 within the curve.
        const int k = static_cast<int>(p);
        const double w = (1 - std::cos((p - k) * M_PI)) / 2;
        const double expected = w * std::clamp(c[std::min(k + 1, 511)], -1.0, 1.0) + (1 - w) * std::clamp(c[k], -1.0, 1.0);
        // Relative, because a value printed with six significant digits is off by up to 5e-6 of
        // its size.
        ASSERT_NEAR(NumberText::parse(line.c_str()), expected, 5e-6 * std::fabs(expected) + 1e-300) << i;
    }
}

TEST_F(DistortionCurveFiles, FailedSavesReportFalseAndCreateNothing)
{
    auto d = shaped();
    for (const auto& save : {&Distortion::exportToCsv, &Distortion::exportToWAVE, &Distortion::exportLutDataToCode,
                             &Distortion::writeToHeaderFile, &Distortion::saveDistortionData}) {
        // Two ways to fail: a parent directory that does not exist, and a path that is itself a
        // directory.
        EXPECT_FALSE((d.get()->*save)(dir.file("missing/out")));
        EXPECT_FALSE((d.get()->*save)(dir.path()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(DistortionCurveFiles, TextIgnoresTheLocale)
{
    auto d = shaped(31);
    const std::string reference = d->getLutDataString();
    auto id = makeDistortion();
    const std::string identityText = id->getLutDataString();
    struct Save {
        bool (Distortion::*save)(const std::string&) const;
        const char* name;
    };
    const Save saves[] = {{&Distortion::exportToCsv, "c.csv"}, {&Distortion::exportLutDataToCode, "c.h"},
                          {&Distortion::writeToHeaderFile, "all.h"}};
    for (const Save& s : saves)
        ASSERT_TRUE(((*d).*s.save)(dir.file(std::string("C-") + s.name)));

    {
        // The decimal separator is now a comma, which would clash with the commas between values.
        CommaLocale comma;
        ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;

        EXPECT_EQ(id->getLutDataString(), identityText);
        EXPECT_EQ(d->getLutDataString(), reference);
        auto e = makeDistortion();
        // A parser that followed the locale would stop at the point and read 0 instead of 0.5. The
        // text now has 513 values, and the last is dropped.
        ASSERT_TRUE(e->setLutDataString("0.5," + reference));
        EXPECT_EQ(e->getLutValue(0), 0.5);
        for (const Save& s : saves) {
            ASSERT_TRUE(((*d).*s.save)(dir.file(std::string("de-") + s.name)));
            EXPECT_EQ(readText(dir.file(std::string("de-") + s.name)), readText(dir.file(std::string("C-") + s.name))) << s.name;
        }
    }
    // Two files that were both wrong would still be equal, so the decimal point itself is looked
    // for.
    EXPECT_NE(readText(dir.file("de-c.h")).find("0."), std::string::npos);
}
