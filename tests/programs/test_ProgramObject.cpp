/*
 * Checks the program object in memory: its default settings, the ownership of its texts, access by
 * parameter tag, the data vector and the preset snippet. Values enter through setParameterValue,
 * which holds them to 0..1, or straight through the record, which does not, and come out raw or as
 * display values depending on a flag. The data vector joins 512 curve points, picked by the
 * record's distortion type, with one value for each of the 157 tags. Those tests share one
 * Distortion object for the whole suite, which they must leave unedited.
 */
#include "DistortionFixture.h"
#include "ProgramFileFixture.h"
#include "SynthProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace Kraxwerke;
using Synth::eParameterTags;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cast lets tests pass numbers that belong to no parameter, such as -1 or 157.
eParameterTags tagOf(int t)
{
    return static_cast<eParameterTags>(t);
}

} // namespace

TEST(ProgramObject, DefaultIsBasicBassDrum)
{
    const SynthProgram program;
    EXPECT_EQ(program.getProgramName(), "Basic Bass Drum");
    EXPECT_EQ(program.getDescription(),
              "Electronic Drums - Deep, gently detuned sine layers with a rounded punch and falling pitch.");
    EXPECT_EQ(program.getParamMap().size(), 157u);

    // A fresh record with the default program's own settings applied.
    KXSynthProgram expected;
    // The pointers go into the local record, so the loop below changes it directly.
    KXSynthProgram::OscProgram* oscs[3] = {&expected.osc1params, &expected.osc2params, &expected.osc3params};
    const double fineTune[3] = {0.5, 0.55, 0.45};
    const double rightFilter[3] = {3.0 / 11.0, 1.0 / 11.0, 3.0 / 11.0};
    for (int i = 0; i < 3; ++i) {
        oscs[i]->onOff = 1.0;
        oscs[i]->freq = fineTune[i];
        oscs[i]->volume = 0.3;
        oscs[i]->filterTypeR = rightFilter[i];
        oscs[i]->lfoFreq = 0.05;
    }
    expected.pitchAmount = 0.4;
    expected.pitchDuration = 0.15;
    expected.pitchPower = 0.7;
    expected.pitchDown = 0.0;
    expected.unisonVoices = 0.0;
    expected.unisonDetune = 0.0;
    expected.fm.rmOsc2 = 0.0;
    expected.fmAmount = 0.0;
    expected.filterMode1 = 0.0;
    // The same stored value the file reader gives for "HP 12dB", and the 0.6154 in the preset
    // snippet.
    expected.filterMode2 = 8.0 / 13.0;
    EXPECT_TRUE(sameRecord(program.getSynthProgram(), expected));
}

TEST(ProgramObject, CopyOwnsItsTextsAndMap)
{
    // Held by pointer so that it can be destroyed before the copies are examined; a copy still
    // leaning on the original's texts would then be caught.
    auto original = std::make_unique<SynthProgram>();
    original->setProgramName("Original");
    SynthProgram copy = *original;
    SynthProgram assigned;
    assigned = *original;
    const char* originalKey = original->getParameterNameText(Synth::kOscVolume1);
    original.reset();

    for (const SynthProgram* p : {&copy, &assigned}) {
        const char* key = p->getParameterNameText(Synth::kOscVolume1);
        // The original's key no longer exists at this point, so its address is compared and never
        // read through.
        EXPECT_NE(key, originalKey);
        EXPECT_STREQ(key, "OscVolume1");
        bool inOwnMap = false;
        // Equal text is not enough: the pointer must be the very buffer of an entry in this
        // object's own map.
        for (const Parameter& entry : p->getParamMap())
            inOwnMap = inOwnMap || entry.name.c_str() == key;
        EXPECT_TRUE(inOwnMap);
        EXPECT_EQ(p->getProgramName(), "Original");
    }
}

TEST(ProgramObject, NullTextsLeaveNameAndDescription)
{
    SynthProgram program;
    program.setProgramName("Kick");
    program.setDescription("Hardstyle - A kick.");
    program.setProgramName(nullptr);
    program.setDescription(nullptr);
    EXPECT_EQ(program.getProgramName(), "Kick");
    EXPECT_EQ(program.getDescription(), "Hardstyle - A kick.");
}

