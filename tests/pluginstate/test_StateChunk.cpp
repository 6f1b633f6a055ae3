// The state chunk: its byte layout, where it may be read, what is refused,
// how stored values come back, and that a restore does not depend on the
// program before it.

#include "CleanOutput.h"
#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class StateChunk : public PluginFixture {};

// A state with a parameter and a curve point unlike slot 0's, so a refused
// read that applied anything would show.
Bytes differentState(ZorbVexor& plug)
{
    Bytes bytes = stateOf(plug);
    putDouble(bytes, ChunkAt::param(4), 0.125);
    putDouble(bytes, ChunkAt::point(3), 0.5);
    return bytes;
}

} // namespace

TEST_F(StateChunk, GoldenLayoutAfterFactorySlot0)
{
    // Built from the layout table, not from the writer.
    Bytes expected(ChunkAt::kSize, 0);
    // Little-endian 0x1448 is 5192, the size the refusal test replaces with 5193. The sizes add
    // up: 4 bytes here, 5192 of configuration, 4 for the count and 669 doubles of 8 bytes make
    // 10552.
    const unsigned char head[] = {0x48, 0x14, 0x00, 0x00};
    std::memcpy(expected.data(), head, 4);
    const double version[] = {1, 9, 0, 5985};
    for (int i = 0; i < 4; ++i)
        putDouble(expected, ChunkAt::kVersion + 8 * i, version[i]);
    const double settings[] = {0, 1, 1, 1, 100};
    for (int i = 0; i < 5; ++i)
        putDouble(expected, ChunkAt::kVisibleTab + 8 * i, settings[i]);
    // Eleven characters without the terminator. The zero that ends the text comes from the zero
    // fill of `expected`, which also demands zeros in every byte not set here.
    std::memcpy(expected.data() + ChunkAt::kName, "Zorb::Vexor", 11);
    // Little-endian 0x029D is 669: the 512 curve points and the 157 parameters together.
    const unsigned char count[] = {0x9D, 0x02, 0x00, 0x00};
    std::memcpy(expected.data() + ChunkAt::kCount, count, 4);
    const Distortion& curve = Access::distoFxUnit(plug()).getDisplayChain().getDistortion();
    for (int i = 0; i < 512; ++i)
        putDouble(expected, ChunkAt::point(i), curve.getLutValue(i));
    for (int tag = 0; tag < 157; ++tag) {
        const IParam* param = plug().GetParam(tag);
        // These three tags are stored as a normalized position, the others as the plain value.
        // Mixing the two up is no small error: for tag 9 a stored 0.5 stands for about 632.
        const bool cutoff = tag == 9 || tag == 31 || tag == 53;
        putDouble(expected, ChunkAt::param(tag), cutoff ? param->GetNormalized() : param->Value());
    }

    const Bytes state = stateOf(plug());
    ASSERT_EQ(state.size(), 10552u);
    // 1.0 as a little-endian IEEE double, spelled out byte by byte. `expected` is filled through
    // putDouble, so without this a wrong byte order shared by that helper and the writer would go
    // unnoticed.
    const unsigned char versionOne[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::memcmp(state.data() + ChunkAt::kVersion, versionOne, 8), 0);
    for (std::size_t i = 0; i < state.size(); ++i)
        ASSERT_EQ(state[i], expected[i]) << "byte " << i;
}

TEST_F(StateChunk, PositionsAndTrailingBytes)
{
    const Bytes state = differentState(plug());
    // The result is the position just behind the chunk, not its length. From position 0 the two
    // are equal; the shifted read below tells them apart with 8 + 10552 = 10560.
    EXPECT_EQ(restore(plug(), state), 10552);
    EXPECT_EQ(stateOf(plug()), state);

    // Eight bytes before the state and five after it.
    Bytes shifted(8 + state.size() + 5, 0xAB);
    std::copy(state.begin(), state.end(), shifted.begin() + 8);
    std::fill(shifted.end() - 5, shifted.end(), 0xCD);
    // Puts another program in between. Otherwise the comparison after the shifted read would pass
    // on what the first restore left behind, even if that read applied nothing.
    ASSERT_TRUE(plug().RestorePreset(0));
    EXPECT_EQ(restore(plug(), shifted, 8), 10560);
    EXPECT_EQ(stateOf(plug()), state);
}

