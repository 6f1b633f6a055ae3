/*
 * Checks the building blocks of factory programs by the exact set of record fields each one
 * writes. Small blocks run on a record filled with a marker, and a before and after comparison
 * must show the listed fields and no others. Base blocks also start from the marker but are
 * compared with a default record, so they have to overwrite whatever was there. The tables of
 * expected values feed these two helpers, and the last test checks that a whole program can be
 * loaded without losing the name and description.
 */
#include "FactoryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace FactoryTest;
using namespace Kraxwerke;

namespace {

// Must differ from every value a block writes: a field that was skipped is recognised by still
// holding it, and a block that wrote this very number would look as if it had done nothing.
constexpr double kMarker = -7.0;
// Stands in a table for a field that the block must leave alone. NaN compares unequal even to
// itself, so the entries are detected with std::isnan and never with ==.
constexpr double kUnwritten = std::numeric_limits<double>::quiet_NaN();

// The run callback may capture by reference, because expectWritesExactly calls it before returning
// and does not keep the case.
struct BlockCase {
    const char* label;
    std::function<void(SynthProgram&)> run;
    std::vector<Expect> fields;
};

// Runs the block on a program whose tagged fields hold the marker; exactly
// the listed fields change, to the listed values, and nothing else does.
void expectWritesExactly(const BlockCase& c)
{
    SynthProgram p;
    p.setProgramName("X");
    p.setDescription("Y");
    p.getSynthProgram() = filledRecord(kMarker);
    // This copy has to be taken after the marker fill and before the run, or the fill itself would
    // count as a change.
    const KXSynthProgram before = p.getSynthProgram();
    c.run(p);
    // Each listed field is checked and then struck off, so what remains in the map is the set of
    // writes nobody listed. An empty list therefore demands that the block changes no tagged field
    // at all.
    std::map<int, double> changed = changedFields(before, p.getSynthProgram());
    for (const Expect& e : c.fields) {
        EXPECT_EQ(field(p.getSynthProgram(), e.tag), e.value) << c.label << ": " << codeName(e.tag);
        changed.erase(e.tag);
    }
    EXPECT_TRUE(changed.empty()) << c.label << " also wrote" << describeFields(changed);
    EXPECT_EQ(p.getProgramName(), "X") << c.label;
    EXPECT_EQ(p.getDescription(), "Y") << c.label;
}

// The fields of both envelopes: attack, decay, sustain, release, duration;
// a NaN stage is left unwritten.
std::vector<Expect> envelopes(const double (&volume)[5], const double (&filter)[5])
{
    // These tables only supply the tags for the five stages in order; their zero values are
    // placeholders, replaced by the arguments below. The stage order must match the order of the
    // numbers in the callers' rows.
    static constexpr Expect kVolume[5] = {{"volumeEnv.attack", 0}, {"volumeEnv.decay", 0}, {"volumeEnv.sustain", 0},
        {"volumeEnv.release", 0}, {"volumeEnv.duration", 0}};
    static constexpr Expect kFilter[5] = {{"filterEnv.attack", 0}, {"filterEnv.decay", 0}, {"filterEnv.sustain", 0},
        {"filterEnv.release", 0}, {"filterEnv.duration", 0}};
    std::vector<Expect> fields;
    // Both arrays are read at the same index but filtered separately, so one envelope may skip a
    // stage that the other writes. A braced argument with fewer than five numbers would be padded
    // with 0.0, which asks for a write of zero and not for an untouched field.
    for (int i = 0; i < 5; ++i) {
        if (!std::isnan(volume[i]))
            fields.push_back({kVolume[i].tag, volume[i]});
        if (!std::isnan(filter[i]))
            fields.push_back({kFilter[i].tag, filter[i]});
    }
    return fields;
}

} // namespace


