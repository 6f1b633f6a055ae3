// The 128 factory preset slots built at construction, the current preset's
// text, restoring a slot, and every factory program played through the
// object.

#include "CleanOutput.h"
#include "PluginFixture.h"
#include "RenderDriver.h"
#include "SelectorIndex.h"
#include "SynthProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

// Compares the preset slots with the program list that SynthProgram::getFreePrograms() returns,
// first as stored bytes, then through restoring and playing them. Most checks take the whole state
// as bytes with stateOf(), so a difference in parameters, curve or configuration shows up alike. A
// slot changed by one test stays changed for the later ones of the suite, so the order of the
// tests matters.
class FactoryPresets : public PluginFixture {
protected:
    // The list is built on the first call and kept, so references into it stay valid. The null
    // argument leaves out the menu groups.
    static const std::vector<SynthProgram>& programs()
    {
        static const std::vector<SynthProgram> list = SynthProgram::getFreePrograms(nullptr);
        return list;
    }
};

// The configuration part every factory slot carries: the construction
// record, written out from the layout table.
Bytes constructionConfigPart()
{
    // Ends just before the count field. Bytes not written below are expected to be zero in the
    // slot as well.
    Bytes part(ChunkAt::kCount, 0);
    putInt(part, ChunkAt::kConfigSize, 5192);
    const double values[] = {1, 9, 0, 5985, 0, 1, 1, 1, 100};
    // Nine doubles in a row, 8 bytes each: values[3], 5985, starts 24 bytes after kVersion.
    for (int i = 0; i < 9; ++i)
        putDouble(part, ChunkAt::kVersion + 8 * i, values[i]);
    // Copies the 11 characters without a terminator; the zero fill supplies it.
    std::memcpy(part.data() + ChunkAt::kName, "Zorb::Vexor", 11);
    return part;
}

} // namespace

TEST_F(FactoryPresets, SlotsHoldTheFactoryPrograms)
{
    ASSERT_EQ(plug().NPresets(), 128);
    const Bytes config = constructionConfigPart();
    const Distortion& curves = Access::distoFxUnit(plug()).getDisplayChain().getDistortion();
    for (int i = 0; i < 128; ++i) {
        const SynthProgram& program = programs()[static_cast<std::size_t>(i)];
        const IPreset* slot = plug().GetPreset(i);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->mInitialized) << i;
        EXPECT_EQ(std::string(slot->mName), program.getProgramName()) << i;
        // 512 curve points and 157 parameters, stored as doubles, take 4096 + 1256 = 5352 of these
        // bytes; 5200 remain for everything else.
        ASSERT_EQ(slot->mChunk.Size(), 10552) << i;
        const Bytes chunk(slot->mChunk.GetBytes(), slot->mChunk.GetBytes() + 10552);
        ASSERT_TRUE(std::equal(config.begin(), config.end(), chunk.begin())) << "configuration part of slot " << i;
        // 0x9D is 157, the number of parameters the tag loop below reads.
        ASSERT_EQ(chunk[ChunkAt::kCount], 0x9D);
        const KXSynthProgram& record = program.getSynthProgram();
        // The record holds the type as a parameter value. Its index selects the curve, and the
        // slot must carry that curve point for point, not just the type.
        const int type = selectorIndex(*record.getParamField(Synth::kDistortionType), 42);
        const double* curve = curves.getData(type);
        for (int p = 0; p < 512; ++p)
            ASSERT_EQ(getDouble(chunk, ChunkAt::point(p)), curve[p]) << "slot " << i << " point " << p;
        for (int tag = 0; tag < 157; ++tag) {
            // Tags from kNumUsedParams up to 156 have no field in the record, and the slot holds
            // 0.0 for them.
            const double* field = tag < Synth::kNumUsedParams ? record.getParamField(tag) : nullptr;
            ASSERT_EQ(getDouble(chunk, ChunkAt::param(tag)), field ? *field : 0.0) << "slot " << i << " tag " << tag;
        }
        // A normalized value could not exceed 1, so this fails if the slot holds the 0..1 form.
        EXPECT_GT(getDouble(chunk, ChunkAt::param(120)), 1.0) << "tag 120 in hertz, slot " << i;
    }
}

TEST_F(FactoryPresets, GroupsCoverEveryProgram)
{
    std::vector<PresetMenuGroup> groups;
    SynthProgram::getFreePrograms(&groups);
    ASSERT_EQ(groups.size(), 12u);
    // Groups are half-open ranges. Each must start where the one before ended, so there is no gap
    // and no overlap, and the last must end at 128.
    int next = 0;
    for (const PresetMenuGroup& group : groups) {
        EXPECT_EQ(group.firstIndex, next) << group.name;
        EXPECT_GT(group.endIndex, group.firstIndex) << group.name;
        next = group.endIndex;
    }
    EXPECT_EQ(next, 128);
}

TEST_F(FactoryPresets, ConstructionLeavesProgram0InTheRecord)
{
    // A new object, because the shared one may have had other slots restored already.
    const auto fresh = Access::make();
    const KXSynthProgram& live = Access::program(*fresh);
    const KXSynthProgram& first = programs().front().getSynthProgram();
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag)
        EXPECT_EQ(*live.getParamField(tag), *first.getParamField(tag)) << tag;
}

// The application's start: the object, then factory program 0 restored,
// which reaches the engine through the handlers.
TEST_F(FactoryPresets, RestoringSlot0AtStartReachesTheEngine)
{
    const auto fresh = Access::make();
    // Read before the restore; otherwise a 0.2 that was there from the start would pass for a
    // value the restore brought.
    const double before = Access::pitchEnvelope(*fresh).getPitchAmount();
    ASSERT_TRUE(fresh->RestorePreset(0));
    EXPECT_NE(before, 0.2) << "construction leaves the unit unset";
    EXPECT_DOUBLE_EQ(Access::pitchEnvelope(*fresh).getPitchAmount(), 0.2);
    EXPECT_EQ(Access::pitchBend(*fresh).range, 2.0);
}

