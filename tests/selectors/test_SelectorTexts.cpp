/*
 * Checks how the plug-in turns stored settings into the filter, waveform and LFO values and texts
 * that the selector menus ask for. Most tests write a raw number into a field of the synth
 * program's record and read it back through the three const provider interfaces. The effect
 * filters are the exception: they follow the plug-in's parameter. A stored number is multiplied by
 * the last value of its list and rounded, but what happens outside the range differs between the
 * kinds. The plug-in is shared, so a changed field has to be reset before the next case or test
 * relies on the start state.
 */
#include "EditorActions.h"
#include "ParameterTags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Kraxwerke;
namespace Tags = Kraxwerke::Synth;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The three accessors return the same plug-in under different interfaces, so a value set with
// setField is seen through whichever of them reads that field.
class SelectorTexts : public editor::EditorSuite {
protected:
    // Writes the number as it is, so a test can store what a parameter would not hold, such as NaN
    // or a negative value.
    static void setField(int tag, double v) { editor::setRecordField(plug(), tag, v); }
    static const IFilterDataProvider& filters() { return plug(); }
    static const IOscWaveformDataProvider& waveforms() { return plug(); }
    static const ILfoSignalDataProvider& lfos() { return plug(); }

    void TearDown() override { editor::startAsTheProgramDoes(plug()); }
};

struct OscFilterCase {
    DropDownListFilterTypes list;
    int tag;
    double stored;
    int type;
    const char* text;
    // Null where the short text is not checked for this case.
    const char* shortText;
};

TEST_F(SelectorTexts, OscillatorFilterTypesFromTheRecord)
{
    // The list ends at 11, so stored numbers are scaled by 11: 1/12 gives 0.92, rounded to 1, and
    // 11/12 gives 10.08, rounded to 10. -0.1 gives -1.1, which becomes -1 and is not raised to 0.
    const OscFilterCase cases[] = {
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, 1.0 / 12.0, 1, "Paul Kellett HP", "PK HP"},
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, 11.0 / 12.0, 10, "Nonlinear Sallen-Key LP", nullptr},
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, 1.0, 11, "OFF (Bypass Filter)", "OFF"},
        {kFilterListOsc3Right, 56, 3.0 / 11.0, 3, "Butterworth HP", "BW HP"},
        {kFilterListOsc2Right, 34, 2.0 / 11.0, 2, "Paul Kellett BP", nullptr},
        // Without a range check: below the list is -1, "Unknown Filter".
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, -0.1, -1, "Unknown Filter", "Unknown"},
        // Values that give no int: not finite is 0, beyond the int range -1.
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, kNaN, 0, "Paul Kellett LP", "PK LP"},
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, kInf, 0, "Paul Kellett LP", "PK LP"},
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, 1e300, -1, "Unknown Filter", "Unknown"},
        {kFilterListOsc1Left, Tags::kOscFilterType1Left, -1e300, -1, "Unknown Filter", "Unknown"},
    };
    for (const OscFilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << ", stored " << c.stored);
        setField(c.tag, c.stored);
        EXPECT_EQ(filters().getOscFilterType(c.list), c.type);
        EXPECT_EQ(filters().getFilterTypeText(c.list), c.text);
        if (c.shortText) {
            EXPECT_EQ(filters().getFilterShortText(c.list), c.shortText);
        }
        // Oscillator lists are no effect filter.
        EXPECT_EQ(filters().getFxFilterType(c.list), 0);
        // Puts the field back, because the next case may use a different list and field.
        editor::startAsTheProgramDoes(plug());
    }
}

