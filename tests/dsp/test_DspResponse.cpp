/*
 * Measures designed filters by their computed frequency response, without running audio through
 * them. Small factories set up a design by parameter identifier and return a callable from hertz
 * to complex response; the acceptance table pairs such callables with expected dB points, and one
 * test walks it. Further tests cover what single points cannot show: nulls, ripple over a whole
 * pass band, shelf symmetry and an elliptic design. Filters take frequency as a fraction of the
 * sample rate, so hertz must be divided by the rate the design was made for.
 */
#include "DspTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Dsp;
using DspTest::dB;

namespace {

constexpr double kRate = 44100.0;
constexpr double kAt = 0.001;   // analytic points: cutoff, edges, DC, Nyquist
constexpr double kElse = 0.01;  // everywhere else
constexpr double kNyquist = kRate / 2.0;

using Response = std::function<std::complex<double>(double hz)>;

// The returned callable shares ownership of the filter, so the filter lives as long as some copy
// of the Response does. The sample rate is not set here: dividing by kRate is right only because
// the default rate parameter is 44100 too.
template <class Design>
Response make(std::vector<std::pair<int, double>> byId)
{
    auto f = std::make_shared<FilterDesign<Design, 1>>();
    for (auto [id, v] : byId)
        f->setParamById(id, v);
    return [f](double hz) { return f->response(hz / kRate); };
}

struct Point {
    double hz;
    double expectedDb;
    double tolerance;
};

struct Row {
    std::string name;
    Response response;
    std::vector<Point> points;
};

std::vector<Row> acceptanceRows()
{
    using ChebyLP = ChebyshevI::Design::LowPass<4>;
    using ChebyHP = ChebyshevI::Design::HighPass<4>;
    // The template argument 4 is the highest order allowed; the order in use comes from the
    // parameter, so one type serves orders 2 and 4.
    auto cheby = [](bool lp, int order, double hz, double ripple) {
        std::vector<std::pair<int, double>> p{{idOrder, order}, {idFrequency, hz}, {idRippleDb, ripple}};
        return lp ? make<ChebyLP>(p) : make<ChebyHP>(p);
    };
    // Calls the design routine directly and repeats it for each frequency asked for. Order 4 needs
    // two second-order sections, hence the array size.
    auto butterworthLp4 = [](double hz) {
        Biquad s[2];
        const int n = detail::designButterworth(detail::Kind::LowPass, 4, kRate, 1000.0, 0.0, 0.0, s);
        return cascadeResponse(s, n, hz / kRate);
    };
    // Complex responses multiply, so their dB values add: two filters at -0.01 dB each give the
    // -0.02 dB expected in the table.
    auto series = [](Response a, Response b) { return [a, b](double hz) { return a(hz) * b(hz); }; };
    // Only the type of the design argument is used. Band-pass and band-stop have no gain
    // parameter, and writing idGain to them changes nothing, so the same list also serves the band
    // shelf.
    auto band = [](auto design, double centre, double width, double gain) {
        using D = decltype(design);
        return make<D>({{idOrder, 2}, {idFrequency, centre}, {idBandwidthHz, width}, {idGain, gain}});
    };
    auto shelf = [](auto design, double hz, double gain) {
        using D = decltype(design);
        return make<D>({{idOrder, 2}, {idFrequency, hz}, {idGain, gain}});
    };
    // The id selects what shapes the curve: Q for low-pass and high-pass, bandwidth in octaves for
    // the band designs. At the cutoff the level is 20 * log10(Q), so Q 16 gives 24.082 dB and Q 1
    // gives 0 dB.
    auto rbj = [](auto design, double hz, int id, double v) {
        using D = decltype(design);
        return make<D>({{idFrequency, hz}, {id, v}});
    };

    // A Butterworth edge is at half power, 10 * log10(0.5) = -3.0103 dB. An even-order Chebyshev
    // low-pass sits at minus the ripple at DC, and its cutoff is where the ripple ends, so -3 dB
    // comes later, at 1464.1 Hz for order 4 with 0.01 dB. Butterworth band edges lie half the
    // width either side of the centre, 900 and 1100 Hz, and the peak falls at their prewarped
    // geometric mean, 995.02 Hz. Shelves reach half their dB gain, 12 of 24, at the edges.
    return {
        {"Butterworth HP 2, 50 Hz",
         make<Butterworth::Design::HighPass<2>>({{idOrder, 2}, {idFrequency, 50}}),
         {{10, -27.966, kElse}, {25, -12.305, kElse}, {50, -3.0103, kAt}, {100, -0.263, kElse}, {1000, 0.0, kElse}}},
        {"Butterworth LP mapping 4, 1 kHz", butterworthLp4,
         {{1000, -3.0103, kAt}, {2000, -24.276, kElse}, {4000, -49.065, kElse}}},
        {"Chebyshev LP 2, 0.01 dB, 1 kHz", cheby(true, 2, 1000, 0.01),
         {{0, -0.0100, kAt}, {707, 0.0, kElse}, {1000, -0.0100, kAt}, {2000, -0.475, kElse},
          {4000, -5.397, kElse}, {3249.9, -3.0103, kElse}}},
        {"Chebyshev LP 4, 0.01 dB, 1 kHz", cheby(true, 4, 1000, 0.01),
         {{0, -0.0100, kAt}, {1000, -0.0100, kAt}, {2000, -13.754, kElse}, {4000, -40.227, kElse},
          {1464.1, -3.0103, kElse}}},
        {"Chebyshev LP 2, 12 dB, 1 kHz", cheby(true, 2, 1000, 12),
         {{0, -12.0, kAt}, {707, 0.0, kElse}, {1000, -12.0, kAt}, {2000, -28.726, kElse}}},
        {"Chebyshev LP 4, 12 dB, 1 kHz", cheby(true, 4, 1000, 12),
         {{0, -12.0, kAt}, {1000, -12.0, kAt}, {2000, -51.657, kElse}}},
        {"Chebyshev HP 2, 0.01 dB, 20 Hz", cheby(false, 2, 20, 0.01),
         {{20, -0.0100, kAt}, {10, -0.465, kElse}, {5, -5.072, kElse}, {kNyquist, -0.0100, kAt}}},
        {"Chebyshev LP 21 kHz and HP 20 Hz in series",
         series(cheby(true, 2, 21000, 0.01), cheby(false, 2, 20, 0.01)),
         {{20, -0.020, kElse}, {1000, -0.020, kElse}, {21000, -0.020, kElse}, {10, -0.475, kElse}}},
        {"Chebyshev LP 2, 0.01 dB, 469.47 Hz", cheby(true, 2, 469.47, 0.01),
         {{469.47, -0.0100, kAt}, {1545, -3.009, kElse}, {5000, -21.489, kElse}}},
        {"Butterworth BP 2, 1 kHz, 200 Hz", band(Butterworth::Design::BandPass<2>{}, 1000, 200, 0),
         {{900, -3.0103, kAt}, {1100, -3.0103, kAt}, {995.02, 0.0, kElse}, {500, -34.749, kElse},
          {2000, -35.149, kElse}, {100, -67.579, kElse}}},
        {"Butterworth BS 2, 1 kHz, 200 Hz", band(Butterworth::Design::BandStop<2>{}, 1000, 200, 0),
         {{900, -3.0103, kAt}, {1100, -3.0103, kAt}, {1000, -52.159, kElse}, {0, 0.0, kAt},
          {kNyquist, 0.0, kAt}}},
        {"Low shelf 2, 150 Hz, +24 dB", shelf(Butterworth::Design::LowShelf<2>{}, 150, 24),
         {{0, 24.0, kAt}, {75, 21.028, kElse}, {150, 12.0, kAt}, {300, 2.972, kElse}, {kNyquist, 0.0, kAt}}},
        {"High shelf 2, 4 kHz, +24 dB", shelf(Butterworth::Design::HighShelf<2>{}, 4000, 24),
         {{0, 0.0, kAt}, {1000, 0.235, kElse}, {4000, 12.0, kAt}, {8000, 21.728, kElse}, {kNyquist, 24.0, kAt}}},
        {"Band shelf 2, 800 Hz, 700 Hz, +24 dB", band(Butterworth::Design::BandShelf<2>{}, 800, 700, 24),
         {{450, 12.0, kAt}, {1150, 12.0, kAt}, {719.67, 24.0, kElse}, {800, 23.848, kElse}, {0, 0.0, kAt},
          {kNyquist, 0.0, kAt}}},
        {"RBJ LP Q 0.0625", rbj(RBJ::Design::LowPass{}, 1000, idQ, 0.0625), {{1000, -24.082, kAt}, {0, 0.0, kAt}}},
        {"RBJ LP Q 0.7071", rbj(RBJ::Design::LowPass{}, 1000, idQ, 0.7071), {{1000, -3.0103, kAt}, {0, 0.0, kAt}}},
        {"RBJ LP Q 1", rbj(RBJ::Design::LowPass{}, 1000, idQ, 1), {{1000, 0.0, kAt}, {0, 0.0, kAt}}},
        {"RBJ LP Q 16", rbj(RBJ::Design::LowPass{}, 1000, idQ, 16), {{1000, 24.082, kAt}, {0, 0.0, kAt}}},
        {"RBJ HP Q 0.0625", rbj(RBJ::Design::HighPass{}, 1000, idQ, 0.0625),
         {{1000, -24.082, kAt}, {kNyquist, 0.0, kAt}}},
        {"RBJ HP Q 0.7071", rbj(RBJ::Design::HighPass{}, 1000, idQ, 0.7071),
         {{1000, -3.0103, kAt}, {kNyquist, 0.0, kAt}}},
        {"RBJ HP Q 1", rbj(RBJ::Design::HighPass{}, 1000, idQ, 1), {{1000, 0.0, kAt}, {kNyquist, 0.0, kAt}}},
        {"RBJ HP Q 16", rbj(RBJ::Design::HighPass{}, 1000, idQ, 16), {{1000, 24.082, kAt}, {kNyquist, 0.0, kAt}}},
        {"RBJ BP1 1 octave", rbj(RBJ::Design::BandPass1{}, 1000, idBandwidth, 1),
         {{1000, 2.980, kAt}, {706.88, 2.980 - 3.0103, kElse}, {1413.48, 2.980 - 3.0103, kElse}}},
        {"RBJ BP1 1/16 octave", rbj(RBJ::Design::BandPass1{}, 1000, idBandwidth, 1.0 / 16), {{1000, 27.236, kAt}}},
        {"RBJ BP1 16 octaves", rbj(RBJ::Design::BandPass1{}, 1000, idBandwidth, 16), {{1000, -48.328, kAt}}},
        {"RBJ BS 1 octave", rbj(RBJ::Design::BandStop{}, 1000, idBandwidth, 1),
         {{706.88, -3.0103, kElse}, {1413.48, -3.0103, kElse}, {0, 0.0, kAt}, {kNyquist, 0.0, kAt}}},
        {"Bessel LP 4, 1 kHz", make<Bessel::Design::LowPass<4>>({{idOrder, 4}, {idFrequency, 1000}}),
         {{1000, -3.0103, kAt}, {2000, -13.533, kElse}, {4000, -35.295, kElse}}},
        {"Bessel HP 4, 1 kHz", make<Bessel::Design::HighPass<4>>({{idOrder, 4}, {idFrequency, 1000}}),
         {{1000, -3.0103, kAt}, {500, -13.437, kElse}}},
    };
}

} // namespace

