// Our cookbook sections against an independent implementation: sox's biquad
// effects, fed a raw 64-bit float impulse.

#include "Dsp.h"
#include "SoxTools.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace Dsp;

namespace {

constexpr int kLength = 2048;

// Writes an impulse as headerless doubles, lets sox filter it and reads the result back. If the
// command fails the vector is empty, which the caller's size check turns into a test failure.
std::vector<double> soxImpulseResponse(const TempDir& dir, const std::string& effect)
{
    const std::string in = dir.file("in.raw"), out = dir.file("out.raw");
    {
        // The enclosing block closes the stream, and so flushes it, before sox opens the file.
        std::vector<double> impulse(kLength, 0.0);
        impulse[0] = 0.25;
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(impulse.data()), std::streamsize(impulse.size() * sizeof(double)));
    }
    // -D turns off dither, whose noise could spoil a close comparison. Raw data has no header, so
    // the format is spelled out.
    if (!SoxTools::run("sox -D -t raw -e floating-point -b 64 -r 44100 -c 1 " + SoxTools::quote(in) +
                       " -t raw -e floating-point -b 64 " + SoxTools::quote(out) + " " + effect))
        return {};
    return SoxTools::readF64(out);
}

template <class Design>
std::vector<double> ourImpulseResponse(int bandId, double value)
{
    FilterDesign<Design, 1> f;
    f.setParamById(idFrequency, 1000);
    f.setParamById(bandId, value);
    std::vector<double> x(kLength, 0.0);
    // The same height as the impulse given to sox, so the outputs compare without scaling.
    x[0] = 0.25;
    double* ch[1] = {x.data()};
    f.process(kLength, ch);
    return x;
}

} // namespace

TEST(DspSoxPeer, CookbookSectionsMatchSox)
{
    ASSERT_TRUE(SoxTools::haveSox()) << "sox is missing; run make setup";
    TempDir dir;
    ASSERT_TRUE(dir.ok());

    struct Case {
        const char* effect;
        std::vector<double> ours;
    };
    // The sox band effects take Q where ours take octaves. With w0 = 2 * pi * 1000 / 44100, one
    // octave gives Q = 1 / (2 * sinh(ln(2) / 2 * w0 / sin(w0))) = 1.40924.
    const Case cases[] = {
        {"lowpass -2 1000 0.7071q", ourImpulseResponse<RBJ::Design::LowPass>(idQ, 0.7071)},
        {"highpass -2 1000 2q", ourImpulseResponse<RBJ::Design::HighPass>(idQ, 2.0)},
        {"bandpass -c 1000 1.409243649387366q", ourImpulseResponse<RBJ::Design::BandPass1>(idBandwidth, 1.0)},
        {"bandreject 1000 1.409243649387366q", ourImpulseResponse<RBJ::Design::BandStop>(idBandwidth, 1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const std::vector<double> theirs = soxImpulseResponse(dir, c.effect);
        ASSERT_EQ(theirs.size(), size_t(kLength));
        double worst = 0.0, energy = 0.0;
        for (int i = 0; i < kLength; ++i) {
            worst = std::max(worst, std::fabs(theirs[i] - c.ours[i]));
            energy += c.ours[i] * c.ours[i];
        }
        EXPECT_LT(worst, 1e-8);
        EXPECT_GT(energy, 1e-3); // a real response, not two silences
    }
}