TEST(ProgramBlocks, KickEnvelopesWriteTheirTable)
{
    // Volume decay, filter decay, filter sustain, release, duration, shape.
    struct Row {
        const char* label;
        std::function<void(SynthProgram&)> run;
        double volumeDecay, filterDecay, filterSustain, release, duration, shape;
    };
    // For Kick1 to Kick5 the flag set to true makes the filter decay as long as the volume decay,
    // and false makes it shorter. Kick1 is the one whose volume decay depends on the flag as well,
    // 0.4 against 0.3.
    const Row rows[] = {
        {"Kick1(true)", [](SynthProgram& p) { p.initADSRForKick1(true); }, 0.4, 0.4, 0.0, 0.01, 0.2, 0.5},
        {"Kick1(false)", [](SynthProgram& p) { p.initADSRForKick1(false); }, 0.3, 0.15, 0.0, 0.01, 0.2, 0.5},
        {"Kick2(true)", [](SynthProgram& p) { p.initADSRForKick2(true); }, 0.45, 0.45, 0.0, 0.01, 0.2, 0.5},
        {"Kick2(false)", [](SynthProgram& p) { p.initADSRForKick2(false); }, 0.45, 0.3, 0.0, 0.01, 0.2, 0.5},
        {"Kick3(true)", [](SynthProgram& p) { p.initADSRForKick3(true); }, 0.4, 0.4, 0.0, 0.01, 0.2, 0.7},
        {"Kick3(false)", [](SynthProgram& p) { p.initADSRForKick3(false); }, 0.4, 0.2, 0.0, 0.01, 0.2, 0.7},
        {"Kick4(true)", [](SynthProgram& p) { p.initADSRForKick4(true); }, 0.5, 0.5, 0.0, 0.025, 0.2, 0.85},
        {"Kick4(false)", [](SynthProgram& p) { p.initADSRForKick4(false); }, 0.5, 0.25, 0.0, 0.025, 0.2, 0.85},
        {"Kick5(true)", [](SynthProgram& p) { p.initADSRForKick5(true); }, 0.6, 0.6, 0.0, 0.02, 0.2, 0.85},
        {"Kick5(false)", [](SynthProgram& p) { p.initADSRForKick5(false); }, 0.6, 0.2, 0.0, 0.02, 0.2, 0.85},
        {"Kick6", [](SynthProgram& p) { p.initADSRForKick6(); }, 0.7, 0.25, 0.0, 0.015, 0.2, 0.75},
        {"Kick7", [](SynthProgram& p) { p.initADSRForKick7(); }, 0.6, 0.3, 0.25, 0.04, 0.2, 0.7},
        {"Kick8", [](SynthProgram& p) { p.initADSRForKick8(); }, 0.5, 0.25, 0.05, 0.025, 0.2, 0.8},
        {"Kick9", [](SynthProgram& p) { p.initADSRForKick9(); }, 0.7, 0.2, 0.0, 0.01, 0.4, 0.8},
    };
    for (const Row& r : rows) {
        // Both attacks and the volume sustain are 0.0 for every kick, and the two envelopes share
        // release and duration, so the rows leave those out. They are still expected as writes,
        // since a field left at the marker would fail.
        std::vector<Expect> fields = envelopes({0.0, r.volumeDecay, 0.0, r.release, r.duration},
            {0.0, r.filterDecay, r.filterSustain, r.release, r.duration});
        fields.push_back({"adsrShape", r.shape});
        expectWritesExactly({r.label, r.run, fields});
    }
}

TEST(ProgramBlocks, MelodicEnvelopesWriteTheirTable)
{
    // A short name keeps the rows readable. Vibes, Bells and DigitalBells use it for the duration,
    // which must keep its previous value in both envelopes.
    const double _ = kUnwritten;
    struct Row {
        const char* label;
        std::function<void(SynthProgram&)> run;
        double volume[5];
        double filter[5];
    };
    const Row rows[] = {
        {"Lead", [](SynthProgram& p) { p.initADSRForLead(); }, {0.05, 0.2, 0.85, 0.15, 0.2}, {0.002, 0.25, 0.5, 0.15, 0.2}},
        {"PunchyLead", [](SynthProgram& p) { p.initADSRForPunchyLead(); }, {0.002, 0.15, 0.9, 0.08, 0.2}, {0.0, 0.25, 0.5, 0.1, 0.2}},
        {"SynthLead", [](SynthProgram& p) { p.initADSRForSynthLead(); }, {0.01, 0.2, 0.8, 0.175, 0.2}, {0.0, 0.32, 0.58, 0.225, 0.2}},
        {"SmoothLead", [](SynthProgram& p) { p.initADSRForSmoothLead(); }, {0.05, 0.3, 0.9, 0.25, 0.2}, {0.01, 0.25, 0.5, 0.4, 0.2}},
        {"RaveLead", [](SynthProgram& p) { p.initADSRForRaveLead(); }, {0.025, 0.2, 1.0, 0.2, 0.2}, {0.0, 0.4, 1.0, 0.4, 0.2}},
        {"Pad1", [](SynthProgram& p) { p.initADSRForPad1(); }, {0.5, 0.5, 0.5, 0.25, 1.0}, {0.5, 0.5, 0.5, 0.25, 1.0}},
        {"Pad2", [](SynthProgram& p) { p.initADSRForPad2(); }, {0.2, 0.8, 0.6, 0.1, 0.5}, {0.2, 0.8, 0.6, 0.1, 0.5}},
        {"Vibes", [](SynthProgram& p) { p.initADSRForVibes(); }, {0.008, 1.0, 0.0, 0.7, _}, {0.002, 0.75, 0.3, 0.6, _}},
        {"Bells", [](SynthProgram& p) { p.initADSRForBells(); }, {0.004, 1.0, 0.0, 1.0, _}, {0.002, 0.5, 0.2, 0.4, _}},
        {"DigitalBells", [](SynthProgram& p) { p.initADSRForDigitalBells(); }, {0.006, 0.7, 0.2, 0.5, _}, {0.002, 0.2, 0.4, 0.6, _}},
    };
    // Unlike the kick rows, nothing is added for adsrShape, so a melodic block that wrote the
    // shape would fail here.
    for (const Row& r : rows)
        expectWritesExactly({r.label, r.run, envelopes(r.volume, r.filter)});
}

