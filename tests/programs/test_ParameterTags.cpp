/*
 * Pins the links between parameter tags, their text keys and the code names of record fields, so
 * that a renumbered or renamed entry fails. Tags 0 to 143 have code names of their own, 144 to 156
 * are reserved, and 157 is both the count and the answer for an unknown key. Tables check chosen
 * entries first, then loops check the rules that hold over a whole range of tags.
 */
#include "SynthProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Kraxwerke;
using Synth::eParameterTags;

namespace {

eParameterTags tag(int t) { return static_cast<eParameterTags>(t); }

// A missing name becomes the text "<null>", because a std::string must not be built from a null
// pointer and the tables can then list it like any other result.
std::string nameText(const SynthProgram& p, int t)
{
    const char* s = p.getParameterNameText(tag(t));
    return s ? s : "<null>";
}

} // namespace

TEST(ParameterTags, Enumerators)
{
    EXPECT_EQ(Synth::kOsc1OnOff, 0);
    EXPECT_EQ(Synth::kOscWaveform1, 1);
    EXPECT_EQ(Synth::kRM2, 98);
    EXPECT_EQ(Synth::kPan, 139);
    EXPECT_EQ(Synth::kLimiterLevel, 143);
    EXPECT_EQ(Synth::kReserved00, 144);
    EXPECT_EQ(Synth::kReserved12, 156);
    EXPECT_EQ(Synth::kNumParams, 157);
}

TEST(ParameterTags, Lookups)
{
    const SynthProgram p;

    // Matching is exact: a change of case, a space at either end, a mere prefix or an empty key
    // gives 157.
    const struct {
        const char* key;
        int tag;
    } byKey[] = {
        {"OscWaveform1", 1}, {"RM2", 98},           {"Reserved_12", 156}, {"Osc1OnOff", 0},
        {"Pan", 139},        {"LimiterLevel", 143}, {"oscwaveform1", 157}, {"OscWaveform1 ", 157},
        {" OscWaveform1", 157}, {"", 157},          {"OscWaveform", 157},  {"Reserved_13", 157},
    };
    for (const auto& c : byKey)
        EXPECT_EQ(p.getParameterTag(c.key), c.tag) << '"' << c.key << '"';

    const struct {
        int tag;
        const char* key;
    } byTag[] = {
        {157, "<null>"}, {-1, "<null>"}, {200, "<null>"},
        {144, "Reserved_00"}, {11, "OscFilterType1Left"}, {34, "OscFilterType2Right"}, {58, "Osc3LfoLinkAll"},
        {8, "OscFilterType1"}, {18, "Osc1LfoWaveWidth"}, {47, "OscFreq3"}, {89, "NoteTransposeMode"},
        {107, "DistortionLoudness"}, {121, "FilterResonance"}, {142, "Volume"},
    };
    for (const auto& c : byTag)
        EXPECT_EQ(nameText(p, c.tag), c.key) << "tag " << c.tag;

    // Code names end before the keys do: tag 144 has the key Reserved_00 but the code name
    // "Unknown". Key and code name may also disagree, as DistortionLoudness and distortionMode do
    // for tag 107.
    const struct {
        int tag;
        const char* code;
    } codes[] = {
        {143, "limiterLevel"}, {144, "Unknown"}, {-1, "Unknown"}, {157, "Unknown"},
        {9, "osc1params.filterCutOff"}, {22, "osc2params.onOff"}, {65, "osc3params.lfoToPan"},
        {89, "kickTransposeMode"}, {98, "fm.rmOsc2"}, {107, "distortionMode"}, {139, "outPan"},
        {8, "osc1params.filterBalance"}, {120, "filterCutoff"}, {121, "filterRezo"},
        {140, "outSaturation"}, {142, "outVolume"}, {66, "volumeEnv.attack"}, {79, "filterEnv.amount"},
        {104, "distortionOnOff"}, {113, "dynShaperPosNegBoth"}, {126, "ringMod.amount"}, {132, "phaser.tempoSync"},
    };
    for (const auto& c : codes)
        EXPECT_STREQ(p.getParameterCodeName(tag(c.tag)), c.code) << "tag " << c.tag;
}

TEST(ParameterTags, MapHoldsEveryTagOnceInOscillatorOrder)
{
    const SynthProgram p;
    const auto& map = p.getParamMap();
    ASSERT_EQ(map.size(), 157u);

    // The oscillators are interleaved over the first 66 entries: entry i holds tag (i % 3) * 22 +
    // i / 3, so entry 5 holds 2 * 22 + 1 = 45.
    const int head[] = {0, 22, 44, 1, 23, 45, 2, 24, 46};
    for (std::size_t i = 0; i < std::size(head); ++i)
        EXPECT_EQ(map[i].tag, head[i]) << "entry " << i;
    EXPECT_EQ(map[63].tag, 21);
    EXPECT_EQ(map[64].tag, 43);
    EXPECT_EQ(map[65].tag, 65);
    EXPECT_EQ(map[66].tag, 66);
    EXPECT_EQ(map[156].tag, 156);

    // With 157 distinct tags, the lowest 0 and the highest 156, there can be neither a gap nor a
    // duplicate.
    std::set<int> seen;
    for (const Parameter& e : map) {
        EXPECT_EQ(e.value, 0.0);
        seen.insert(e.tag);
    }
    EXPECT_EQ(seen.size(), 157u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 156);
}

TEST(ParameterTags, KeysAndCodeNamesAreConsistent)
{
    const SynthProgram p;

    // Every key leads back to its own tag, so no two tags share a key.
    for (int t = 0; t < Synth::kNumParams; ++t) {
        const char* key = p.getParameterNameText(tag(t));
        ASSERT_NE(key, nullptr) << "tag " << t;
        EXPECT_EQ(p.getParameterTag(key), t) << key;
    }

    std::set<std::string> codes;
    for (int t = 0; t < 144; ++t)
        codes.insert(p.getParameterCodeName(tag(t)));
    EXPECT_EQ(codes.size(), 144u);

    // The three oscillators' code names differ only in the block name.
    for (int t = 0; t < 66; ++t) {
        // Tag 65, for example, has 65 % 22 = 21 as its oscillator 1 counterpart and 65 / 22 + 1 =
        // 3 as its block, which gives osc3params.lfoToPan.
        const std::string osc1 = p.getParameterCodeName(tag(t % 22));
        const std::string suffix = osc1.substr(osc1.find('.'));
        EXPECT_EQ(p.getParameterCodeName(tag(t)), "osc" + std::to_string(t / 22 + 1) + "params" + suffix) << t;
    }

    for (int k = 0; k < 13; ++k) {
        const std::string expected = std::string("Reserved_") + char('0' + k / 10) + char('0' + k % 10);
        EXPECT_EQ(nameText(p, 144 + k), expected);
    }
}

TEST(ParameterTags, CopiedProgramOwnsItsKeys)
{
    // The original lives on the heap so that it can be destroyed before the copy is read; keys
    // that still pointed into it would then dangle.
    auto original = std::make_unique<SynthProgram>();
    const SynthProgram copy = *original;
    original.reset();
    EXPECT_STREQ(copy.getParameterNameText(Synth::kRM2), "RM2");
    EXPECT_EQ(copy.getParameterTag("Volume"), Synth::kVolume);
}