TEST_F(StateChunk, RefusalsChangeNothing)
{
    const Bytes good = differentState(plug());
    const Bytes before = stateOf(plug());
    // Without a difference between the two, a refused chunk that was applied anyway would look
    // like one that was not.
    ASSERT_NE(good, before);
    Bytes shortChunk(good.begin(), good.end() - 1);
    Bytes wrongSize = good;
    putInt(wrongSize, ChunkAt::kConfigSize, 5193);
    Bytes wrongCount = good;
    putInt(wrongCount, ChunkAt::kCount, 668);
    // Each row breaks one condition. In a chunk of 10552 bytes, 10552 is the first start with
    // nothing left to read and 10553 lies past the end; with INT_MAX, adding a length to the start
    // in int would overflow.
    const struct {
        const char* what;
        const Bytes* bytes;
        int start;
    } rows[] = {
        {"start -1", &good, -1},
        {"start past the end", &good, 10553},
        {"start at the end", &good, 10552},
        {"start INT_MAX", &good, std::numeric_limits<int>::max()},
        {"10551 bytes", &shortChunk, 0},
        {"first int32 5193", &wrongSize, 0},
        {"count 668", &wrongCount, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(restore(plug(), *row.bytes, row.start), -1) << row.what;
        EXPECT_EQ(stateOf(plug()), before) << row.what;
    }
    EXPECT_EQ(plug().UnserializeState(nullptr, 0), -1);
    EXPECT_EQ(stateOf(plug()), before);
}

TEST_F(StateChunk, StoredValuesAreCleanedAndLimited)
{
    // Tags 9 and 31 store a position on a logarithmic scale from 20 to 20000: 0.5 gives 20 *
    // sqrt(1000), about 632.46, 1.7 is limited to 1, and NaN or minus infinity ends at 20. The
    // other tags store plain values, cut to the parameter's range. A tolerance of 0 asks for the
    // exact value.
    const struct {
        int tag;
        double stored, restored, tolerance;
    } params[] = {
        {9, 0.5, 632.4555320336758, 1e-9}, {9, 1.7, 20000, 0},  {9, kNaN, 20, 0},          {4, 5.0, 1.0, 0},
        {4, kNaN, 0.0, 0},                 {120, 30000, 21000, 0}, {31, -kInf, 20, 0},       {83, 2.0, 1.259, 0},
    };
    for (const auto& row : params) {
        Bytes state = stateOf(plug());
        putDouble(state, ChunkAt::param(row.tag), row.stored);
        ASSERT_EQ(restore(plug(), state), 10552);
        EXPECT_NEAR(plug().GetParam(row.tag)->Value(), row.restored, row.tolerance) << row.tag << " " << row.stored;
    }

    Bytes state = stateOf(plug());
    // Infinity and NaN become 0.0, while the finite 1.5 is kept: getUserLutValue still gives 1.5
    // and getLutValue gives it limited to 1.0.
    putDouble(state, ChunkAt::point(10), kInf);
    putDouble(state, ChunkAt::point(11), 1.5);
    putDouble(state, ChunkAt::point(12), kNaN);
    ASSERT_EQ(restore(plug(), state), 10552);
    // Both copies of the curve are read with no block rendered in between, so the restore itself
    // has to reach the audio chain as well as the displayed one.
    for (const bool audio : {false, true}) {
        DistoFxUnit& unit = Access::distoFxUnit(plug());
        const Distortion& d = audio ? unit.getAudioChain().getDistortion() : unit.getDisplayChain().getDistortion();
        EXPECT_EQ(d.getLutValue(10), 0.0) << audio;
        EXPECT_EQ(d.getUserLutValue(11), 1.5) << audio;
        EXPECT_EQ(d.getLutValue(11), 1.0) << audio;
        EXPECT_EQ(d.getLutValue(12), 0.0) << audio;
    }
}

TEST_F(StateChunk, ConfigurationPartRestores)
{
    Bytes state = stateOf(plug());
    // The checks below expect 1, 9, 0 and 5985 in spite of these sevens: the version in a chunk
    // does not replace the program's own.
    for (int i = 0; i < 4; ++i)
        putDouble(state, ChunkAt::kVersion + 8 * i, 7);
    putDouble(state, ChunkAt::kScopeZoom, 5000);
    // A path that fills its whole field, without a terminator.
    std::memset(state.data() + ChunkAt::kProgramFile, 'p', 1024);
    std::memcpy(state.data() + ChunkAt::kCurveFile, "/curves/a.csv", 13);
    ASSERT_EQ(restore(plug(), state), 10552);
    const PlugConfig& config = Access::config(plug());
    EXPECT_EQ(config.version[0], 1.0);
    EXPECT_EQ(config.version[1], 9.0);
    EXPECT_EQ(config.version[2], 0.0);
    EXPECT_EQ(config.version[3], 5985.0);
    EXPECT_EQ(config.scopeZoom, 5000.0) << "stored as it stands";
    EXPECT_EQ(std::string(config.lastSelectedProgramFile), std::string(1023, 'p'));
    EXPECT_STREQ(config.lastSelectedDistoCurveFile, "/curves/a.csv");

    // A factory slot brings the construction record back.
    ASSERT_TRUE(plug().RestorePreset(0));
    EXPECT_STREQ(config.lastSelectedProgramFile, "");
    EXPECT_STREQ(config.lastSelectedDistoCurveFile, "");
    EXPECT_EQ(config.scopeZoom, 100.0);
}

// Five settings and two texts that all differ, so a pair read or written in
// each other's place shows.
TEST_F(StateChunk, EveryConfigurationFieldHasItsOwnPlace)
{
    PlugConfig& config = Access::config(plug());
    const struct {
        const char* what;
        int offset;
        double value;
        double (*field)(const PlugConfig&);
    } settings[] = {
        {"visibleTab", ChunkAt::kVisibleTab, 2.0, [](const PlugConfig& c) { return c.visibleTab.load(); }},
        {"scopeDrawMode", ChunkAt::kScopeDrawMode, 0.0, [](const PlugConfig& c) { return c.scopeDrawMode; }},
        {"scopeDrawInput", ChunkAt::kScopeDrawInput, 2.0 / 3.0, [](const PlugConfig& c) { return c.scopeDrawInput; }},
        {"scopeDrawOutput", ChunkAt::kScopeDrawOutput, 0.25, [](const PlugConfig& c) { return c.scopeDrawOutput; }},
        {"scopeZoom", ChunkAt::kScopeZoom, 400.0, [](const PlugConfig& c) { return c.scopeZoom; }},
    };
    const struct {
        const char* what;
        int offset;
        const char* text;
        const char* (*field)(const PlugConfig&);
    } texts[] = {
        {"reserved1", ChunkAt::kReserved1, "first reserved", [](const PlugConfig& c) -> const char* { return c.reserved1; }},
        {"reserved2", ChunkAt::kReserved2, "second", [](const PlugConfig& c) -> const char* { return c.reserved2; }},
    };

    Bytes state = stateOf(plug());
    for (const auto& s : settings)
        putDouble(state, s.offset, s.value);
    for (const auto& t : texts)
        std::memcpy(state.data() + t.offset, t.text, std::strlen(t.text));
    ASSERT_EQ(restore(plug(), state), 10552);
    const Bytes written = stateOf(plug());
    // Reading and writing are checked apart. A reader and a writer that both swap the same two
    // fields would still give the chunk back unchanged, and the comparison of whole chunks below
    // would not notice.
    for (const auto& s : settings) {
        EXPECT_EQ(s.field(config), s.value) << s.what << " read";
        EXPECT_EQ(getDouble(written, s.offset), s.value) << s.what << " written";
    }
    for (const auto& t : texts) {
        EXPECT_STREQ(t.field(config), t.text) << t.what << " read";
        EXPECT_STREQ(reinterpret_cast<const char*>(written.data() + t.offset), t.text) << t.what << " written";
    }
    EXPECT_EQ(written, state);
}

// A visible tab that is no tab feeds neither the scope nor the meters, and
// converting it is never undefined.
TEST_F(StateChunk, VisibleTabThatIsNoTab)
{
    constexpr int kBlock = 32;
    plug().SetBlockSize(kBlock);
    plug().SetSampleRate(44100);
    plug().Reset();
    std::vector<double> left(kBlock), right(kBlock);
    double* out[2] = {left.data(), right.data()};
    // Something has to sound, or a level and a write index that stay the same would prove nothing.
    IMidiMsg note(0, 0x90, 48, 120);
    plug().ProcessMidiMsg(&note);
    // None of these fits an integer type, and C++ leaves such a conversion from double undefined,
    // so the value has to be tested before it is converted. 1e300 is finite: a check for NaN and
    // infinity alone would let it through.
    for (const double tab : {kNaN, kInf, 1e300}) {
        Bytes state = stateOf(plug());
        putDouble(state, ChunkAt::kVisibleTab, tab);
        ASSERT_EQ(restore(plug(), state), 10552) << tab;
        const uint16_t index = Access::scope(plug()).points().writeIndex();
        const double level = Access::meterFollower(plug()).getLeftLevel();
        for (int b = 0; b < 20; ++b) {
            plug().LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
            ASSERT_TRUE(isCleanOutput(left.data(), right.data(), kBlock)) << tab;
        }
        EXPECT_EQ(Access::scope(plug()).points().writeIndex(), index) << tab;
        EXPECT_EQ(Access::meterFollower(plug()).getLeftLevel(), level) << tab;
    }
    IMidiMsg off(0, 0x80, 48, 0);
    plug().ProcessMidiMsg(&off);
}

TEST_F(StateChunk, RoundTrip)
{
    const Bytes saved = stateOf(plug());
    // Change every parameter and the curve.
    for (int tag = 0; tag < 157; ++tag) {
        IParam* param = plug().GetParam(tag);
        param->SetNormalized(std::fmod(param->GetNormalized() + 0.37, 1.0));
    }
    Access::distoFxUnit(plug()).applyCurveAction(Types::kDistoCurveAddNoise);
    // If nothing had changed, a restore that does nothing would pass the rest of the test.
    ASSERT_NE(stateOf(plug()), saved);

    ASSERT_EQ(restore(plug(), saved), 10552);
    const Bytes back = stateOf(plug());
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(getDouble(back, ChunkAt::point(i)), getDouble(saved, ChunkAt::point(i))) << "point " << i;
    for (int tag = 0; tag < 157; ++tag) {
        const double was = getDouble(saved, ChunkAt::param(tag));
        const double is = getDouble(back, ChunkAt::param(tag));
        // The normalized values are converted to the plain value and back, which may cost the last
        // bits; the others have to match exactly.
        if (tag == 9 || tag == 31 || tag == 53)
            EXPECT_NEAR(is, was, 1e-12) << tag;
        else
            EXPECT_EQ(is, was) << tag;
    }
}

TEST_F(StateChunk, CompareState)
{
    const Bytes state = stateOf(plug());
    // The first argument points at the start of the chunk, and `at` tells where to begin
    // comparing: at the count, behind the configuration.
    const int at = ChunkAt::kCount;
    EXPECT_TRUE(plug().CompareState(state.data(), at));
    EXPECT_FALSE(plug().CompareState(nullptr, at));
    EXPECT_FALSE(plug().CompareState(state.data(), -1));

    const double p4 = getDouble(state, ChunkAt::param(4));
    // The parameter tolerance lies somewhere between 5e-6 and 2e-5, while for a curve point 1e-15
    // already counts. NaN has its own row because a test of the form |a - b| > limit is false for
    // it and would call the values equal.
    const struct {
        const char* what;
        int offset;
        double value;
        bool same;
    } rows[] = {
        {"parameter off by 2e-5", ChunkAt::param(4), p4 + 2e-5, false},
        {"parameter off by 5e-6", ChunkAt::param(4), p4 + 5e-6, true},
        {"stored NaN", ChunkAt::param(4), kNaN, false},
        {"one curve point", ChunkAt::point(100), getDouble(state, ChunkAt::point(100)) + 1e-15, false},
    };
    for (const auto& row : rows) {
        Bytes changed = state;
        putDouble(changed, row.offset, row.value);
        EXPECT_EQ(plug().CompareState(changed.data(), at), row.same) << row.what;
    }
    Bytes oneByte = state;
    oneByte[ChunkAt::point(7)] ^= 1;
    EXPECT_FALSE(plug().CompareState(oneByte.data(), at));
    Bytes count = state;
    putInt(count, ChunkAt::kCount, 668);
    EXPECT_FALSE(plug().CompareState(count.data(), at));
}

// Handlers decide the LFO link from the record; a restore must not see the
// program before it there.
TEST_F(StateChunk, RestoreDoesNotDependOnThePreviousProgram)
{
    Bytes a = stateOf(plug());
    Bytes b = a;
    // `a` has the link of tag 14 on, `b` has it off. If the link from `a` still held while the
    // rates of `b` arrive, one rate could be carried over to another, and 0.11, 0.22 and 0.33
    // would not all survive.
    const struct {
        int tag;
        double a, b;
    } fields[] = {
        {13, 0.2, 0.11}, {35, 0.3, 0.22}, {57, 0.4, 0.33}, // LFO rates
        {14, 1.0, 0.0},  {36, 0.0, 0.0},  {58, 0.0, 0.0},  // links
        {15, 0.0, 0.0},  {37, 0.0, 0.0},  {59, 0.0, 0.0},  // tempo sync
    };
    for (const auto& f : fields) {
        putDouble(a, ChunkAt::param(f.tag), f.a);
        putDouble(b, ChunkAt::param(f.tag), f.b);
    }
    ASSERT_EQ(restore(plug(), a), 10552);
    ASSERT_EQ(restore(plug(), b), 10552);
    EXPECT_EQ(plug().GetParam(13)->Value(), 0.11);
    EXPECT_EQ(plug().GetParam(35)->Value(), 0.22);
    EXPECT_EQ(plug().GetParam(57)->Value(), 0.33);
    const Bytes afterA = stateOf(plug());
    // This time the program before `b` is `b` itself, while the first time it was `a`; equal
    // chunks show that the predecessor leaves no trace.
    ASSERT_EQ(restore(plug(), b), 10552);
    EXPECT_EQ(stateOf(plug()), afterA) << "restoring B twice gives one state";
}