TEST(ProgramBlocks, DelayPresetsWriteTheirTable)
{
    const double _ = kUnwritten;
    struct Row {
        const char* label;
        std::function<void(SynthProgram&)> run;
        double amount, feedback, dump, spread;
    };
    const Row rows[] = {
        {"Bass", [](SynthProgram& p) { p.initDelayForBass(); }, 0.025, 0.5, 0.5, 0.4},
        {"Lead1", [](SynthProgram& p) { p.initDelayForLead1(); }, 0.075, 0.5, 1.0, 0.625},
        {"Lead2", [](SynthProgram& p) { p.initDelayForLead2(); }, 0.1, 0.7, 0.7, 0.75},
        {"Lead3", [](SynthProgram& p) { p.initDelayForLead3(); }, 0.15, 0.5, 0.5, 0.8},
        {"DnB", [](SynthProgram& p) { p.initDelayForDnB(); }, 0.05, 0.75, 0.25, 0.7},
        {"HardDnB", [](SynthProgram& p) { p.initDelayForHardDnB(); }, 0.075, 0.8, 0.5, 0.55},
        {"Strings", [](SynthProgram& p) { p.initDelayForStrings(); }, 0.01, 0.2, 0.4, _},
        {"Fx", [](SynthProgram& p) { p.initDelayForFx(); }, 0.5, 0.5, 0.5, 0.35},
        {"Vibes1", [](SynthProgram& p) { p.initDelayForVibes1(); }, 0.044, 0.1777, 1.0, _},
        {"Vibes2", [](SynthProgram& p) { p.initDelayForVibes2(); }, 0.1, 0.5, 0.9, 0.4},
        {"Kicks", [](SynthProgram& p) { p.initDelayForKicks(); }, 0.042, 0.7, 0.5, _},
    };
    for (const Row& r : rows) {
        std::vector<Expect> fields = {{"tempoDelayAmount", r.amount}, {"tempoDelayFeedback", r.feedback},
            {"tempoDelayDump", r.dump}};
        // Strings, Vibes1 and Kicks set no spread. Leaving the field off the list makes the helper
        // insist that it stays at the marker, so these presets inherit the spread of whatever
        // program they are applied to.
        if (!std::isnan(r.spread))
            fields.push_back({"tempoDelaySpread", r.spread});
        expectWritesExactly({r.label, r.run, fields});
    }
}

TEST(ProgramBlocks, LimiterPresets)
{
    struct Row {
        int type;
        double mode, level;
    };
    // The levels are linear gains, 10^(dB / 20): types 1, 2 and 3 are -1, -2 and -3 dB, while 4
    // and 5 share -6 dB. Type 0 pairs mode 0.0 with full level.
    const Row rows[] = {{0, 0.0, 1.0}, {1, 1.0, 0.8912509381337456}, {2, 1.0, 0.7943282347242815},
        {3, 1.0, 0.7079457843841379}, {4, 1.0, 0.5011872336272722}, {5, 1.0, 0.5011872336272722}};
    for (const Row& r : rows)
        expectWritesExactly({"limiter", [&](SynthProgram& p) { p.initLimiterParams(SynthProgram::eLimiterProgramType(r.type)); },
            {{"limiterMode", r.mode}, {"limiterLevel", r.level}}});
    // A type outside 0 to 5 must leave mode and level untouched instead of falling back to some
    // preset, hence the empty list.
    for (const int outside : {6, 100, -1})
        expectWritesExactly({"limiter outside", [&](SynthProgram& p) { p.initLimiterParams(SynthProgram::eLimiterProgramType(outside)); }, {}});
}

