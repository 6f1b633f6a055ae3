// Our cookbook sections against an independent implementation: sox's biquad
// effects, fed a raw 64-bit float impulse.

#include "Dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Dsp;

namespace {

constexpr int kLength = 2048;

std::vector<double> soxImpulseResponse(const std::filesystem::path& dir, const std::string& effect)
{
    const std::filesystem::path in = dir / "in.raw", out = dir / "out.raw";
    {
        std::vector<double> impulse(kLength, 0.0);
        impulse[0] = 0.25;
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(impulse.data()), std::streamsize(impulse.size() * sizeof(double)));
    }
    const std::string cmd = "sox -D -t raw -e floating-point -b 64 -r 44100 -c 1 '" + in.string() +
                            "' -t raw -e floating-point -b 64 '" + out.string() + "' " + effect + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::vector<double> result(kLength, 0.0);
    std::ifstream f(out, std::ios::binary);
    f.read(reinterpret_cast<char*>(result.data()), std::streamsize(result.size() * sizeof(double)));
    if (f.gcount() != std::streamsize(kLength * sizeof(double)))
        return {};
    return result;
}

template <class Design>
std::vector<double> ourImpulseResponse(int bandId, double value)
{
    FilterDesign<Design, 1> f;
    f.setParamById(idFrequency, 1000);
    f.setParamById(bandId, value);
    std::vector<double> x(kLength, 0.0);
    x[0] = 0.25;
    double* ch[1] = {x.data()};
    f.process(kLength, ch);
    return x;
}

} // namespace

TEST(DspSoxPeer, CookbookSectionsMatchSox)
{
    ASSERT_EQ(std::system("command -v sox >/dev/null 2>&1"), 0) << "sox is missing; run make setup";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv_dsp_sox_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);

    struct Case {
        const char* effect;
        std::vector<double> ours;
    };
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
    std::filesystem::remove_all(dir);
}
