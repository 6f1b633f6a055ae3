/*
 * Fills groups of record fields with fixed values, from which factory programs are put together.
 * The whole-record bases reset the record and so have to come before the other blocks, which write
 * their own fields over what is there; where two blocks write the same field, the later call wins.
 * Envelope, delay and limiter blocks take their numbers from tables indexed by preset. Apart from
 * the reset, values are stored through put exactly as given, without the 0..1 limits of
 * setParameterValue.
 */
#include "Equalizer.h"
#include "FilterUti.h"
#include "OscFilterBank.h"
#include "SynthProgram.h"

#include <string>
#include <utility>

namespace Kraxwerke {

namespace {

using namespace Synth;

// Each oscillator's tags follow the first one's at this distance.
constexpr int kOscTagStride = kOsc2OnOff - kOsc1OnOff;
constexpr int kNumOscillators = 3;

// Linear gains for the limiter level, 10^(dB / 20): -6 dB gives 10^-0.3, about 0.501.
constexpr double kMinus1dB = 0.8912509381337456;
constexpr double kMinus2dB = 0.7943282347242815;
constexpr double kMinus3dB = 0.7079457843841379;
constexpr double kMinus6dB = 0.5011872336272722;

// The tag must have a field, since the pointer is used as it comes. The value is stored unlimited,
// which lets kFilterCutoff hold hertz such as 80, where setParameterValue would cut it to 1.
void put(KXSynthProgram& record, int tag, double value)
{
    *record.getParamField(tag) = value;
}

// Takes a tag of oscillator 1, 0 to 21, and repeats the value in the other two blocks:
// OscFilterType1, 8, also reaches 30 and 52.
void putEachOscillator(KXSynthProgram& record, int osc1Tag, double value)
{
    for (int osc = 0; osc < kNumOscillators; ++osc)
        put(record, osc1Tag + osc * kOscTagStride, value);
}

// Kick envelopes: both attacks and the volume sustain are 0; release and
// duration apply to both envelopes.
struct KickEnvelope {
    double volumeDecay;
    double filterDecayLong;  // with the flag set
    double filterDecayShort; // with the flag clear
    double filterSustain;
    double release;
    double duration;
    double adsrShape;
};

constexpr KickEnvelope kKickEnvelopes[9] = {
    {0.4, 0.4, 0.15, 0.0, 0.01, 0.2, 0.5}, // volume decay 0.3 with the flag clear
    {0.45, 0.45, 0.3, 0.0, 0.01, 0.2, 0.5},
    {0.4, 0.4, 0.2, 0.0, 0.01, 0.2, 0.7},
    {0.5, 0.5, 0.25, 0.0, 0.025, 0.2, 0.85},
    {0.6, 0.6, 0.2, 0.0, 0.02, 0.2, 0.85},
    {0.7, 0.25, 0.25, 0.0, 0.015, 0.2, 0.75},
    {0.6, 0.3, 0.3, 0.25, 0.04, 0.2, 0.7},
    {0.5, 0.25, 0.25, 0.05, 0.025, 0.2, 0.8},
    {0.7, 0.2, 0.2, 0.0, 0.01, 0.4, 0.8},
};
constexpr double kKick1ShortVolumeDecay = 0.3;

// The preset number counts from 1 to 9 in row order and must stay in that range. Velocity and
// amount of both envelopes are left as they were.
void putKickEnvelope(KXSynthProgram& r, int preset, bool longFilter)
{
    const KickEnvelope& e = kKickEnvelopes[preset - 1];
    // Kick 1 alone lets the flag shorten the volume envelope too: with it clear the decays are 0.3
    // for volume and 0.15 for filter, with it set both are 0.4.
    const bool shortVolume = preset == 1 && !longFilter;
    put(r, kEnvAttack, 0.0);
    put(r, kEnvDecay, shortVolume ? kKick1ShortVolumeDecay : e.volumeDecay);
    put(r, kEnvSustain, 0.0);
    put(r, kEnvRelease, e.release);
    put(r, kEnvDuration, e.duration);
    put(r, kFilterAttack, 0.0);
    put(r, kFilterDecay, longFilter ? e.filterDecayLong : e.filterDecayShort);
    put(r, kFilterSustain, e.filterSustain);
    put(r, kFilterRelease, e.release);
    put(r, kFilterDuration, e.duration);
    put(r, kAdsrShape, e.adsrShape);
}

// Attack, decay, sustain, release, duration.
struct EnvelopeStages {
    double attack, decay, sustain, release, duration;
};

struct MelodicEnvelope {
    EnvelopeStages volume;
    EnvelopeStages filter;
    // When false, the durations of both envelopes are not stored and the record keeps its own, so
    // the 0.0 in those rows has no effect.
    bool writesDuration;
};

// Used directly as the index into kMelodicEnvelopes, so a new name and its row must go in at the
// same position.
enum eMelodicEnvelope { kLead, kPunchyLead, kSynthLead, kSmoothLead, kRaveLead, kPad1, kPad2, kVibes, kBells, kDigitalBells };

constexpr MelodicEnvelope kMelodicEnvelopes[] = {
    {{0.05, 0.2, 0.85, 0.15, 0.2}, {0.002, 0.25, 0.5, 0.15, 0.2}, true},
    {{0.002, 0.15, 0.9, 0.08, 0.2}, {0.0, 0.25, 0.5, 0.1, 0.2}, true},
    {{0.01, 0.2, 0.8, 0.175, 0.2}, {0.0, 0.32, 0.58, 0.225, 0.2}, true},
    {{0.05, 0.3, 0.9, 0.25, 0.2}, {0.01, 0.25, 0.5, 0.4, 0.2}, true},
    {{0.025, 0.2, 1.0, 0.2, 0.2}, {0.0, 0.4, 1.0, 0.4, 0.2}, true},
    {{0.5, 0.5, 0.5, 0.25, 1.0}, {0.5, 0.5, 0.5, 0.25, 1.0}, true},
    {{0.2, 0.8, 0.6, 0.1, 0.5}, {0.2, 0.8, 0.6, 0.1, 0.5}, true},
    {{0.008, 1.0, 0.0, 0.7, 0.0}, {0.002, 0.75, 0.3, 0.6, 0.0}, false},
    {{0.004, 1.0, 0.0, 1.0, 0.0}, {0.002, 0.5, 0.2, 0.4, 0.0}, false},
    {{0.006, 0.7, 0.2, 0.5, 0.0}, {0.002, 0.2, 0.4, 0.6, 0.0}, false},
};

// Relies on the five stages having consecutive tags in this order: from EnvAttack, 66, they land
// on 66 to 70; from FilterAttack, 73, on 73 to 77. Any other start would hit unrelated parameters.
void putStages(KXSynthProgram& r, int attackTag, const EnvelopeStages& s, bool writesDuration)
{
    put(r, attackTag, s.attack);
    put(r, attackTag + 1, s.decay);
    put(r, attackTag + 2, s.sustain);
    put(r, attackTag + 3, s.release);
    if (writesDuration)
        put(r, attackTag + 4, s.duration);
}

void putMelodicEnvelope(KXSynthProgram& r, eMelodicEnvelope which)
{
    const MelodicEnvelope& e = kMelodicEnvelopes[which];
    putStages(r, kEnvAttack, e.volume, e.writesDuration);
    putStages(r, kFilterAttack, e.filter, e.writesDuration);
}

struct DelayPreset {
    double amount, feedback, dump, spread;
    bool writesSpread;
};

enum eDelayPreset { kBass, kLead1, kLead2, kLead3, kDnB, kHardDnB, kStrings, kFx, kVibes1, kVibes2, kKicks };

constexpr DelayPreset kDelayPresets[] = {
    {0.025, 0.5, 0.5, 0.4, true},   {0.075, 0.5, 1.0, 0.625, true}, {0.1, 0.7, 0.7, 0.75, true},
    {0.15, 0.5, 0.5, 0.8, true},    {0.05, 0.75, 0.25, 0.7, true},  {0.075, 0.8, 0.5, 0.55, true},
    {0.01, 0.2, 0.4, 0.0, false},   {0.5, 0.5, 0.5, 0.35, true},    {0.044, 0.1777, 1.0, 0.0, false},
    {0.1, 0.5, 0.9, 0.4, true},     {0.042, 0.7, 0.5, 0.0, false},
};

void putDelay(KXSynthProgram& r, eDelayPreset which)
{
    const DelayPreset& d = kDelayPresets[which];
    put(r, kTempoDelayAmount, d.amount);
    put(r, kTempoDelayFeedback, d.feedback);
    put(r, kTempoDelayDump, d.dump);
    if (d.writesSpread)
        put(r, kTempoDelaySpread, d.spread);
}

struct LimiterPreset {
    double mode, level;
};

// In eLimiterProgramType order. Off also puts the level back to 1, so no earlier reduction stays
// in the record; the last two rows are the same.
constexpr LimiterPreset kLimiterPresets[] = {
    {0.0, 1.0}, {1.0, kMinus1dB}, {1.0, kMinus2dB}, {1.0, kMinus3dB}, {1.0, kMinus6dB}, {1.0, kMinus6dB},
};

double fxFilterSel(Types::eFilterType type)
{
    return FilterUti::getFilterModeSel(type);
}

} // namespace

void SynthProgram::initCommonParams()
{
    KXSynthProgram& r = mProgram;
    r.init();
    put(r, kFilterMode1, fxFilterSel(Types::kFilterRbjLowPass));
    put(r, kFilterMode2, fxFilterSel(Types::kFilterChebyshevHighPass12));
    putEachOscillator(r, kOsc1OnOff, 1.0);
}

void SynthProgram::initLegacySynthParams()
{
    KXSynthProgram& r = mProgram;
    r.init();
    // Only the values that differ from the reset; the rest already hold the
    // lead base's values.
    put(r, kFilterMode2, fxFilterSel(Types::kFilterChebyshevHighPass12));
    put(r, kOscVolume2, 0.0);
    put(r, kOscVolume3, 0.0);
    for (const int attackTag : {kEnvAttack, kFilterAttack})
        putStages(r, attackTag, {0.05, 0.5, 0.5, 0.1, 0.2}, true);
    put(r, kNoteTransposeMode, Note::getNoteModeSel(kNoteModeStandard));
    put(r, kFilterOnOff, 0.0);
    put(r, kFilterType, 1.0);
    // In hertz, not 0..1: the lower end of the editor's range.
    put(r, kFilterCutoff, kFilterCutoffMinHz);
    put(r, kDistortionOnOff, 0.0);
    put(r, kLimiterMode, 0.0);
    put(r, kLimiterLevel, 1.0);
}

void SynthProgram::initPadParams()
{
    KXSynthProgram& r = mProgram;
    r.init();
    putEachOscillator(r, kOsc1OnOff, 1.0);
    putEachOscillator(r, kOscFilterType1, 0.0);
    putEachOscillator(r, kOscFilterResonance1, 0.08);
    putEachOscillator(r, kOscFilterType1Left, OscFilterBank::getFilterTypeSel(Types::kOscFilterPaulKellettLP));
    putEachOscillator(r, kOscFilterType1Right, OscFilterBank::getFilterTypeSel(Types::kOscFilterPaulKellettBP));
    putEachOscillator(r, kOscLfoVolumeAmount1, 0.015);
    putEachOscillator(r, kOscFreqModAmount1, 0.006);
    putEachOscillator(r, kOscFiltModAmount1, 0.06);
    putEachOscillator(r, kOscLfoPanAmount1, 0.03);
    putStages(r, kEnvAttack, {0.2, 0.45, 0.8, 0.5, 0.8}, true);
    put(r, kEnvAmount, 0.8);
    putStages(r, kFilterAttack, {0.25, 0.5, 0.8, 0.65, 0.8}, true);
    put(r, kAdsrShape, 0.55);
    put(r, kPitchOnOff, 0.0);
    put(r, kUnisonVoices, 1.0);
    put(r, kUnisonDetune, 0.065);
    put(r, kNoteTransposeMode, Note::getNoteModeSel(kNoteModeStandard));
    put(r, kFilterType, 1.0);
    put(r, kFilterCutoff, 80.0);
    put(r, kFilterResonance, 0.4375);
    put(r, kFilterMode1, fxFilterSel(Types::kFilterRbjLowPass));
    put(r, kFilterMode2, fxFilterSel(Types::kFilterRbjHighPass));
    put(r, kDistortionOnOff, 0.0);
    put(r, kModulationOnOff, 1.0);
    put(r, kTempoDelayAmount, 0.12);
    put(r, kTempoDelayFeedback, 0.25);
    put(r, kTempoDelayDump, 0.42);
    put(r, kTempoDelaySpread, 0.68);
    put(r, kLimiterMode, 0.0);
    put(r, kLimiterLevel, 1.0);
    put(r, kVolume, 0.44);
}

// Adds the kick settings to a record already given a base, as it does no reset. It writes both
// envelopes, their shape and the limiter, so a kick envelope or limiter preset has to be applied
// after it to take effect.
void SynthProgram::initKickParams(eNoteMode mode, eEqProgramType eq)
{
    KXSynthProgram& r = mProgram;
    put(r, kNoteTransposeMode, Note::getNoteModeSel(mode));
    putEachOscillator(r, kOsc1LfoTempoSync, Note::getLfoTempoSyncSel(kLfoSync1x));
    for (const int attackTag : {kEnvAttack, kFilterAttack})
        putStages(r, attackTag, {0.0, 0.4, 0.0, 0.01, ADSR::kDefaultDuration}, true);
    put(r, kAdsrShape, 0.5);
    put(r, kLimiterMode, 1.0);
    put(r, kLimiterLevel, kMinus2dB);
    // An eq value outside the enum falls through to the default amount. Only the bass field is
    // written; mid and high keep theirs.
    const double bass = eq == kEq1dB   ? Equalizer::k1dBEqAmount
                        : eq == kEq2dB ? Equalizer::k2dBEqAmount
                                       : Equalizer::kDefaultBassAmount;
    put(r, kBassAmount, bass);
}

// The limiter fields get the same values as the kLimiterOff row, so a limiter preset meant to stay
// must be set afterwards.
void SynthProgram::initInstrumentParams(eNoteMode mode)
{
    put(mProgram, kNoteTransposeMode, Note::getNoteModeSel(mode));
    put(mProgram, kLimiterMode, 0.0);
    put(mProgram, kLimiterLevel, 1.0);
}

// Without the flag only the pitch bend range changes; with it the note mode and the limiter do
// too, as in initInstrumentParams with the octave-down mode.
void SynthProgram::initBassParams(bool instrument)
{
    put(mProgram, kPitchBendRange, 1.0);
    if (instrument) {
        put(mProgram, kNoteTransposeMode, Note::getNoteModeSel(kNoteModeOctaveDown));
        put(mProgram, kLimiterMode, 0.0);
        put(mProgram, kLimiterLevel, 1.0);
    }
}

void SynthProgram::initLimiterParams(eLimiterProgramType type)
{
    // Unsigned, so a negative cast is out of range too.
    const auto index = static_cast<unsigned>(type);
    // A type past the table changes nothing, leaving mode and level as the pair they were.
    if (index >= std::size(kLimiterPresets))
        return;
    put(mProgram, kLimiterMode, kLimiterPresets[index].mode);
    put(mProgram, kLimiterLevel, kLimiterPresets[index].level);
}

// Kicks 1 to 5 take the flag, which picks the long or short filter decay: kick 4 gets 0.5 with it
// set and 0.25 with it clear.
void SynthProgram::initADSRForKick1(bool longFilter) { putKickEnvelope(mProgram, 1, longFilter); }
void SynthProgram::initADSRForKick2(bool longFilter) { putKickEnvelope(mProgram, 2, longFilter); }
void SynthProgram::initADSRForKick3(bool longFilter) { putKickEnvelope(mProgram, 3, longFilter); }
void SynthProgram::initADSRForKick4(bool longFilter) { putKickEnvelope(mProgram, 4, longFilter); }
void SynthProgram::initADSRForKick5(bool longFilter) { putKickEnvelope(mProgram, 5, longFilter); }
// The flag makes no difference from here on, as long and short filter decay are equal in these
// rows.
void SynthProgram::initADSRForKick6() { putKickEnvelope(mProgram, 6, true); }
void SynthProgram::initADSRForKick7() { putKickEnvelope(mProgram, 7, true); }
void SynthProgram::initADSRForKick8() { putKickEnvelope(mProgram, 8, true); }
void SynthProgram::initADSRForKick9() { putKickEnvelope(mProgram, 9, true); }

void SynthProgram::initADSRForLead() { putMelodicEnvelope(mProgram, kLead); }
void SynthProgram::initADSRForPunchyLead() { putMelodicEnvelope(mProgram, kPunchyLead); }
void SynthProgram::initADSRForSynthLead() { putMelodicEnvelope(mProgram, kSynthLead); }
void SynthProgram::initADSRForSmoothLead() { putMelodicEnvelope(mProgram, kSmoothLead); }
void SynthProgram::initADSRForRaveLead() { putMelodicEnvelope(mProgram, kRaveLead); }
void SynthProgram::initADSRForPad1() { putMelodicEnvelope(mProgram, kPad1); }
void SynthProgram::initADSRForPad2() { putMelodicEnvelope(mProgram, kPad2); }
// The vibes and bell presets write eight fields, without the two durations, so the result depends
// on the durations already in the record.
void SynthProgram::initADSRForVibes() { putMelodicEnvelope(mProgram, kVibes); }
void SynthProgram::initADSRForBells() { putMelodicEnvelope(mProgram, kBells); }
void SynthProgram::initADSRForDigitalBells() { putMelodicEnvelope(mProgram, kDigitalBells); }

// Each delay block replaces amount, feedback and dump, but the strings, first vibes and kicks
// presets leave the spread alone: strings applied after bass keeps the bass spread of 0.4.
void SynthProgram::initDelayForBass() { putDelay(mProgram, kBass); }
void SynthProgram::initDelayForLead1() { putDelay(mProgram, kLead1); }
void SynthProgram::initDelayForLead2() { putDelay(mProgram, kLead2); }
void SynthProgram::initDelayForLead3() { putDelay(mProgram, kLead3); }
void SynthProgram::initDelayForDnB() { putDelay(mProgram, kDnB); }
void SynthProgram::initDelayForHardDnB() { putDelay(mProgram, kHardDnB); }
void SynthProgram::initDelayForStrings() { putDelay(mProgram, kStrings); }
void SynthProgram::initDelayForFx() { putDelay(mProgram, kFx); }
void SynthProgram::initDelayForVibes1() { putDelay(mProgram, kVibes1); }
void SynthProgram::initDelayForVibes2() { putDelay(mProgram, kVibes2); }
void SynthProgram::initDelayForKicks() { putDelay(mProgram, kKicks); }

// The builder runs on this object's own record, with no reset here, so fields it does not write
// keep their values unless it starts from a base. The texts are set aside so that whatever it sets
// there is discarded.
void SynthProgram::initParametersFromProgram(Builder builder)
{
    std::string name = std::move(mProgramName);
    std::string description = std::move(mDescription);
    // A moved-from string holds an unspecified value, so clearing gives the builder empty texts to
    // start from.
    mProgramName.clear();
    mDescription.clear();
    (this->*builder)();
    mProgramName = std::move(name);
    mDescription = std::move(description);
}

} // namespace Kraxwerke
