/*
 * Draws the source cycles of the waveform catalogue, has band-limited table sets built from them,
 * and translates between waveform index, selector value and name. makeWaveforms fills the formula
 * cycles and reads the user files; genTables then fetches each cycle through sourceOf and builds
 * its set, so the two run in that order. A user file loaded later is prepared in a staging set on
 * the editor side and swapped in by updateLoadedWaveform, with mPending deciding which side may
 * touch the staging data. One random generator serves both the noise cycles and the display draws.
 */
#include "WaveformProvider.h"

#include "DspConstants.h"
#include "NumberText.h"
#include "OscillatorShared.h"
#include "PolyBLEP.h"
#include "RegularFile.h"
#include "ResampleCycle.h"
#include "TextFile.h"
#include "WaveFile.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Kraxwerke {

namespace {

constexpr int kN = Waveforms::kTableLength;
constexpr double kLast = Waveforms::kLastIndex;

// The position is the waveform index that kBuildOrder and the selector values rely on, so a name
// inserted in the middle would shift every waveform after it.
constexpr const char* kNames[Types::kNumWaveforms] = {
    "Sine", "Triangle", "Trapez", "Pulse", "QuadPulse", "OctPulse", "Sawtooth",
    "Wave-Scape", "Wave-Garden", "Wave-Vibe", "Wave-Ripple", "Wave-Vortex",
    "Noize", "Low-Q Noise 1", "Low-Q Noise 2", "Low-Q Noise 3", "PinkNoize", "WhiteNoize",
    "S-Receptor", "D-Receptor", "X-Trapez", "Pyrokinesis", "Shikoku", "KIC 8462852",
    "Synapsis", "Brick-Breaker", "Geo-Chirp",
    "User1", "User2", "User3", "User4", "User5", "User6", "User7", "User8",
    "User9", "User10", "User11", "User12", "User13", "User14", "User15", "User16",
};

// Spellings older program files use.
struct Alias {
    const char* text;
    Types::eWaveform index;
};
constexpr Alias kAliases[] = {
    {"LQ Noize 1", Types::kWaveLowQNoise1},
    {"LQ Noize 2", Types::kWaveLowQNoise2},
    {"LQ Noize 3", Types::kWaveLowQNoise3},
    {"Wavescape", Types::kWaveScape},
};

// The order genTables builds the sets in.
constexpr int kBuildOrder[] = {0, 1, 2, 20, 3, 4, 12, 13, 14, 15, 7, 8, 9, 10, 11, 21, 18, 19,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

// One bad value must not spread through interpolation or filtering.
void zeroNonFinite(double* v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            v[i] = 0.0;
}

// The analog-shape oscillator set up to draw one cycle in n points.
PolyBLEP cycleOscillator(const Waveforms::PolyBlepShape& s, int n)
{
    // With n as the sample rate, 1 Hz lasts exactly n points: at n = 4096 the phase moves 1/4096
    // per point. The rate and pitch given here are replaced just below.
    PolyBLEP osc(44100.0, PolyBLEP::SIN, 440.0);
    osc.setSampleRate(n);
    osc.setWaveform(s.shape);
    osc.setPulseWidth(s.pulseWidth);
    osc.setFrequency(1.0);
    osc.setOffset(s.offset);
    return osc;
}

// Room for every entry the built sets can have: at most one per halving of
// the half-length's harmonics.
constexpr std::size_t kStoragePoints = std::size(kBuildOrder) * std::bit_width(unsigned(kN / 2 - 1)) * std::size_t(kN);

} // namespace

WaveformProvider::WaveformProvider()
    : mTableStorage(std::make_unique<WaveTableStorage>(kStoragePoints))
    , mWaveForms(std::make_unique<KxWaveForms>())
    , mScratch(std::make_unique<WaveformCycle>())
    , mStaging(std::make_unique<WaveformCycle>())
    , mUserWaveforms(makeBuiltInUserWaveforms())
{
    // mStagingSet gets no storage: its entries are allocations of their own, which can be freed
    // one by one, while entries taken from the block stay in it.
    for (WaveTable& set : mWaveTables)
        set.setStorage(mTableStorage.get());
}

WaveformProvider::~WaveformProvider() = default;

void WaveformProvider::makeWaveforms()
{
    // Seeding on each call makes the noise cycles repeat exactly, even after noiseDraw or
    // getWaveData has moved the generator on. A draw added, dropped or moved below changes the
    // noise values that follow it.
    mRandom.seed(kSeed);
    auto r16 = [this] { return static_cast<double>(mRandom.next() % 16384 - 8192) / 8192.0; };
    auto r256 = [this] { return static_cast<double>(mRandom.next() % 256 - 128) / 128.0; };

    KxWaveForms& f = *mWaveForms;
    double L = 0.0, M = 0.0, J = 0.0, K = 0.0;
    for (int i = 0; i < kN; ++i) {
        const double d = static_cast<double>(i) / kN;
        const double theta = kTwoPi * d;
        // w and its square g are 0 at the start of the cycle and 1 at d = 0.5, so a shape
        // multiplied by them fades out towards the point where the cycle repeats. 1 - w works the
        // other way round.
        const double w = std::sin(kPi * d);
        const double g = w * w;
        const double tri = triangleOfPhase(d);

        // The draws, in this order per point.
        f.f12[i] = r16();
        // L, M and J each hold a draw, for 75, 50 and 25 points, which gives the stepped noises.
        // 4096 is a multiple of none of these, so the last step is cut short.
        if (i % 75 == 0)
            L = r16();
        if (i % 50 == 0) {
            const double r = r16();
            // Equals r * (1 + t) / 2, with t the triangle read at half speed: t = 0 halves the
            // draw, t = 1 keeps it whole.
            M = (triangleOfPhase(truncFrac(d / 2.0)) * r + r) / 2.0;
        }
        if (i % 25 == 0)
            J = r16() * tri;
        if (i % 100 == 0)
            K = r256(); // feeds nothing; keeps the sequence in step
        (void)K;

        f.f0[i] = std::sin(theta);
        f.f7[i] = -std::sin(2.0 * theta) * g;
        f.f8[i] = 0.25 * (1.0 - w) * std::sin(6.0 * theta) + std::sin(2.0 * theta) * g * g;
        f.f9[i] = std::sin(4.0 * theta) * g;
        // The first factor is a gain that falls from 1 at the ends of the cycle to 0.5 in its
        // middle, where w is 1.
        f.f10[i] = (0.5 * (1.0 - w) + 0.5) * (0.3 * std::sin(3.0 * theta) + 0.7 * std::sin(theta));
        f.f11[i] = (0.65 * std::sin(2.0 * theta + kHalfPi) + 0.5 * std::sin(4.0 * theta - kQuarterPi)
                       + 0.35 * std::sin(11.0 * theta + kPi / 3.0))
            * g;

        double s = std::sin(theta);
        // Values from -0.5 to 0.5 pass unchanged. Beyond them the triangle is taken off at once,
        // not gradually, starting where the sine first crosses 0.5, at d = 1/12.
        if (s > 0.5)
            s = s - tri;
        else if (s < -0.5)
            s = s + std::fabs(tri);
        f.f21[i] = -s * w;

        // Reads f21 of the same point, so it has to stay after the line that sets f21.
        f.f13[i] = L * (0.8 + 0.2 * f.f21[i]);
        f.f14[i] = 0.1 * std::sin(theta) + 0.2 * tri * M + 0.8 * M;
        f.f15[i] = J;
        // The tangent has its pole at d = 0.5 here, and at 0.25 and 0.75 in the next line. The
        // clamp turns the huge values around a pole into 4 or -4.
        f.f18[i] = std::clamp(std::tan(kPi * d), -4.0, 4.0);
        f.f19[i] = std::clamp(std::tan(kTwoPi * d), -4.0, 4.0);

        // The middle half holds one whole triangle at full height: 2d - 0.5 runs from 0 at d =
        // 0.25 to 1 at d = 0.75. The outer quarters hold half a triangle cycle each, at half
        // height.
        f.f22[i] = (d < 0.25 || d >= 0.75) ? 0.5 * triangleOfPhase(truncFrac(2.0 * d)) : triangleOfPhase(truncFrac(2.0 * d - 0.5));

        // The first half is one sine cycle driven 4.4 times over and clipped to a near square; the
        // second half is one triangle cycle at half height. A smaller triangle at four times the
        // pitch then runs across both.
        const double c = d < 0.5 ? std::clamp(4.4 * std::sin(2.0 * theta), -1.0, 1.0) : 0.5 * triangleOfPhase(truncFrac(2.0 * d - 1.0));
        f.f23[i] = c + 0.25 * triangleOfPhase(truncFrac(4.0 * d));

        const double C = i < kN / 2 ? 1.0 : -1.0;
        // A square of height 0.7 with a ripple that g makes strongest in mid cycle. The two can
        // add up to 1.1, hence the clamp.
        f.f24[i] = std::clamp(-0.4 * C * g * std::sin(8.0 * theta) + 0.7 * C, -1.0, 1.0);

        f.f25[i] = (d >= 0.1 && d < 0.3) ? 1.0 : ((d >= 0.6 && d < 0.7) ? -1.0 : 0.0);
        // The triangle's phase falls from 60 to 0, so about 60 cycles are swept, most of them at
        // the start: at d = 0.1 the phase is already 60 * 0.9^15 = 12.4. The cosine fades the
        // height from 1 towards 0.
        f.f26[i] = std::cos(kPi * d / 2.0) * triangleOfPhase(truncFrac(60.0 * std::pow(1.0 - d, 15.0)));
    }
    // Comes last but before genTables, so that the sets are built from the user files where these
    // could be read.
    LoadWaveforms();
}

const double* WaveformProvider::sourceOf(int index) const
{
    const KxWaveForms& f = *mWaveForms;
    switch (index) {
    case Types::kWaveSine: return f.f0.data();
    case Types::kWaveTriangle: return gTriangleWaveform.data();
    case Types::kWaveTrapez: return gTrapezWaveform.data();
    case Types::kWavePulse: return gPulseWaveform.data();
    case Types::kWaveQuadPulse: return gQuadPulseWaveform.data();
    case Types::kWaveScape: return f.f7.data();
    case Types::kWaveGarden: return f.f8.data();
    case Types::kWaveVibe: return f.f9.data();
    case Types::kWaveRipple: return f.f10.data();
    case Types::kWaveVortex: return f.f11.data();
    case Types::kWaveNoize: return f.f12.data();
    case Types::kWaveLowQNoise1: return f.f13.data();
    case Types::kWaveLowQNoise2: return f.f14.data();
    case Types::kWaveLowQNoise3: return f.f15.data();
    case Types::kWaveSReceptor: return f.f18.data();
    case Types::kWaveDReceptor: return f.f19.data();
    case Types::kWaveXTrapez: return gXTrapezWaveform.data();
    case Types::kWavePyrokinesis: return f.f21.data();
    case Types::kWaveShikoku: return f.f22.data();
    case Types::kWaveKIC8462852: return f.f23.data();
    case Types::kWaveSynapsis: return f.f24.data();
    case Types::kWaveBrickBreaker: return f.f25.data();
    case Types::kWaveGeoChirp: return f.f26.data();
    default:
        // User1, the first slot, maps to element 0 of the array.
        if (index >= Types::kWaveUser1 && index <= Types::kWaveUser16)
            return (*mUserWaveforms)[index - Types::kWaveUser1].data();
        // Reached for OctPulse, Sawtooth, PinkNoize and WhiteNoize, which kBuildOrder leaves out
        // as well, so their sets stay empty and getSample gives 0 for them.
        return nullptr;
    }
}

void WaveformProvider::genTables()
{
    for (int index : kBuildOrder) {
        WaveTable& set = mWaveTables[index];
        // The set's genTables adds to the entries already there, so without this a second run
        // would append its tables behind the old ones.
        set.clear();
        if (const double* src = sourceOf(index))
            set.genTables(src, kN);
    }
    // The large page the last table ends in need not stay whole.
    mTableStorage->releaseRest();
}

// Inverse of getWaveformIndex: index 7 gives 7/42 = 0.1667, which times 42 plus 0.5 floors back to
// 7.
double WaveformProvider::getWaveformSel(Types::eWaveform index)
{
    return static_cast<double>(index) / kLast;
}

const char* WaveformProvider::getWaveformText(Types::eWaveform index)
{
    return (index >= 0 && index <= Waveforms::kLastIndex) ? kNames[index] : kNames[0];
}

const char* WaveformProvider::getWaveformText(double selection)
{
    return kNames[getWaveformIndex(selection)];
}

std::string WaveformProvider::getWaveformItemName(Types::eWaveform index)
{
    char num[16];
    // The label counts from 1 while the index counts from 0, and is padded to two digits: index 6
    // gives "07: Sawtooth".
    NumberText::formatFixed(num, sizeof num, static_cast<double>(static_cast<int>(index) + 1), 0);
    std::string item = std::strlen(num) < 2 ? std::string("0") + num : std::string(num);
    return item + ": " + getWaveformText(index);
}

Types::eWaveform WaveformProvider::getWaveformType(const char* text)
{
    if (!text)
        return Types::kWaveSine;
    for (int i = 0; i < Types::kNumWaveforms; ++i)
        if (std::strcmp(text, kNames[i]) == 0)
            return static_cast<Types::eWaveform>(i);
    // Reached only when no current name matched, so an alias can never hide a name in kNames.
    for (const Alias& a : kAliases)
        if (std::strcmp(text, a.text) == 0)
            return a.index;
    // The caller cannot tell unknown text from a real "Sine".
    return Types::kWaveSine;
}

int WaveformProvider::getWaveformIndex(double selection)
{
    if (!std::isfinite(selection))
        return 0;
    // Rounds to the nearest index, so a selector may be off by almost half a step. Beyond that it
    // is not clamped to the end: 1.01 still gives 42, but 1.02 gives 43 and so falls back to 0.
    const double idx = std::floor(kLast * selection + 0.5);
    // The range is tested on the double, because converting a value too large for int would be
    // undefined.
    return (idx >= 0.0 && idx <= kLast) ? static_cast<int>(idx) : 0;
}

double WaveformProvider::getPrevWaveform(double selection) const
{
    // One index is 1/42 of the range. Stepping stops at the ends and does not wrap round to the
    // other one.
    return std::clamp(selection - 1.0 / kLast, 0.0, 1.0);
}

double WaveformProvider::getNextWaveform(double selection) const
{
    return std::clamp(selection + 1.0 / kLast, 0.0, 1.0);
}

float WaveformProvider::getPrevWaveform(float selection) const
{
    // The 42 is Waveforms::kLastIndex written out as a float and has to change with it.
    return std::clamp(selection - 1.0f / 42.0f, 0.0f, 1.0f);
}

float WaveformProvider::getNextWaveform(float selection) const
{
    return std::clamp(selection + 1.0f / 42.0f, 0.0f, 1.0f);
}

const char* WaveformProvider::getSubWaveformText(double) const
{
    return kNames[Types::kWaveSine];
}

std::string WaveformProvider::getUserWaveformPath(int slot) const
{
    char num[16];
    NumberText::formatFixed(num, sizeof num, static_cast<double>(slot), 0);
    std::string name = std::string("user") + (std::strlen(num) < 2 ? "0" : "") + num + ".raw";
    std::string path = mFolderName + "/" + name;
    return mWorkingDirectory.empty() ? path : mWorkingDirectory + "/" + path;
}

void WaveformProvider::LoadWaveforms()
{
    // The result is not needed: a slot whose file is missing or unreadable keeps the built-in
    // cycle it was constructed with.
    for (int slot = 1; slot <= Waveforms::kNumUserSlots; ++slot)
        LoadWaveform(getUserWaveformPath(slot).c_str(), (*mUserWaveforms)[slot - 1].data(), kN);
}

bool WaveformProvider::LoadWaveform(const char* path, double* table, int n)
{
    if (!path || !table)
        return false;
    if (std::strstr(path, ".wav"))
        return LoadWaveformWAVE(path, table, n);
    return LoadWaveformRAW(path, table, n);
}

bool WaveformProvider::LoadWaveformRAW(const char* path, double* table, int n)
{
    // The upper limit on n comes from mScratch, which holds kN values.
    if (!path || !table || n <= 0 || n > kN)
        return false;
    // A FIFO, device or folder counts as a missing file: a plain open of a
    // FIFO would block the plug-in's constructor for good.
    std::FILE* file = openRegularFile(path);
    if (!file)
        return false;
    long long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        size = ftello(file);
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    // Eight bytes make one double, in the machine's own format and without a header; bytes left
    // over at the end are ignored.
    const long long m = size / 8;
    const std::size_t count = static_cast<std::size_t>(std::min<long long>(m, n));
    // The file goes to the scratch cycle first, so a short read leaves the caller's table as it
    // was. The scratch belongs to the object, so two raw loads must not run at once.
    double* s = mScratch->data();
    std::fill(s, s + kN, 0.0);
    const std::size_t got = count ? std::fread(s, sizeof(double), count, file) : 0;
    std::fclose(file);
    if (got != count)
        return false;
    zeroNonFinite(s, count);

    // A longer file is cut after n values and not squeezed to fit.
    if (m >= n) {
        std::copy(s, s + n, table);
    } else if (m == 0) {
        // A file of fewer than 8 bytes counts as loaded and gives a silent cycle.
        std::fill(table, table + n, 0.0);
    } else {
        // Stretched over the table; the end clamps to the last value.
        for (int i = 0; i < n; ++i) {
            // With m = 1024 and n = 4096, point 6 reads position 1.5, the mean of values 1 and 2.
            // Point 4095 reads 1023.75, where k + 1 would be past the end, so value 1023 is held.
            const double c = static_cast<double>(i) * static_cast<double>(m) / n;
            const auto k = static_cast<long long>(c);
            const double f = c - static_cast<double>(k);
            table[i] = (1.0 - f) * s[k] + f * s[std::min(k + 1, m - 1)];
        }
    }
    return true;
}

bool WaveformProvider::LoadWaveformWAVE(const char* path, double* table, int n)
{
    if (!path || !table || n <= 0)
        return false;
    WaveFile wave(path);
    if (!wave.loadData() || wave.getSamples().empty())
        return false;
    const auto& frames = wave.getSamples();
    std::vector<double> mono(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        mono[i] = frames[i].left; // stereo already folded into its mean
    zeroNonFinite(mono.data(), mono.size());
    // The full set of frames is passed on as one cycle, whereas the raw reader takes only the
    // first n values.
    resampleCycle(mono.data(), mono.size(), table, static_cast<std::size_t>(n));
    return true;
}

bool WaveformProvider::canLoadWaveform(double selection) const
{
    // 26 is the last index before User1, so it has to follow any change to kNames.
    return getWaveformIndex(selection) > 26;
}

void WaveformProvider::loadWaveformAction(double selection, const char* path)
{
    // While this is true the audio side may be swapping mStagingSet. Seeing false with acquire
    // guarantees that its swap is finished.
    if (mPending.load(std::memory_order_acquire))
        return;
    mPendingSelection = selection;
    WaveformCycle& t = *mStaging;
    // Cleared here on the editor side, so the take-over has nothing to clear.
    t.fill(0.0);
    // Releases what the last take-over swapped out.
    mStagingSet.clear();
    const bool loaded = LoadWaveform(path, t.data(), kN);
    if (loaded) {
        double peak = 0.0;
        for (double v : t)
            peak = std::max(peak, std::fabs(v));
        // A silent file has no peak to scale by, and dividing by 0 would fill the cycle with NaN.
        // Otherwise a peak of 0.5, for example, gives a factor of 1.998.
        if (peak != 0.0)
            for (double& v : t)
                v *= 0.999 / peak;
        mStagingSet.genTables(t.data(), kN);
    }
    // Must stay last: the release store is what makes the selection and the finished set visible
    // to the audio thread. After a failed load it stays false and nothing is taken over.
    mPending.store(loaded, std::memory_order_release);
}

void WaveformProvider::updateLoadedWaveform()
{
    if (!mPending.load(std::memory_order_acquire))
        return;
    // Voices hold a pointer to the set, not to its entries, so they play the
    // new entries from here on; the old ones wait in the staging set.
    mWaveTables[getWaveformIndex(mPendingSelection)].swap(mStagingSet);
    // Only after the swap, since from here on the editor side may clear and refill the staging
    // set.
    mPending.store(false, std::memory_order_release);
}

// makeWaveforms reads the user files, so the folder has to be set before it to affect them.
void WaveformProvider::setWorkingDirectory(const char* dir)
{
    if (dir && *dir) {
        mWorkingDirectory = dir;
        return;
    }
    const char* env = std::getenv(kEnvWorkingDirectory);
    // A std::string cannot be assigned from a null pointer, which getenv returns for an unset
    // variable.
    mWorkingDirectory = env ? env : "";
}

const std::string& WaveformProvider::getWorkingDirectory(const char*) const
{
    return mWorkingDirectory;
}

double WaveformProvider::noiseDraw()
{
    // Maps a draw of 0 to -1, half of kMax to 0 and kMax to 1.
    return 2.0 * static_cast<double>(mRandom.next()) / KxRandom::kMax - 1.0;
}

void WaveformProvider::updateGUIData(double selection, double phase, double* out, int n)
{
    if (!out || n <= 0)
        return;
    const int j = getWaveformIndex(selection);
    if (j == Types::kWavePinkNoize || j == Types::kWaveWhiteNoize) {
        const double amplitude = j == Types::kWavePinkNoize ? 0.5 : 1.0;
        for (int i = 0; i < n; ++i)
            out[i] = noiseDraw() * amplitude;
        return;
    }
    if (const Waveforms::PolyBlepShape* shape = Waveforms::findPolyBlepShape(j)) {
        PolyBLEP osc = cycleOscillator(*shape, n);
        osc.sync(phase);
        for (int i = 0; i < n; ++i)
            out[i] = osc.getAndInc();
        return;
    }
    const WaveTable& set = mWaveTables[j];
    for (int i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / n + phase;
        // Brings the phase back into the cycle, because getSample gives 0 outside it: 1.25 becomes
        // 0.25 and -0.25 becomes 0.75.
        out[i] = set.getSample(p >= 0.0 ? p - std::trunc(p) : p + 1.0 - std::trunc(p));
    }
}

std::vector<double> WaveformProvider::getWaveData(double selection)
{
    const int j = getWaveformIndex(selection);
    std::vector<double> values(kN);
    if (j == Types::kWaveWhiteNoize) {
        for (double& v : values)
            v = static_cast<double>(mRandom.next() % 17000 - 8500) / 8500.0;
    } else if (const Waveforms::PolyBlepShape* shape = Waveforms::findPolyBlepShape(j)) {
        PolyBLEP osc = cycleOscillator(*shape, kN);
        for (double& v : values)
            v = osc.getAndInc();
    } else {
        const WaveTable& set = mWaveTables[j];
        for (int k = 0; k < kN; ++k)
            values[k] = set.getSample(static_cast<double>(k) / kN);
    }
    return values;
}

std::string WaveformProvider::waveDataText(const std::vector<double>& values)
{
    std::string text;
    // Fourteen characters fit a value such as -0.1234567890 and its comma, so values within one
    // unit need no regrowth.
    text.reserve(values.size() * 14);
    char buf[64];
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0)
            text += ',';
        NumberText::formatFixed(buf, sizeof buf, values[k], 10);
        text += buf;
    }
    return text;
}

