/*
 * Pins down what a freshly built plug-in looks like: identity, buffer sizes, unit rates, smoother
 * coefficients, the live record, the parameters and the tabs. One object serves the fixture's
 * tests and its state carries over, so file order matters: buffer sizes are read before the first
 * Reset, and growth is tested from there. The last test stands apart and builds its own plug-in
 * while a FIFO sits where a user waveform is looked for.
 */
#include "FifoRelease.h"
#include "PlugRun.h" // the binary runs in a folder of its own
#include "SameBits.h"
#include "ScopedEnvironment.h"
#include "SynthProgram.h"
#include "WaveformProvider.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

// One object for the suite: the waveform catalogue and the voices are costly.
struct ZorbVexorConstruction : ::testing::Test {
    static void SetUpTestSuite() { plug = Access::make().release(); }
    static void TearDownTestSuite()
    {
        delete plug;
        plug = nullptr;
    }
    // Rate and block size are set first and reach the units and buffers through Reset.
    static void resetTo(double rate, int block)
    {
        plug->SetSampleRate(rate);
        plug->SetBlockSize(block);
        plug->Reset();
    }
    static std::vector<int> sizes()
    {
        int s[6];
        Access::bufferSizes(*plug, s);
        // An int pointer can't become an int element, so the braces choose the range constructor
        // and copy the six values before the local array goes.
        return {s, s + 6};
    }
    static ZorbVexor* plug;
};

ZorbVexor* ZorbVexorConstruction::plug = nullptr;

} // namespace

TEST_F(ZorbVexorConstruction, IdentityAndFrameworkDefaults)
{
    EXPECT_EQ(plug->GetInstanceInfo().mBundleID, "com.KraxWerke.standalone.ZorbVexor");
    EXPECT_TRUE(plug->GetInstanceInfo().mHeadless);
    EXPECT_EQ(plug->GetUniqueID(), 0x7A763139u);
    // Tags run from 0 to 156. The tests below compare 0 to 143 with the program's fields and look
    // at samples of the remaining ones.
    EXPECT_EQ(plug->NParams(), 157);
    EXPECT_EQ(plug->NPresets(), 128);
    EXPECT_EQ(plug->GetEffectVersion(false), 0x10900);
    EXPECT_EQ(plug->GetTempo(), 120.0);
    EXPECT_EQ(plug->GetGUI(), nullptr) << "headless";
}

// Runs first in file order: no Reset has happened yet.
TEST_F(ZorbVexorConstruction, BuffersAreEmptyUntilReset)
{
    EXPECT_EQ(sizes(), std::vector<int>(6, 0));
}

TEST_F(ZorbVexorConstruction, BuffersOnlyGrow)
{
    // The first expectation holds only if no larger Reset came before; the tests that reset to 64
    // stand further down.
    resetTo(44100, 32);
    EXPECT_EQ(sizes(), std::vector<int>(6, 32));
    // A smaller block keeps the larger buffers: 32 stays 32 after a Reset to 16.
    resetTo(44100, 16);
    EXPECT_EQ(sizes(), std::vector<int>(6, 32));
    resetTo(44100, 64);
    EXPECT_EQ(sizes(), std::vector<int>(6, 64));
    // A zero or negative size must neither shrink the buffers nor upset the Reset.
    for (int bad : {0, -5}) {
        resetTo(44100, bad);
        EXPECT_EQ(sizes(), std::vector<int>(6, 64)) << bad;
    }
}