TEST(ProgramBlocks, RolePresets)
{
    // The decays, release and shape match the Kick1(true) row, and the limiter pair matches type
    // 2. Only the bass amount depends on the equaliser type, so it is the one argument.
    const auto kickFields = [](double bassAmount) {
        std::vector<Expect> fields = envelopes({0.0, 0.4, 0.0, 0.01, ADSR::kDefaultDuration}, {0.0, 0.4, 0.0, 0.01, 0.2});
        const std::vector<Expect> rest = {{"kickTransposeMode", 5.0 / 14}, {"osc1params.lfoTempoSync", 5.0 / 9},
            {"osc2params.lfoTempoSync", 5.0 / 9}, {"osc3params.lfoTempoSync", 5.0 / 9}, {"adsrShape", 0.5},
            {"limiterMode", 1.0}, {"limiterLevel", 0.7943282347242815}, {"bassAmount", bassAmount}};
        fields.insert(fields.end(), rest.begin(), rest.end());
        return fields;
    };
    // Types 0 and 7 both give the neutral 0.5, while 1 and 2 raise the bass slightly.
    const std::pair<int, double> eqCases[] = {{0, 0.5}, {7, 0.5}, {1, 0.52}, {2, 0.542}};
    // The init capture copies eq under its own name, because before C++20 a lambda cannot capture
    // a structured binding directly.
    for (const auto& [eq, bass] : eqCases)
        expectWritesExactly({"kick", [eq = eq](SynthProgram& p) {
            p.initKickParams(kNoteModeKickFSharp1, SynthProgram::eEqProgramType(eq)); }, kickFields(bass)});

    // Note modes are stored as a fraction of 14: the major chord is step 10, the kick mode above
    // step 5, and the 0.0714 of bass(true) step 1.
    expectWritesExactly({"instrument", [](SynthProgram& p) { p.initInstrumentParams(kNoteModeMajorChord); },
        {{"kickTransposeMode", 10.0 / 14}, {"limiterMode", 0.0}, {"limiterLevel", 1.0}}});
    // With false the bass block touches the bend range alone; with true it also sets the note mode
    // and the same limiter values as type 0.
    expectWritesExactly({"bass(false)", [](SynthProgram& p) { p.initBassParams(false); }, {{"pitchBendRange", 1.0}}});
    expectWritesExactly({"bass(true)", [](SynthProgram& p) { p.initBassParams(true); },
        {{"pitchBendRange", 1.0}, {"kickTransposeMode", 0.07142857142857142}, {"limiterMode", 0.0}, {"limiterLevel", 1.0}}});
}

namespace {

// A base leaves the default record except the listed fields.
void expectBase(const char* label, void (SynthProgram::*base)(), const std::vector<Expect>& fields)
{
    // The marker fill makes this stricter than starting from defaults: a tagged field the base
    // forgets keeps -7 and is reported as changed. A listed field may equal its default, such as
    // osc1params.onOff at 1.0; it is then checked by value, and striking it off has no effect.
    SynthProgram p;
    p.getSynthProgram() = filledRecord(kMarker);
    p.setProgramName("X");
    (p.*base)();
    const KXSynthProgram reference;
    std::map<int, double> changed = changedFields(reference, p.getSynthProgram());
    for (const Expect& e : fields) {
        EXPECT_EQ(field(p.getSynthProgram(), e.tag), e.value) << label << ": " << codeName(e.tag);
        changed.erase(e.tag);
    }
    EXPECT_TRUE(changed.empty()) << label << " also changed" << describeFields(changed);
    EXPECT_EQ(p.getProgramName(), "X");
}

} // namespace