std::string WaveformProvider::getWaveDataString(double selection)
{
    return waveDataText(getWaveData(selection));
}

bool WaveformProvider::setWaveDataString(const char*)
{
    return true;
}

bool WaveformProvider::saveWaveformToHeader(const char* path, const double* values, int n) const
{
    if (!path || (n > 0 && !values))
        return false;
    std::string text = "namespace Kraxwerke\n{\n  double gKxWaveform[] = {\n  ";
    // The largest double has 309 digits before the point; with sign, point, seven decimals and the
    // terminator that still fits.
    char buf[400];
    for (int i = 0; i < n; ++i) {
        NumberText::formatFixed(buf, sizeof buf, values[i], 7);
        text += buf;
        if (i + 1 < n)
            text += ", ";
        if (i > 0 && (i + 1) % 10 == 0)
            text += "\n  ";
    }
    text += " };\n} // namespace Kraxwerke\n";
    return writeTextFile(path, text);
}

void WaveformProvider::saveWaveform(const char* path, const double* values, int n) const
{
    if (!path || !values || n <= 0)
        return;
    // The explicit length keeps the zero bytes that doubles often contain. The bytes are in the
    // layout LoadWaveformRAW reads.
    writeTextFile(path, std::string(reinterpret_cast<const char*>(values), sizeof(double) * static_cast<std::size_t>(n)));
}

// The reference stays usable across a take-over, which swaps the entries and leaves the set object
// in place.
const WaveTable& WaveformProvider::getWaveTable(int index) const
{
    return (index >= 0 && index <= Waveforms::kLastIndex) ? mWaveTables[index] : mWaveTables[0];
}

// loadWaveformAction works in mStaging and does not write here, so a file loaded that way does not
// show up in this cycle.
const WaveformCycle& WaveformProvider::getUserWaveform(int slot) const
{
    return (*mUserWaveforms)[(slot >= 1 && slot <= Waveforms::kNumUserSlots) ? slot - 1 : 0];
}

} // namespace Kraxwerke