TEST(ProgramObject, SetParameterValueHoldsToUnitRange)
{
    struct Row {
        int tag;
        double value;
        double stored;
    };
    // Finite values go to the nearer end of the range, but NaN and both infinities give 0, so plus
    // infinity does not become 1.
    const Row rows[] = {
        {Synth::kOsc1OnOff, 1.7, 1.0}, {Synth::kOsc1OnOff, -0.2, 0.0}, {Synth::kOscVolume1, 0.45, 0.45},
        {Synth::kOscVolume1, kNaN, 0.0}, {Synth::kOscVolume1, kInf, 0.0}, {Synth::kOscVolume1, -kInf, 0.0},
    };
    for (const Row& r : rows) {
        SynthProgram program;
        program.setParameterValue(tagOf(r.tag), r.value);
        EXPECT_EQ(program.getParameterValue(tagOf(r.tag), true), r.stored) << "tag " << r.tag << " value " << r.value;
    }
    SynthProgram volume;
    volume.setParameterValue(Synth::kVolume, 0.5);
    EXPECT_EQ(volume.getSynthProgram().outVolume, 0.5);

    // These tags have no field to write to. 157 is one past the last tag, as tags count from 0,
    // and the record must stay equal to a fresh one.
    for (int tag : {150, 157, -1}) {
        SynthProgram program;
        program.setParameterValue(tagOf(tag), 0.5);
        EXPECT_TRUE(sameRecord(program.getSynthProgram(), SynthProgram().getSynthProgram())) << "tag " << tag;
    }
}

TEST(ProgramObject, GetParameterValueStoredAndDisplay)
{
    struct Row {
        int tag;
        double stored;
        double display;
        double tolerance;
    };
    // The cutoffs run on a curve of 20 * 1000^n Hz, so 0.5 gives 632.46, and 1.3 and -1 are held
    // to the ends at 20000 and 20. The rest are straight lines: 24n - 12 takes pitch from -12 to
    // 12, and n - 0.5 centres the pan. Volume is shown as stored.
    const Row rows[] = {
        {Synth::kOscFreq1, 0.55, 0.1, 1e-12},
        {Synth::kOscPan1, 0.25, -0.25, 0.0},
        {Synth::kPan, 0.5, 0.0, 0.0},
        {Synth::kOscPitch1, 1.0, 12.0, 0.0},
        {Synth::kOscPitch3, 0.0, -12.0, 0.0},
        {Synth::kOscFilterCutoff1, 0.5, 632.4555320336758, 1e-9},
        {Synth::kOscFilterCutoff2, 1.3, 20000.0, 1e-9},
        {Synth::kOscFilterCutoff3, -1.0, 20.0, 0.0},
        {Synth::kOscModFrequency1, 0.05, 1.0, 1e-12},
        {Synth::kOsc1LfoWaveWidth, 0.5, 50.0, 0.0},
        {Synth::kOsc3LfoWaveWidth, 0.25, 25.0, 0.0},
        {Synth::kEnvDuration, 0.2, 1.0, 1e-12},
        {Synth::kFilterDuration, 1.0, 5.0, 0.0},
        {Synth::kRingModulationFrequency, 0.25, 1000.0, 0.0},
        {Synth::kPhaserRate, 0.5, 10.0, 0.0},
        {Synth::kOscVolume1, 0.3, 0.3, 0.0},
    };
    for (const Row& r : rows) {
        // Stored directly: the record can hold values outside 0..1.
        SynthProgram program;
        *program.getSynthProgram().getParamField(r.tag) = r.stored;
        // The raw reading returns even 1.3 and -1.0 unchanged; the limits apply to the display
        // value alone.
        EXPECT_EQ(program.getParameterValue(tagOf(r.tag), true), r.stored) << "tag " << r.tag;
        EXPECT_NEAR(program.getParameterValue(tagOf(r.tag), false), r.display, r.tolerance) << "tag " << r.tag;
    }

    SynthProgram nanCutoff;
    nanCutoff.getSynthProgram().osc1params.filterCutOff = kNaN;
    // NaN follows the same split: passed through raw, shown as the lowest cutoff.
    EXPECT_TRUE(std::isnan(nanCutoff.getParameterValue(Synth::kOscFilterCutoff1, true)));
    EXPECT_EQ(nanCutoff.getParameterValue(Synth::kOscFilterCutoff1, false), 20.0);

    const SynthProgram program;
    // The main filter's cutoff is stored in Hz already, so both readings agree.
    EXPECT_EQ(program.getParameterValue(Synth::kFilterCutoff, true), 21000.0);
    EXPECT_EQ(program.getParameterValue(Synth::kFilterCutoff, false), 21000.0);
    for (int tag : {144, 156, 157, -1}) {
        EXPECT_EQ(program.getParameterValue(tagOf(tag), true), 0.0) << "tag " << tag;
        EXPECT_EQ(program.getParameterValue(tagOf(tag), false), 0.0) << "tag " << tag;
    }
}

