#include "ClickSamples.h"

#include "DspConstants.h"
#include "KxRandom.h"
#include "MultiSampler.h"

#include <array>
#include <cmath>

namespace Kraxwerke {

namespace {

constexpr double kNoiseFadeInMs = 0.3;

struct Mode {
    double hz;
    double amp;
    double decayMs;
};

// One click as a sum of a few classic kick-attack ingredients. Times in ms,
// frequencies in Hz. A field a row leaves out is 0, and an amplitude of 0
// leaves its ingredient out.
struct ClickRecipe {
    int length{};
    unsigned seed{};
    // Zero-area pulse: a positive half-sine and a negative one three times
    // as wide, so the head gives no DC thump.
    double pulseAmp{};
    double pulseWidthMs{};
    // Filtered noise, faded in behind the pulse, with an exponential decay.
    double noiseAmp{};
    double noiseDecayMs{};
    double noiseLowHz{};
    double noiseHighHz{};
    // Tone whose frequency glides exponentially from start to end.
    double toneAmp{};
    double toneStartHz{};
    double toneEndHz{};
    double toneGlideMs{};
    double toneDecayMs{};
    // Damped resonances. Tones and resonances start at their positive peak,
    // so the head is where they all reinforce and the decay only falls.
    std::array<Mode, 5> modes{};
    // Soft saturation; 0 for none.
    double drive{};
};

// clang-format off
constexpr std::array<ClickRecipe, kNumClickSamples1> kSet1 = {{
    // bright tick
    {.length = 436, .seed = 101,
        .pulseAmp = 1.0, .pulseWidthMs = 0.10,
        .noiseAmp = 0.55, .noiseDecayMs = 2.0, .noiseLowHz = 4000, .noiseHighHz = 16000},
    // beater
    {.length = 1460, .seed = 102,
        .pulseAmp = 1.0, .pulseWidthMs = 0.20,
        .noiseAmp = 0.70, .noiseDecayMs = 5.0, .noiseLowHz = 3000, .noiseHighHz = 5000},
    // tonal tick
    {.length = 1953, .seed = 103,
        .pulseAmp = 0.8, .pulseWidthMs = 0.10,
        .toneAmp = 1.0, .toneStartHz = 5000, .toneEndHz = 1000, .toneGlideMs = 6.0, .toneDecayMs = 7.0},
    // woody knock
    {.length = 1604, .seed = 104,
        .pulseAmp = 0.5, .pulseWidthMs = 0.15,
        .modes = {{{720, 1.0, 8.0}, {1350, 0.6, 6.0}, {2400, 0.4, 4.0}}}},
    // punchy broadband burst
    {.length = 2336, .seed = 105,
        .pulseAmp = 2.0, .pulseWidthMs = 0.20,
        .noiseAmp = 0.6, .noiseDecayMs = 8.0, .noiseLowHz = 100, .noiseHighHz = 12000,
        .drive = 1.5},
    // snap
    {.length = 4174, .seed = 106,
        .pulseAmp = 1.0, .pulseWidthMs = 0.12,
        .noiseAmp = 0.5, .noiseDecayMs = 1.5, .noiseLowHz = 2000, .noiseHighHz = 14000,
        .modes = {{{2200, 0.5, 15.0}, {1600, 0.35, 12.0}}}},
    // metallic
    {.length = 2464, .seed = 107,
        .pulseAmp = 0.6, .pulseWidthMs = 0.10,
        .modes = {{{1100, 0.5, 9.0}, {1752, 0.4, 8.0}, {2349, 0.35, 7.0}, {3209, 0.3, 6.0}, {3850, 0.25, 5.0}}}},
    // low knock
    {.length = 5030, .seed = 108,
        .pulseAmp = 0.5, .pulseWidthMs = 0.15,
        .noiseAmp = 0.35, .noiseDecayMs = 1.0, .noiseLowHz = 1000, .noiseHighHz = 12000,
        .toneAmp = 1.0, .toneStartHz = 600, .toneEndHz = 150, .toneGlideMs = 15.0, .toneDecayMs = 18.0},
    // full attack layer
    {.length = 8224, .seed = 109,
        .pulseAmp = 1.0, .pulseWidthMs = 0.15,
        .noiseAmp = 0.35, .noiseDecayMs = 3.0, .noiseLowHz = 500, .noiseHighHz = 12000,
        .toneAmp = 1.0, .toneStartHz = 3000, .toneEndHz = 120, .toneGlideMs = 8.0, .toneDecayMs = 30.0},
}};

constexpr std::array<ClickRecipe, kNumClickSamples2> kSet2 = {{
    // airy tick
    {.length = 1052, .seed = 201,
        .pulseAmp = 1.0, .pulseWidthMs = 0.15,
        .noiseAmp = 0.6, .noiseDecayMs = 3.0, .noiseLowHz = 6000, .noiseHighHz = 12000},
    // tiny ringing tick
    {.length = 666, .seed = 202, .pulseAmp = 0.8, .pulseWidthMs = 0.08, .modes = {{{3500, 0.6, 2.5}}}},
    // soft beater
    {.length = 1232, .seed = 203,
        .pulseAmp = 1.0, .pulseWidthMs = 0.25,
        .noiseAmp = 0.6, .noiseDecayMs = 4.0, .noiseLowHz = 2000, .noiseHighHz = 4000},
    // swept knock
    {.length = 5480, .seed = 204,
        .pulseAmp = 0.5, .pulseWidthMs = 0.15,
        .toneAmp = 1.0, .toneStartHz = 800, .toneEndHz = 100, .toneGlideMs = 20.0, .toneDecayMs = 20.0},
    // long swept knock with a noise tip
    {.length = 11748, .seed = 205,
        .pulseAmp = 0.5, .pulseWidthMs = 0.15,
        .noiseAmp = 0.4, .noiseDecayMs = 1.5, .noiseLowHz = 800, .noiseHighHz = 12000,
        .toneAmp = 1.0, .toneStartHz = 1500, .toneEndHz = 80, .toneGlideMs = 25.0, .toneDecayMs = 40.0},
    // saturated noise tail
    {.length = 8125, .seed = 206,
        .pulseAmp = 2.0, .pulseWidthMs = 0.20,
        .noiseAmp = 0.7, .noiseDecayMs = 30.0, .noiseLowHz = 300, .noiseHighHz = 8000,
        .drive = 1.5},
    // deep wood
    {.length = 8319, .seed = 207,
        .pulseAmp = 0.5, .pulseWidthMs = 0.20,
        .modes = {{{500, 1.0, 25.0}, {900, 0.6, 18.0}, {1700, 0.4, 12.0}}}},
    // very long sweep
    {.length = 21988, .seed = 208,
        .pulseAmp = 0.5, .pulseWidthMs = 0.15,
        .noiseAmp = 0.3, .noiseDecayMs = 2.0, .noiseLowHz = 1000, .noiseHighHz = 12000,
        .toneAmp = 1.0, .toneStartHz = 2000, .toneEndHz = 60, .toneGlideMs = 30.0, .toneDecayMs = 80.0},
    // noise tail over a sweep
    {.length = 15872, .seed = 209,
        .pulseAmp = 0.8, .pulseWidthMs = 0.15,
        .noiseAmp = 0.5, .noiseDecayMs = 55.0, .noiseLowHz = 200, .noiseHighHz = 6000,
        .toneAmp = 0.7, .toneStartHz = 1000, .toneEndHz = 100, .toneGlideMs = 20.0, .toneDecayMs = 50.0},
    // long sweep with a noise tail
    {.length = 27904, .seed = 210,
        .pulseAmp = 1.0, .pulseWidthMs = 0.15,
        .noiseAmp = 0.3, .noiseDecayMs = 60.0, .noiseLowHz = 300, .noiseHighHz = 10000,
        .toneAmp = 1.0, .toneStartHz = 4000, .toneEndHz = 50, .toneGlideMs = 40.0, .toneDecayMs = 100.0},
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
            out[static_cast<size_t>(i)] += amp * std::sin(kPi * x / w);
        else if (x <= 4.0 * w)
            out[static_cast<size_t>(i)] -= amp / 3.0 * std::sin(kPi * (x - w) / (3.0 * w));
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
    // The fade-in reaches exactly 1 within a few hundred samples and stays
    // there (its decay only falls); from then on it is not computed.
    double fadeIn = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kClickSampleRate;
        if (fadeIn != 1.0)
            fadeIn = 1.0 - decay(t, kNoiseFadeInMs);
        out[i] += r.noiseAmp * noise[i] * fadeIn * decay(t, r.noiseDecayMs);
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
        const double g = i >= fadeEnd ? 0.0 : 0.5 * (1.0 + std::cos(kPi * (i - (fadeEnd - fadeLength)) / fadeLength));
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

namespace {
ClickTableStorage gStorage = ClickTableStorage::kShared;
} // namespace

void setClickTableStorage(ClickTableStorage storage)
{
    gStorage = storage;
}

void addClickSampleSet(MultiSampler& sampler, int set)
{
    const int count = set == 1 ? kNumClickSamples1 : set == 2 ? kNumClickSamples2 : 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<double>& table = getClickSample(set, i);
        // The tables live as long as the process: every voice reads the same copy.
        if (gStorage == ClickTableStorage::kShared)
            sampler.addSharedData(table.data(), static_cast<int32_t>(table.size()), kClickSampleRate);
        else
            sampler.addData(table.data(), static_cast<int32_t>(table.size()), kClickSampleRate);
    }
}

} // namespace Kraxwerke