TEST(ProgramBlocks, BasesLeaveTheDefaultRecordExceptTheirFields)
{
    expectBase("common", &SynthProgram::initCommonParams,
        {{"filterMode1", 0.0}, {"filterMode2", 8.0 / 13}, {"osc1params.onOff", 1.0}, {"osc2params.onOff", 1.0},
            {"osc3params.onOff", 1.0}});

    // Both envelopes get the same five values here, and oscillators 2 and 3 are expected to be
    // both switched off and at zero volume.
    std::vector<Expect> legacy = envelopes({0.05, 0.5, 0.5, 0.1, 0.2}, {0.05, 0.5, 0.5, 0.1, 0.2});
    const std::vector<Expect> legacyRest = {{"filterMode2", 8.0 / 13}, {"osc1params.onOff", 1.0}, {"osc2params.onOff", 0.0},
        {"osc3params.onOff", 0.0}, {"osc2params.volume", 0.0}, {"osc3params.volume", 0.0}, {"kickTransposeMode", 0.0},
        {"filterOnOff", 0.0}, {"filterType", 1.0}, {"filterCutoff", 20.0}, {"distortionOnOff", 0.0}, {"limiterMode", 0.0},
        {"limiterLevel", 1.0}, {"modulationOnOff", 0.0}, {"filterMode1", 0.0}, {"distortion", 0.0}};
    legacy.insert(legacy.end(), legacyRest.begin(), legacyRest.end());
    expectBase("legacy", &SynthProgram::initLegacySynthParams, legacy);

    std::vector<Expect> pad = envelopes({0.2, 0.45, 0.8, 0.5, 0.8}, {0.25, 0.5, 0.8, 0.65, 0.8});
    const std::vector<Expect> padRest = {{"volumeEnv.amount", 0.8}, {"volumeEnv.velocity", 1.0}, {"adsrShape", 0.55},
        {"pitchOnOff", 0.0}, {"unisonVoices", 1.0}, {"unisonDetune", 0.065}, {"kickTransposeMode", 0.0}, {"filterType", 1.0},
        {"filterCutoff", 80.0}, {"filterRezo", 0.4375}, {"filterMode1", 0.0}, {"filterMode2", 1.0 / 13},
        {"distortionOnOff", 0.0}, {"modulationOnOff", 1.0}, {"tempoDelayAmount", 0.12}, {"tempoDelayFeedback", 0.25},
        {"tempoDelayDump", 0.42}, {"tempoDelaySpread", 0.68}, {"limiterMode", 0.0}, {"limiterLevel", 1.0},
        {"outVolume", 0.44}};
    pad.insert(pad.end(), padRest.begin(), padRest.end());
    // The nine settings below are the same for all three oscillators, so they are expanded into 27
    // expectations instead of being written out three times.
    for (const char* osc : {"osc1params", "osc2params", "osc3params"}) {
        const std::pair<const char*, double> perOsc[] = {{"onOff", 1.0}, {"filterBalance", 0.0}, {"filterResonance", 0.08},
            {"filterTypeL", 0.0}, {"filterTypeR", 0.18181818181818182}, {"lfoToVolume", 0.015}, {"lfoToFreq", 0.006},
            {"lfoToFilter", 0.06}, {"lfoToPan", 0.03}};
        for (const auto& [name, value] : perOsc) {
            // The path is put together at run time, so its tag is found by comparing it with the
            // code name of each used tag. A misspelt name would match nothing and add no
            // expectation; the field would then be reported as an unlisted change if its value
            // differs from the default.
            const std::string path = std::string(osc) + "." + name;
            for (int tag = 0; tag < Synth::kNumUsedParams; ++tag)
                if (path == codeName(tag))
                    pad.push_back({tag, value});
        }
    }
    expectBase("pad", &SynthProgram::initPadParams, pad);
}

TEST(ProgramBlocks, FromProgramKeepsNameAndDescription)
{
    SynthProgram p;
    // Another program is built first so that the record holds foreign values, and the name and
    // description are set after it so that X and Y are the texts that have to survive.
    p.buildFactoryProgram(0);
    p.setProgramName("X");
    p.setDescription("Y");
    p.initParametersFromProgram(&SynthProgram::Init_SquareCore_Lead);
    EXPECT_EQ(p.getProgramName(), "X");
    EXPECT_EQ(p.getDescription(), "Y");
    // Program 98 is expected to hold the same record as Init_SquareCore_Lead produces, so an empty
    // difference also shows that nothing of program 0 is left over.
    const SynthProgram reference = buildProgram(98);
    EXPECT_TRUE(changedFields(reference.getSynthProgram(), p.getSynthProgram()).empty());
}