TEST(DspResponse, AcceptanceTable)
{
    for (const Row& row : acceptanceRows())
        for (const Point& p : row.points)
            EXPECT_NEAR(dB(row.response(p.hz)), p.expectedDb, p.tolerance) << row.name << " at " << p.hz << " Hz";
}

TEST(DspResponse, RbjBandStopHasANullAtItsCentre)
{
    FilterDesign<RBJ::Design::BandStop, 1> f;
    f.setParamById(idFrequency, 1000);
    f.setParamById(idBandwidth, 1);
    // Compared as a plain magnitude, because the dB value of something this close to zero is
    // mostly rounding error and could be minus infinity.
    EXPECT_LT(std::abs(f.response(1000 / kRate)), 1e-12);
}

TEST(DspResponse, ButterworthBandStopIsDeepAtThePrewarpedCentre)
{
    FilterDesign<Butterworth::Design::BandStop<2>, 1> f;
    f.setParamById(idFrequency, 1000);
    f.setParamById(idBandwidthHz, 200);
    // The notch follows the warped edges at 900 and 1100 Hz, not their arithmetic middle; at 1000
    // Hz the table above expects only -52.159 dB.
    EXPECT_LT(dB(f.response(995.02 / kRate)), -100.0);
}

TEST(DspResponse, ChebyshevPassBandSpansZeroToMinusRipple)
{
    struct Case {
        bool lowPass;
        int order;
        double hz;
        double ripple;
    };
    // Both parities are covered. Even-order low-passes start at minus the ripple at DC and order 3
    // starts at 0 dB, yet each must touch both limits within its band.
    const Case cases[] = {{true, 2, 1000, 0.01}, {true, 4, 1000, 0.01}, {true, 2, 1000, 12}, {true, 4, 1000, 12},
                          {false, 2, 20, 0.01},  {true, 2, 469.47, 0.01}, {false, 4, 1000, 3}, {true, 3, 1000, 1}};
    for (const Case& c : cases) {
        FilterDesign<ChebyshevI::Design::LowPass<4>, 1> lp;
        FilterDesign<ChebyshevI::Design::HighPass<4>, 1> hp;
        // The two filters have unrelated types, so the cast gives the conditional a common one;
        // the reference then binds to the chosen object itself, without a copy.
        Filter& f = c.lowPass ? static_cast<Filter&>(lp) : hp;
        f.setParamById(idOrder, c.order);
        f.setParamById(idFrequency, c.hz);
        f.setParamById(idRippleDb, c.ripple);
        const double from = c.lowPass ? 0.0 : c.hz, to = c.lowPass ? c.hz : kNyquist;
        double lo = 1e9, hi = -1e9;
        // Running to 20000 inclusive samples both ends of the band. The cutoff matters most, since
        // the level there is exactly minus the ripple.
        for (int i = 0; i <= 20000; ++i) {
            const double d = dB(f.response((from + (to - from) * i / 20000.0) / kRate));
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        SCOPED_TRACE(testing::Message() << (c.lowPass ? "LP " : "HP ") << c.order << ", " << c.ripple << " dB");
        // Checked for nearness, not just as bounds: a response flatter than the requested ripple
        // fails as well.
        EXPECT_NEAR(hi, 0.0, kAt);
        EXPECT_NEAR(lo, -c.ripple, kAt);
    }
}

TEST(DspResponse, ShelvesMirrorAtNegativeGainAndAreTheIdentityAtZero)
{
    struct Case {
        const char* name;
        std::function<Response(double gain)> make;
    };
    const Case cases[] = {
        {"low", [](double g) { return make<Butterworth::Design::LowShelf<2>>({{idOrder, 2}, {idFrequency, 150}, {idGain, g}}); }},
        {"high", [](double g) { return make<Butterworth::Design::HighShelf<2>>({{idOrder, 2}, {idFrequency, 4000}, {idGain, g}}); }},
        {"band", [](double g) {
             return make<Butterworth::Design::BandShelf<2>>(
                 {{idOrder, 2}, {idFrequency, 800}, {idBandwidthHz, 700}, {idGain, g}});
         }},
    };
    for (const Case& c : cases) {
        // Each gain gets a filter of its own, so the three curves can be read side by side at the
        // same frequency.
        const Response up = c.make(24), down = c.make(-24), flat = c.make(0);
        for (double hz : {0.0, 10.0, 75.0, 150.0, 450.0, 719.67, 1000.0, 4000.0, 8000.0, 15000.0, kNyquist}) {
            EXPECT_NEAR(dB(down(hz)), -dB(up(hz)), 1e-9) << c.name << " at " << hz;
            // Measuring the complex distance from 1 makes a phase shift fail as well as a change
            // of level.
            EXPECT_NEAR(std::abs(flat(hz) - 1.0), 0.0, 1e-12) << c.name << " at " << hz;
        }
    }
}

TEST(DspResponse, LowShelfGainFollowsTheControlMapping)
{
    FilterDesign<Butterworth::Design::LowShelf<2>, 1> f;
    f.setParamById(idFrequency, 150);
    // 0.52 maps to -24 + 48 * 0.52 = 0.96 dB, which a low shelf reaches in full at DC.
    f.setParamById(idGain, ParamInfo::defaultGainParam().toNativeValue(0.52));
    EXPECT_NEAR(dB(f.response(0.0)), 0.96, kAt);
}

TEST(DspResponse, EllipticAntiAliasDesign)
{
    Elliptic::LowPassBase e;
    // The sample rate is 4, so Nyquist is 2.0 and the pass-band edge 0.43 reaches response() as
    // 0.1075. Order 12 makes six second-order stages.
    e.setup(12, 4.0, 0.43, 0.01, -3.0);
    ASSERT_EQ(e.getNumStages(), 6);
    auto at = [&](double f) { return dB(e.response(f / 4.0)); };

    EXPECT_NEAR(at(0.0), -0.0100, kAt);
    EXPECT_NEAR(at(0.43), -0.0100, kAt);
    double lo = 0.0, hi = -1.0;
    for (int i = 0; i <= 20000; ++i) {
        const double d = at(0.43 * i / 20000.0);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GE(lo, -0.0100 - kAt);
    EXPECT_LE(hi, 0.0 + kAt);

    EXPECT_NEAR(at(0.45), -29.132, kElse);
    EXPECT_NEAR(at(0.46), -51.306, kElse);
    EXPECT_NEAR(at(0.47), -76.585, kElse);
    EXPECT_NEAR(at(0.5), -77.962, kElse);
    // The curve falls from about -51 to -75 dB between 0.46 and 0.466, so a tiny shift in
    // frequency moves this point a lot and it needs the wider tolerance.
    EXPECT_NEAR(at(0.466), -74.9, 0.05);
    // Looks for the highest lobe from the start of the stop band up to Nyquist; the start value
    // lies far below the expected levels.
    double worst = -1000.0;
    for (int i = 0; i <= 20000; ++i)
        worst = std::max(worst, at(0.4661 + (2.0 - 0.4661) * i / 20000.0));
    EXPECT_LE(worst, -75.5);

    std::vector<Biquad> copied;
    for (int i = 0; i < e.getNumStages(); ++i)
        copied.push_back(e.getStage(i));
    // The count 6 relies on the stage assertion above. A pole at radius 0.99172 decays slowly,
    // taking about 831 samples to fall to a thousandth.
    EXPECT_NEAR(DspTest::maxPoleRadius(copied.data(), 6), 0.99172, 1e-5);
    // At DC z is 1, so a section's gain is the sum of its numerator coefficients over the sum of
    // its denominator ones, whose leading coefficient is 1. The product must be 10^(-0.01 / 20),
    // about 0.99885.
    double dc = 1.0;
    for (const Biquad& s : copied)
        dc *= (s.b0 + s.b1 + s.b2) / (1.0 + s.a1 + s.a2);
    EXPECT_NEAR(dc, std::pow(10.0, -0.01 / 20.0), 1e-12);
}