TEST_F(ZorbVexorConstruction, ResetGivesEveryUnitTheRate)
{
    // Has to come before the table, whose entries read the rates while it is being built.
    resetTo(96000, 64);
    const struct {
        const char* unit;
        double rate;
    } rows[] = {
        {"pitch envelope", Access::pitchEnvelope(*plug).getSampleRate()},
        {"filter unit", Access::filterUnit(*plug).getSampleRate()},
        {"bass-layer filter unit", Access::bassLayerFilterUnit(*plug).getSampleRate()},
        {"ring modulator", Access::ringModulator(*plug).getSampleRate()},
        {"phaser", Access::phaser(*plug).getSampleRate()},
        {"equaliser", Access::equalizer(*plug).getSampleRate()},
        {"dump/expand", Access::dumpExpand(*plug).getSampleRate()},
        {"bass-layer dump/expand", Access::bassLayerDumpExpand(*plug).getSampleRate()},
        {"tempo delay", Access::tempoDelay(*plug).getSampleRate()},
        {"meter follower", Access::meterFollower(*plug).getSampleRate()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.rate, 96000.0) << row.unit;
    EXPECT_EQ(Access::tempoDelay(*plug).getTempo(), 120.0);
    // Puts the usual rate back for the tests that follow; the buffers keep their 64.
    resetTo(44100, 32);
}

TEST_F(ZorbVexorConstruction, SmootherCoefficients)
{
    const struct {
        const char* name;
        const OnePoleSmoother& s;
        // b is what 1.0 - a gives in double arithmetic, not the rounded decimal. The comparison is
        // exact, so 0.0223 in place of 0.022299999999999986 would fail.
        double a, b;
    } rows[] = {
        {"bass layer", Access::bassLayerSmoother(*plug), 0.9777, 0.022299999999999986},
        {"balance", Access::balanceSmoother(*plug), 0.9777, 0.022299999999999986},
        {"volume", Access::volumeSmoother(*plug), 0.9777, 0.022299999999999986},
        {"dry/wet", Access::dryWetSmoother(*plug), 0.99, 0.010000000000000009},
        {"bypass", Access::bypassSmoother(*plug), 0.988, 0.01200000000000001},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.s.a, row.a) << row.name;
        EXPECT_EQ(row.s.oneMinusA, row.b) << row.name;
    }
}

TEST_F(ZorbVexorConstruction, MeterFollowerTimes)
{
    // The coefficients depend on the rate. At 44100 Hz, 441 samples are an attack of 10 ms and
    // 22050 a release of 0.5 s.
    resetTo(44100, 32);
    const EnvFollower& f = Access::meterFollower(*plug);
    EXPECT_DOUBLE_EQ(f.getAttackCoefficient(), std::exp(-1.0 / 441.0));
    EXPECT_DOUBLE_EQ(f.getReleaseCoefficient(), std::exp(-1.0 / 22050.0));
}

TEST_F(ZorbVexorConstruction, LiveRecordIsFactoryProgramZero)
{
    const KXSynthProgram expected = SynthProgram::getFreePrograms(nullptr).front().getSynthProgram();
    const KXSynthProgram& live = Access::program(*plug);
    // Views the record as a plain row of doubles. This holds only while KXSynthProgram has nothing
    // but doubles in it; another member type or padding would break the comparison.
    EXPECT_TRUE(sameBits(reinterpret_cast<const double*>(&live), reinterpret_cast<const double*>(&expected),
                         sizeof(KXSynthProgram) / sizeof(double)));
}

// The parameters' defaults are factory program 0's values, but the oscillator
// cutoffs (its fields hold 1.0, fully open) and the filter cutoff's fixed default.
TEST_F(ZorbVexorConstruction, ParamDefsDefaultsAreProgramZeros)
{
    const KXSynthProgram program0 = SynthProgram::getFreePrograms(nullptr).front().getSynthProgram();
    for (int tag = 0; tag < 144; ++tag) {
        const IParam* p = plug->GetParam(tag);
        const bool cutoff = tag == 9 || tag == 31 || tag == 53;
        // Tags 9, 31 and 53 are the oscillator cutoffs and 120 is the filter cutoff. For these
        // four the program's field isn't read at all.
        const double expected = cutoff ? 20000.0 : tag == 120 ? 21000.0 : *program0.getParamField(tag);
        EXPECT_EQ(p->GetDefault(), expected) << tag << " " << p->GetNameForHost();
        // Value is checked beside the default, so a parameter that was defined properly but
        // changed during construction is noticed.
        EXPECT_EQ(p->Value(), expected) << tag;
    }
    EXPECT_EQ(plug->GetParam(100)->GetDefault(), 0.52) << "bass amount";
}

