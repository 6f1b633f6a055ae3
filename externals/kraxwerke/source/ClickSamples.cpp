#include "ClickSamples.h"

#include "KxRandom.h"
#include "MultiSampler.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Kraxwerke {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kNoiseFadeInMs = 0.3;

struct Mode {
    double hz;
    double amp;
    double decayMs;
};

// One click as a sum of a few classic kick-attack ingredients. Times in ms,
// frequencies in Hz; an amplitude of 0 leaves the ingredient out.
struct ClickRecipe {
    int length;
    unsigned seed;
    // Zero-area pulse: a positive half-sine and a negative one three times
    // as wide, so the head gives no DC thump.
    double pulseAmp;
    double pulseWidthMs;
    // Filtered noise, faded in behind the pulse, with an exponential decay.
    double noiseAmp;
    double noiseDecayMs;
    double noiseLowHz;
    double noiseHighHz;
    // Tone whose frequency glides exponentially from start to end.
    double toneAmp;
    double toneStartHz;
    double toneEndHz;
    double toneGlideMs;
    double toneDecayMs;
    // Damped resonances. Tones and resonances start at their positive peak,
    // so the head is where they all reinforce and the decay only falls.
    std::array<Mode, 5> modes;
    // Soft saturation; 0 for none.
    double drive;
};

// clang-format off
constexpr std::array<ClickRecipe, kNumClickSamples1> kSet1 = {{
    // bright tick
    {436, 101, 1.0, 0.10, 0.55, 2.0, 4000, 16000, 0, 0, 0, 0, 0, {}, 0},
    // beater
    {1460, 102, 1.0, 0.20, 0.70, 5.0, 3000, 5000, 0, 0, 0, 0, 0, {}, 0},
    // tonal tick
    {1953, 103, 0.8, 0.10, 0, 0, 0, 0, 1.0, 5000, 1000, 6.0, 7.0, {}, 0},
    // woody knock
    {1604, 104, 0.5, 0.15, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        {{{720, 1.0, 8.0}, {1350, 0.6, 6.0}, {2400, 0.4, 4.0}}}, 0},
    // punchy broadband burst
    {2336, 105, 2.0, 0.20, 0.6, 8.0, 100, 12000, 0, 0, 0, 0, 0, {}, 1.5},
    // snap
    {4174, 106, 1.0, 0.12, 0.5, 1.5, 2000, 14000, 0, 0, 0, 0, 0,
        {{{2200, 0.5, 15.0}, {1600, 0.35, 12.0}}}, 0},
    // metallic
    {2464, 107, 0.6, 0.10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        {{{1100, 0.5, 9.0}, {1752, 0.4, 8.0}, {2349, 0.35, 7.0}, {3209, 0.3, 6.0}, {3850, 0.25, 5.0}}}, 0},
    // low knock
    {5030, 108, 0.5, 0.15, 0.35, 1.0, 1000, 12000, 1.0, 600, 150, 15.0, 18.0, {}, 0},
    // full attack layer
    {8224, 109, 1.0, 0.15, 0.35, 3.0, 500, 12000, 1.0, 3000, 120, 8.0, 30.0, {}, 0},
}};

constexpr std::array<ClickRecipe, kNumClickSamples2> kSet2 = {{
    // airy tick
    {1052, 201, 1.0, 0.15, 0.6, 3.0, 6000, 12000, 0, 0, 0, 0, 0, {}, 0},
    // tiny ringing tick
    {666, 202, 0.8, 0.08, 0, 0, 0, 0, 0, 0, 0, 0, 0, {{{3500, 0.6, 2.5}}}, 0},
    // soft beater
    {1232, 203, 1.0, 0.25, 0.6, 4.0, 2000, 4000, 0, 0, 0, 0, 0, {}, 0},
    // swept knock
    {5480, 204, 0.5, 0.15, 0, 0, 0, 0, 1.0, 800, 100, 20.0, 20.0, {}, 0},
    // long swept knock with a noise tip
    {11748, 205, 0.5, 0.15, 0.4, 1.5, 800, 12000, 1.0, 1500, 80, 25.0, 40.0, {}, 0},
    // saturated noise tail
    {8125, 206, 2.0, 0.20, 0.7, 30.0, 300, 8000, 0, 0, 0, 0, 0, {}, 1.5},
    // deep wood
    {8319, 207, 0.5, 0.20, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        {{{500, 1.0, 25.0}, {900, 0.6, 18.0}, {1700, 0.4, 12.0}}}, 0},
    // very long sweep
    {21988, 208, 0.5, 0.15, 0.3, 2.0, 1000, 12000, 1.0, 2000, 60, 30.0, 80.0, {}, 0},
    // noise tail over a sweep
    {15872, 209, 0.8, 0.15, 0.5, 55.0, 200, 6000, 0.7, 1000, 100, 20.0, 50.0, {}, 0},
    // long sweep with a noise tail
    {27904, 210, 1.0, 0.15, 0.3, 60.0, 300, 10000, 1.0, 4000, 50, 40.0, 100.0, {}, 0},
}};
// clang-format on

double decay(double t, double ms)
{
    return std::exp(-t / (ms * 0.001));
}