TEST_F(SelectorTexts, EachOscillatorListReadsItsOwnField)
{
    // In the order of the list ids, left before right for each oscillator, so that position k
    // belongs to list kFilterListOsc1Left + k.
    const int tags[] = {11, 12, 33, 34, 55, 56};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(tags[k]);
        // Stands for type 9, which the other five lists do not have in the start state, so it can
        // only appear in the list that reads this field.
        setField(tags[k], 9.0 / 11.0);
        for (int list = kFilterListOsc1Left; list <= kFilterListOsc3Right; ++list) {
            const auto id = static_cast<DropDownListFilterTypes>(list);
            const bool own = list == kFilterListOsc1Left + k;
            // Checks both directions: the field's own list must give 9 and the other five must
            // not.
            EXPECT_EQ(filters().getOscFilterType(id) == 9, own) << "list " << list;
        }
        editor::startAsTheProgramDoes(plug());
    }
}

TEST_F(SelectorTexts, LfoSignalModesKeepTheirOwnLimits)
{
    struct Case {
        double stored;
        int mode;
        const char* text;
        const char* shortText;
    };
    // Scaled by 4 and held to 0..4: 1.3 gives 5.2 and ends at 4, -0.1 ends at 0. 0.625 gives
    // exactly 2.5 and goes up to 3. Infinity ends at the upper limit here, whereas an oscillator
    // filter turns it into 0.
    const Case cases[] = {
        {1.3, 4, "Sine (Inverted)", "Sine(Inv.)"},
        {-0.1, 0, "Sine", "Sine"},
        {kNaN, 0, "Sine", "Sine"},
        {kInf, 4, "Sine (Inverted)", "Sine(Inv.)"},
        {0.625, 3, "Sine (Absolute Value)", "Sine(Abs.)"},
        {0.25, 1, "Sine (Positive Part)", "Sine(Pos.)"},
        {0.5, 2, "Sine (Negative Part)", "Sine(Neg.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setField(38, c.stored);
        EXPECT_EQ(lfos().getLfoSignalMode(kLfoListOsc2), c.mode);
        EXPECT_EQ(lfos().getLfoSignalTypeText(kLfoListOsc2), c.text);
        EXPECT_EQ(lfos().getLfoSignalTypeShortText(kLfoListOsc2), c.shortText);
        // The other LFOs keep reading their own fields.
        EXPECT_EQ(lfos().getLfoSignalMode(kLfoListOsc1), 0);
        EXPECT_EQ(lfos().getLfoSignalMode(kLfoListOsc3), 0);
    }
}

TEST_F(SelectorTexts, WaveformsWithoutARangeCheck)
{
    struct Case {
        double stored;
        int waveform;
        const char* text;
    };
    // Scaled by 42 without an upper limit: 1.02 gives 42.84 and so waveform 43, one past the list.
    // The number is passed on as it is, and only the text falls back to "Sine".
    const Case cases[] = {
        {1.0, 42, "User16"},
        {1.02, 43, "Sine"},
        {kNaN, 0, "Sine"},
        {6.0 / 42.0, 6, "Sawtooth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setField(Tags::kOscWaveform1, c.stored);
        EXPECT_EQ(waveforms().getOscWaveform(kWaveformListOsc1), c.waveform);
        EXPECT_EQ(waveforms().getWaveformText(kWaveformListOsc1), c.text);
        EXPECT_EQ(waveforms().getWaveformShortText(kWaveformListOsc1), c.text);
    }
    // 0.5 of 42 is 21. Oscillator 3 has its own field, so oscillator 2 still gives 0 below.
    setField(45, 0.5);
    EXPECT_EQ(waveforms().getWaveformShortText(kWaveformListOsc3), "Pyrokinesis");
    EXPECT_EQ(waveforms().getOscWaveform(kWaveformListOsc3), 21);
    EXPECT_EQ(waveforms().getOscWaveform(kWaveformListOsc2), 0);
}

TEST_F(SelectorTexts, EffectFiltersReadTheFilterUnitAfterTheStartPreset)
{
    EXPECT_EQ(filters().getFxFilterType(kFilterListFx1), 0);
    // 8 is the first value after two groups of four, so it is the first Chebyshev filter.
    EXPECT_EQ(filters().getFxFilterType(kFilterListFx2), 8);
    EXPECT_EQ(filters().getFilterTypeText(kFilterListFx1), "RBJ LowPass");
    EXPECT_EQ(filters().getFilterShortText(kFilterListFx1), "RBJ-LP");
    EXPECT_EQ(filters().getFilterTypeText(kFilterListFx2), "Chebyshev HighPass 12dB");
    EXPECT_EQ(filters().getFilterShortText(kFilterListFx2), "CH-HP12");
    // Effect lists are no oscillator filter.
    EXPECT_EQ(filters().getOscFilterType(kFilterListFx1), 0);

    // The unit follows its parameter, not the record.
    plug().SetParameterFromGUI(Tags::kFilterMode2, 3.0 / 13.0);
    // 3 of the range 0 to 13 is the last of the four RBJ filters.
    EXPECT_EQ(filters().getFxFilterType(kFilterListFx2), 3);
    EXPECT_EQ(filters().getFilterTypeText(kFilterListFx2), "RBJ BandStop");
}

TEST_F(SelectorTexts, IdsOutsideTheListsGiveTheFallBacks)
{
    // 8 is the first id past the filter lists. Their fallback is an empty text and type 0.
    for (int id : {8, -1, 1000}) {
        SCOPED_TRACE(id);
        const auto filter = static_cast<DropDownListFilterTypes>(id);
        EXPECT_EQ(filters().getFilterTypeText(filter), "");
        EXPECT_EQ(filters().getFilterShortText(filter), "");
        EXPECT_EQ(filters().getFxFilterType(filter), 0);
        EXPECT_EQ(filters().getOscFilterType(filter), 0);
    }
    // 3 is the first id past both kinds of list. The long waveform text and both LFO texts fall
    // back to "Sine", but the short waveform text is empty.
    for (int id : {3, -1}) {
        SCOPED_TRACE(id);
        const auto waveform = static_cast<DropDownListWaveformTypes>(id);
        EXPECT_EQ(waveforms().getWaveformText(waveform), "Sine");
        EXPECT_EQ(waveforms().getWaveformShortText(waveform), "");
        EXPECT_EQ(waveforms().getOscWaveform(waveform), 0);
        const auto lfo = static_cast<DropDownListLfoSignalTypes>(id);
        EXPECT_EQ(lfos().getLfoSignalTypeText(lfo), "Sine");
        EXPECT_EQ(lfos().getLfoSignalTypeShortText(lfo), "Sine");
        EXPECT_EQ(lfos().getLfoSignalMode(lfo), 0);
    }
}

// The long texts go through the object's own current-value operations, so a
// subclass that answers differently changes them too.
class AnsweringPlug : public ZorbVexor {
public:
    // Makes an instance of its own without a window, so the shared plug-in is not touched.
    AnsweringPlug()
        : ZorbVexor(IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID, .mHeadless = true})
    {
    }
    // Ignores the list and the record, so a text that names this waveform can only have come
    // through the virtual call.
    Types::eWaveform getOscWaveform(DropDownListWaveformTypes) const override { return Types::kWaveSawtooth; }
    Types::eLfoSignalMode getLfoSignalMode(DropDownListLfoSignalTypes) const override
    {
        return Types::kLfoModeSineNegative;
    }
};

TEST_F(SelectorTexts, TextsFollowTheVirtualCurrentValue)
{
    // Nothing is stored in this instance, so its fields still have their first values and differ
    // from the overridden answers.
    const AnsweringPlug answering;
    EXPECT_EQ(answering.getWaveformText(kWaveformListOsc1), "Sawtooth");
    // The short waveform text reads the field itself.
    EXPECT_EQ(answering.getWaveformShortText(kWaveformListOsc1), "Sine");
    EXPECT_EQ(answering.getLfoSignalTypeText(kLfoListOsc3), "Sine (Negative Part)");
    // Unlike the short waveform text, the short LFO text does go through the overridden function.
    EXPECT_EQ(answering.getLfoSignalTypeShortText(kLfoListOsc3), "Sine(Neg.)");
}

} // namespace