TEST_F(ZorbVexorConstruction, ReservedParameters)
{
    EXPECT_STREQ(plug->GetParam(150)->GetNameForHost(), "") << "144..151 keep the framework's definition";
    // The number in the name is the tag less 144: 154 gives 10, 152 gives 08 and 156 gives 12.
    IParam* p = plug->GetParam(154);
    EXPECT_STREQ(p->GetNameForHost(), "Reserved Parameter 10");
    EXPECT_STREQ(p->GetParamGroupForHost(), "Reserved Group");
    EXPECT_EQ(p->GetMin(), 0.0);
    EXPECT_EQ(p->GetMax(), 1.0);
    EXPECT_EQ(p->GetStep(), 0.001);
    EXPECT_STREQ(plug->GetParam(152)->GetNameForHost(), "Reserved Parameter 08");
    EXPECT_STREQ(plug->GetParam(156)->GetNameForHost(), "Reserved Parameter 12");
}

TEST_F(ZorbVexorConstruction, ActivationWithoutABlockReturnsAtOnce)
{
    // No block is running or will come, so a wait for one would hang here. The limit of one second
    // is generous and only tells a wait from an immediate return.
    const auto start = std::chrono::steady_clock::now();
    plug->OnActivate(true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(plug->isPlaying());
    plug->OnActivate(false);
    EXPECT_FALSE(plug->isPlaying());
}

TEST_F(ZorbVexorConstruction, TabsSetTheVisibleTab)
{
    PlugConfig& config = Access::config(*plug);
    plug->onScopeTab();
    EXPECT_EQ(config.visibleTabIndex(), kScopeTab);
    EXPECT_TRUE(Access::scope(*plug).points().at(0).cleared) << "showing the scope clears it";
    plug->onAboutTab();
    EXPECT_EQ(config.visibleTabIndex(), kAboutTab);
    plug->onTestTab();
    // The test tab doesn't become the visible tab; the about tab set before it stays.
    EXPECT_EQ(config.visibleTabIndex(), kAboutTab);
    plug->onPlugTab();
    EXPECT_EQ(config.visibleTabIndex(), kPlugTab);
}

// A FIFO among the user waveforms of the working folder, with no writer:
// the plug-in is built as with no file there, and a note plays. A plug-in
// that waits on the FIFO is let go after the ceiling, which only keeps the
// test from hanging.
TEST(UserWaveformFifo, ThePlugInIsBuiltAndANoteRenders)
{
    using namespace std::chrono_literals;
    // Lives until the end of the test, so the setting holds while the plug-in is built inside the
    // lambda.
    const ScopedEnvironment relative(WaveformProvider::kEnvWorkingDirectory, nullptr);
    std::filesystem::create_directories("waveforms");
    const std::string fifo = std::filesystem::absolute("waveforms/user01.raw").string();
    // mkfifo fails if the name already exists, so a folder left from an earlier run shows up here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Being a destructor, the clean-up also runs when an ASSERT below leaves the test early. It
    // deletes the whole folder, so the working folder must hold no waveforms worth keeping.
    struct Removal {
        ~Removal() { std::filesystem::remove_all("waveforms"); }
    } removal;

    struct Took {
        double peak;
        double cpuSeconds;
    };
    const auto start = std::chrono::steady_clock::now();
    // Opening a FIFO for reading normally blocks until a writer opens it, which is how a plug-in
    // that treats it as a plain file would get stuck. The result is then empty, and the ASSERT
    // below must precede the use of took.
    const std::optional<Took> took = resultWithin(fifo, 30s, [] {
        timespec cpu{};
        auto plug = Access::make();
        Access::start(*plug, 44100.0, 64);
        PlugRun run(*plug, 64);
        run.noteOn(48);
        const double peak = run.seconds(0.25);
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return Took{peak, static_cast<double>(cpu.tv_sec) + 1e-9 * static_cast<double>(cpu.tv_nsec)};
    });
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(took.has_value()) << "the plug-in waits on the FIFO";
    // Being built isn't enough: the note must also be heard, with a peak above 0.01 within 0.25 s.
    EXPECT_GT(took->peak, 0.01) << "no note";
    RecordProperty("cpu_seconds", std::to_string(took->cpuSeconds));
    RecordProperty("wall_seconds", std::to_string(wall.count()));
    std::printf("built and played in %.2f s CPU, %.2f s wall\n", took->cpuSeconds, wall.count());
}