class ProgramObjectData : public ::testing::Test {
protected:
    // Built once for the suite. release() hands ownership to the raw pointer, which the teardown
    // deletes.
    static void SetUpTestSuite() { sDistortion = makeDistortion().release(); }
    static void TearDownTestSuite()
    {
        delete sDistortion;
        sDistortion = nullptr;
    }

    // The curve part of a program's data vector whose type selector is v.
    static std::vector<double> curveOf(double v)
    {
        SynthProgram program;
        program.getSynthProgram().distortionProgram.distortionType = v;
        std::vector<double> data = program.getDataVector(*sDistortion);
        data.resize(512);
        return data;
    }

    // Copies the 512 points, so the result does not depend on the Distortion object afterwards.
    static std::vector<double> catalogue(int type)
    {
        const double* curve = sDistortion->getData(type);
        return {curve, curve + 512};
    }

    static Distortion* sDistortion;
};

Distortion* ProgramObjectData::sDistortion = nullptr;

TEST_F(ProgramObjectData, VectorHoldsTheCurveThenEveryTag)
{
    SynthProgram program;
    program.getSynthProgram().distortionProgram.distortionType = 29.0 / 42.0;
    const std::vector<double> data = program.getDataVector(*sDistortion);
    // 512 curve points and 157 parameters make 669.
    ASSERT_EQ(data.size(), 669u);
    EXPECT_EQ(std::vector<double>(data.begin(), data.begin() + 512), catalogue(29));
    // If curves 29 and 0 were alike, the check above could not tell the chosen curve from the
    // fallback.
    EXPECT_NE(catalogue(29), catalogue(0));
    EXPECT_EQ(data[512], program.getSynthProgram().osc1params.onOff);
    // Index 632 is 512 + 120, so tag 120 holds the cutoff, in Hz and not normalised.
    EXPECT_EQ(data[632], 21000.0);
    for (int tag = 0; tag < 157; ++tag)
        EXPECT_EQ(data[512 + tag], program.getParameterValue(tagOf(tag), true)) << "tag " << tag;
    // These are tags 144 to 156, which read as 0.
    for (int k = 656; k < 669; ++k)
        EXPECT_EQ(data[k], 0.0) << k;
}

TEST_F(ProgramObjectData, TypeSelectorOutsideRangeGivesLinear)
{
    const std::vector<double> linear = catalogue(0);
    // 1.0 times 42 is index 42, one past the last type. It must fall back to curve 0 and not read
    // beyond the catalogue, while 41/42 below still reaches the last curve.
    for (double v : {1.0, -0.1, kNaN, 0.0})
        EXPECT_EQ(curveOf(v), linear) << v;
    EXPECT_EQ(curveOf(41.0 / 42.0), catalogue(41));
}

TEST_F(ProgramObjectData, VectorTakesTheCatalogueNotTheEditedCurve)
{
    // A separate object takes the edits, because the suite's shared one supplies the expected
    // curve at the end.
    auto edited = makeDistortion();
    edited->setType(29.0 / 42.0);
    for (int i = 0; i < 512; ++i)
        edited->setLutValue(i, 0.25);
    // Confirms that the edit took hold; otherwise the comparison below would pass without proving
    // anything.
    ASSERT_EQ(edited->getLutValue(100), 0.25);

    SynthProgram program;
    program.getSynthProgram().distortionProgram.distortionType = 29.0 / 42.0;
    std::vector<double> data = program.getDataVector(*edited);
    data.resize(512);
    EXPECT_EQ(data, catalogue(29));
}

TEST(ProgramObject, WdlSnippet)
{
    const std::string text = wdlSnippet(SynthProgram());
    EXPECT_EQ(text.rfind("  // Basic Bass Drum\n  MakePreset(\"Basic Bass Drum\",\n", 0), 0u);
    for (const char* line : {"    1.0000, // Osc1OnOff\n", "    21000.0000, // FilterCutoff\n",
                             "    0.6154, // FilterMode2\n", "    0.7079, // Volume\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const std::string tail = "    0.0000 // Reserved_12\n    );\n\n";
    // A text shorter than the tail would make the subtraction wrap around and substr throw, so the
    // size is checked first.
    ASSERT_GE(text.size(), tail.size());
    // The last value has no comma after it, unlike the values before it, since it ends the
    // argument list.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Two opening lines, 157 values, the closing bracket and one blank line make 161.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 161);

    // Nothing to write to: nothing happens.
    SynthProgram().saveWdlProgram(nullptr);
}
