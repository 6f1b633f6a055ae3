// Our filters against sox's biquads, which are the same bilinear-transformed
// second-order prototypes. sox holds samples as 32-bit integers, hence the
// tolerance.
#include "BiquadTweakedButterworth.h"
#include "FilterTestSupport.h"
#include "NumberText.h"
#include "SimperTptSvf.h"
#include "SoxTools.h"
#include "StateVariableFilter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

// Asks for 17 significant digits, enough for a double to survive the trip through text, so sox
// works from the same rate, frequency and Q as the formulas below.
std::string num(double v)
{
    char buf[40];
    NumberText::formatG(buf, sizeof buf, v, 17);
    return buf;
}

// One sox biquad stage: "lowpass -2 <Hz> <Q>q".
struct Stage {
    const char* kind;
    double hz;
    double q;
};

// Filters the input through the stages; fails the test when sox does.
std::vector<double> soxFilter(const std::vector<double>& in, double rate, std::initializer_list<Stage> stages)
{
    // The files belong to dir, and the result is read into a vector by the return expression
    // before dir is destroyed.
    TempDir dir;
    if (!dir.ok()) {
        ADD_FAILURE() << "no temporary folder";
        return {};
    }
    const std::string inPath = dir.file("in.raw");
    const std::string outPath = dir.file("out.raw");
    const std::string errPath = dir.file("err.txt");
    {
        // The inner block closes the stream, which flushes the samples to disk before sox opens
        // the file.
        std::ofstream f(inPath, std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size() * sizeof(double)));
    }
    // Raw f64 data has no header, so type, rate and channel count have to be given here.
    std::string cmd = "sox -t f64 -r " + num(rate) + " -c 1 " + SoxTools::quote(inPath) + " -t f64 " +
                      SoxTools::quote(outPath);
    for (const Stage& s : stages)
        cmd += std::string(" ") + s.kind + " -2 " + num(s.hz) + " " + num(s.q) + "q";
    const int rc = std::system((cmd + " 2>" + SoxTools::quote(errPath)).c_str());
    if (rc != 0) {
        // ADD_FAILURE records the failure but does not leave the function. The empty vector then
        // trips the size check in expectMatch, so nothing is compared.
        ADD_FAILURE() << "sox failed (" << rc << "): " << cmd << "\n" << readText(errPath);
        return {};
    }
    return SoxTools::readF64(outPath);
}

// Half way up, the three laws give quite different frequencies: 5015 Hz from svfHz, about 632.5 Hz
// from tptHz and about 10551 Hz from bwHz.
constexpr double kCutoff = 0.5;
constexpr double kMinQ = 0.7071067811865476;

double svfHz(double c) { return 20.0 + 19980.0 * c * c; }
double svfQ(double r) { return kMinQ + r * r * (20.0 - kMinQ); }
double tptHz(double c) { return 20.0 * std::pow(1000.0, c); }
double tptQ(double r) { return kMinQ + 19.292893218813454 * r * r; }
double bwHz(double c) { return 44100.0 * 0.957 * 0.5 * c; }
// At r = 0 this is 0.7071, like the other two laws, but at r = 0.5 it is only 1 / (0.505 * 1.4142)
// = 1.40, where svfQ and tptQ give 5.53.
double bwQ(double r) { return 1.0 / ((1.0 - 0.99 * r) * 1.414213562373095); }

void expectMatch(IKxFilter& f, double rate, double r, std::initializer_list<Stage> stages, const char* what)
{
    // A quarter of a second of noise at a tenth of full scale leaves headroom for the resonant
    // peak, since sox clips at full scale.
    const auto in = FilterTest::noise(static_cast<int>(rate / 4), 0.1);
    const auto expected = soxFilter(in, rate, stages);
    // Guards the indexing below, as expected is read at each index of in.
    ASSERT_EQ(expected.size(), in.size()) << what;
    f.setSampleRate(rate);
    double worst = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
        worst = std::max(worst, std::abs(f.process(in[i], kCutoff, r) - expected[i]));
    // One step of a 32-bit sample is 2^-31, about 4.7e-10, so the bound allows roughly 21 steps of
    // rounding.
    EXPECT_LT(worst, 1e-8) << what << " rate " << rate << " resonance " << r;
}

} // namespace

TEST(KxFilterSoxPeer, FiltersMatchSoxBiquads)
{
    for (double rate : {44100.0, 96000.0}) {
        for (double r : {0.0, 0.5}) {
            {
                StateVariableFilter<kSVLowPass, 1> f;
                expectMatch(f, rate, r, {{"lowpass", svfHz(kCutoff), svfQ(r)}}, "SV LP12");
            }
            {
                StateVariableFilter<kSVHighPass, 1> f;
                expectMatch(f, rate, r, {{"highpass", svfHz(kCutoff), svfQ(r)}}, "SV HP12");
            }
            {
                // Two second-order stages in series make the 24 dB slope. The first keeps Q 0.7071
                // and only the second follows the resonance.
                StateVariableFilter24dB<kSVLowPass, 1> f;
                expectMatch(f, rate, r, {{"lowpass", svfHz(kCutoff), 0.7071}, {"lowpass", svfHz(kCutoff), svfQ(r)}},
                            "SV LP24");
            }
            {
                SimperTptSvf f;
                expectMatch(f, rate, r, {{"lowpass", tptHz(kCutoff), tptQ(r)}}, "TPT LP");
            }
            {
                SimperTptSvf f;
                f.setFilterMode(kFilterModeHighPass);
                expectMatch(f, rate, r, {{"highpass", tptHz(kCutoff), tptQ(r)}}, "TPT HP");
            }
            {
                BiquadTweakedButterworthLP<double> f;
                expectMatch(f, rate, r, {{"lowpass", bwHz(kCutoff), bwQ(r)}}, "BW LP");
            }
            {
                BiquadTweakedButterworthHP<double> f;
                expectMatch(f, rate, r, {{"highpass", bwHz(kCutoff), bwQ(r)}}, "BW HP");
            }
        }
    }
}