// First-order low-pass or high-pass, applied twice for a 12 dB slope.
void onePole(std::vector<double>& x, double hz, bool highPass)
{
    const double a = std::exp(-kTwoPi * hz / kClickSampleRate);
    for (int pass = 0; pass < 2; ++pass) {
        double low = 0.0;
        for (double& s : x) {
            low = (1.0 - a) * s + a * low;
            s = highPass ? s - low : low;
        }
    }
}

void addPulse(std::vector<double>& out, double amp, double widthMs)
{
    const double w = widthMs * 0.001 * kClickSampleRate;
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < n; ++i) {
        const double x = i;
        if (x <= w)
            out[static_cast<size_t>(i)] += amp * std::sin(std::numbers::pi * x / w);
        else if (x <= 4.0 * w)
            out[static_cast<size_t>(i)] -= amp / 3.0 * std::sin(std::numbers::pi * (x - w) / (3.0 * w));
        else
            break;
    }
}

void addNoise(std::vector<double>& out, const ClickRecipe& r)
{
    KxRandom random(r.seed);
    std::vector<double> noise(out.size());
    for (double& s : noise)
        s = 2.0 * random.next() / KxRandom::kMax - 1.0;
    onePole(noise, r.noiseHighHz, false);
    onePole(noise, r.noiseLowHz, true);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kClickSampleRate;
        out[i] += r.noiseAmp * noise[i] * (1.0 - decay(t, kNoiseFadeInMs)) * decay(t, r.noiseDecayMs);
    }
}

void addTone(std::vector<double>& out, const ClickRecipe& r)
{
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kClickSampleRate;
        out[i] += r.toneAmp * std::cos(kTwoPi * phase) * decay(t, r.toneDecayMs);
        const double hz = r.toneEndHz + (r.toneStartHz - r.toneEndHz) * decay(t, r.toneGlideMs);
        phase += hz / kClickSampleRate;
        phase -= std::floor(phase);
    }
}

void addMode(std::vector<double>& out, const Mode& m)
{
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kClickSampleRate;
        out[i] += m.amp * std::cos(kTwoPi * m.hz * t) * decay(t, m.decayMs);
    }
}

// Removes what is left of DC, then fades the tail so it is silent for the
// last millisecond and longer, then scales the positive head to full scale.
void finish(std::vector<double>& out)
{
    const double a = std::exp(-kTwoPi * 20.0 / kClickSampleRate);
    double prevIn = 0.0;
    double prevOut = 0.0;
    for (double& s : out) {
        const double y = a * (prevOut + s - prevIn);
        prevIn = s;
        prevOut = y;
        s = y;
    }

    const int n = static_cast<int>(out.size());
    const int silentTail = 48;
    const int fadeEnd = n - silentTail;
    const int fadeLength = n / 4;
    for (int i = fadeEnd - fadeLength; i < n; ++i) {
        const double g = i >= fadeEnd ? 0.0 : 0.5 * (1.0 + std::cos(std::numbers::pi * (i - (fadeEnd - fadeLength)) / fadeLength));
        out[static_cast<size_t>(i)] *= g;
    }

    double peak = 0.0;
    for (double s : out)
        peak = std::max(peak, std::abs(s));
    for (double& s : out)
        s /= peak;
}

std::vector<double> render(const ClickRecipe& r)
{
    std::vector<double> out(static_cast<size_t>(r.length), 0.0);
    if (r.pulseAmp != 0.0)
        addPulse(out, r.pulseAmp, r.pulseWidthMs);
    if (r.noiseAmp != 0.0)
        addNoise(out, r);
    if (r.toneAmp != 0.0)
        addTone(out, r);
    for (const Mode& m : r.modes)
        if (m.amp != 0.0)
            addMode(out, m);
    if (r.drive != 0.0)
        for (double& s : out)
            s = std::tanh(r.drive * s);
    finish(out);
    return out;
}

} // namespace

std::vector<double> buildClickSample(int set, int index)
{
    if (set == 1 && index >= 0 && index < kNumClickSamples1)
        return render(kSet1[static_cast<size_t>(index)]);
    if (set == 2 && index >= 0 && index < kNumClickSamples2)
        return render(kSet2[static_cast<size_t>(index)]);
    return {};
}

namespace {

struct ClickTables {
    std::array<std::vector<double>, kNumClickSamples1> set1;
    std::array<std::vector<double>, kNumClickSamples2> set2;

    ClickTables()
    {
        for (int i = 0; i < kNumClickSamples1; ++i)
            set1[static_cast<size_t>(i)] = buildClickSample(1, i);
        for (int i = 0; i < kNumClickSamples2; ++i)
            set2[static_cast<size_t>(i)] = buildClickSample(2, i);
    }
};

// Thread-safe one-time construction on first use.
const ClickTables& tables()
{
    static const ClickTables built;
    return built;
}

} // namespace

const std::vector<double>& getClickSample(int set, int index)
{
    static const std::vector<double> none;
    if (set == 1 && index >= 0 && index < kNumClickSamples1)
        return tables().set1[static_cast<size_t>(index)];
    if (set == 2 && index >= 0 && index < kNumClickSamples2)
        return tables().set2[static_cast<size_t>(index)];
    return none;
}

void addClickSampleSet(MultiSampler& sampler, int set)
{
    const int count = set == 1 ? kNumClickSamples1 : set == 2 ? kNumClickSamples2 : 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<double>& table = getClickSample(set, i);
        sampler.addData(table.data(), static_cast<int32_t>(table.size()), kClickSampleRate);
    }
}

} // namespace Kraxwerke