TEST_F(FactoryPresets, CurrentPresetString)
{
    EXPECT_EQ(plug().GetCurrentPresetString(), "01: Basic Bass Drum 1");
    ASSERT_TRUE(plug().RestorePreset(127));
    // rfind() with position 0 can match only at the start, so this tests the prefix. The text
    // counts slots from 1, so index 127 reads "128".
    EXPECT_EQ(plug().GetCurrentPresetString().rfind("128: ", 0), 0u) << plug().GetCurrentPresetString();
    const std::string longName(200, 'n');
    plug().ModifyCurrentPreset(longName.c_str());
    const std::string text = plug().GetCurrentPresetString();
    // The text is cut at 127 characters: "128: " takes 5 and leaves 122 for the name.
    EXPECT_EQ(text.size(), 127u);
    EXPECT_EQ(text, "128: " + std::string(122, 'n'));
    // The long name went into slot 127 of the shared object, so the factory name is put back for
    // the later tests.
    plug().ModifyCurrentPreset(programs()[127].getProgramName().c_str());
}

TEST_F(FactoryPresets, RestoringASlotDropsEdits)
{
    const Bytes slot = stateOf(plug());
    plug().SetParameterFromGUI(4, 0.125);
    // One edit in a parameter and one in the curve, so the restore has to bring back both parts of
    // the state.
    Access::distoFxUnit(plug()).applyCurveAction(Types::kDistoCurveAddNoise);
    ASSERT_NE(stateOf(plug()), slot);
    plug().RestoreProgram();
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 0);
    EXPECT_EQ(stateOf(plug()), slot);
}

TEST_F(FactoryPresets, AFactorySlotResetsTheConfiguration)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // The load checks that the paths named in the text exist, so a real file is needed; its
    // content does not matter.
    const std::string other = dir.file("other.kx");
    writeFile(other, {'x'});
    const std::string path = dir.file("song.kx");
    plug().SaveProgAsKX(path);
    std::string text = readText(path);
    text += "Config.LastSelectedProgramFile = " + other + ";\n";
    text += "Config.LastSelectedDistoCurveFile = " + other + ";\n";
    text += "UiConfig.VisibleTab = 1;\n";
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    plug().LoadProgFromKX(path);
    const PlugConfig& config = Access::config(plug());
    // These three prove that the settings arrived. Without them, the empty values after the
    // restore would prove nothing.
    ASSERT_STREQ(config.lastSelectedProgramFile, other.c_str());
    ASSERT_STREQ(config.lastSelectedDistoCurveFile, other.c_str());
    ASSERT_EQ(config.visibleTab.load(), 1.0);

    // Not slot 0, whose factory content the text load has just replaced.
    ASSERT_TRUE(plug().RestorePreset(3));
    EXPECT_STREQ(config.lastSelectedProgramFile, "");
    EXPECT_STREQ(config.lastSelectedDistoCurveFile, "");
    EXPECT_EQ(config.visibleTab.load(), 0.0);
    // The text load replaced slot 0; the next suite's object is fresh.
}

// Each factory program through the application's start-up and block entry:
// a kick and a four-note chord, clean blocks and audible output. Restoring a
// slot gives one state whatever was restored before it.
TEST_F(FactoryPresets, EveryProgramPlays)
{
    const Render::Settings settings{.sampleRate = 44100.0, .blockSize = 32, .tailSeconds = 0.05};
    // 0.3 s is sample 13230, which is 14 samples into a 32-sample block, so the notes end inside a
    // block.
    const int64_t release = std::llround(0.3 * settings.sampleRate);
    std::vector<Smf::TimedMessage> song;
    // Note 36 is the kick, the other four the chord. 0x90 starts a note and 0x80 ends it.
    for (const uint8_t note : {36, 60, 63, 67, 70})
        song.push_back({0, 0x90, note, 110});
    for (const uint8_t note : {36, 60, 63, 67, 70})
        song.push_back({release, 0x80, note, 0});

    for (int i = 0; i < 128; ++i) {
        plug().OnActivate(false);
        ASSERT_TRUE(plug().RestorePreset(0));
        ASSERT_TRUE(plug().RestorePreset(i));
        // The state when slot i follows slot 0. Below, the same slot follows its neighbour i - 1
        // and must give the same bytes; slot 0 has no neighbour before it and is skipped.
        const Bytes afterFirst = stateOf(plug());
        if (i > 0) {
            ASSERT_TRUE(plug().RestorePreset(i - 1));
            ASSERT_TRUE(plug().RestorePreset(i));
            ASSERT_EQ(stateOf(plug()), afterFirst) << "slot " << i << " after slot " << i - 1;
        }
        Render::startUp(plug(), settings);
        int faults = 0;
        const Render::Stats stats = Render::render(plug(), song, settings, [&](const double* l, const double* r, int n) {
            const ::testing::AssertionResult clean = isCleanOutput(l, r, n);
            // Only the first bad block of a slot is reported; the count starts again with the next
            // slot.
            if (!clean && faults++ == 0)
                ADD_FAILURE() << "slot " << i << ": " << clean.message();
        });
        // Silence would pass as clean output, so the peak has to show that the program sounded.
        EXPECT_GT(stats.peak, 1e-4) << "slot " << i << " " << plug().GetPresetName(i);
    }
    plug().OnActivate(false);
}
