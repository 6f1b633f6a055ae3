// A description may only name what the program really does: each keyword
// below needs its setting in the program's record.

#include "FactoryFixture.h"

#include "WaveformProvider.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace FactoryTest;
using Kraxwerke::KXSynthProgram;
using Kraxwerke::SynthProgram;

namespace {

// Checks the factory descriptions against the settings of their programs. A description is split
// into lower-case words, each word is looked up in a table of keywords, and the predicate of a
// matching entry must hold for the program's record. The check runs one way only: a program with a
// delay need not mention it. Oscillator settings are reached through the three index tables here,
// so that predicates can loop over the oscillators.
constexpr int kOscOnOff[3] = {Synth::kOsc1OnOff, Synth::kOsc2OnOff, Synth::kOsc3OnOff};
constexpr int kOscWaveform[3] = {Synth::kOscWaveform1, Synth::kOscWaveform2, Synth::kOscWaveform3};
constexpr int kOscFreq[3] = {Synth::kOscFreq1, Synth::kOscFreq2, Synth::kOscFreq3};

// Turns a stored selector into one of 43 positions by rounding to the nearest: 22/42 gives 22, and
// 0.49 gives floor(20.58 + 0.5) = 21.
int waveformIndex(double selector) { return int(std::floor(42.0 * selector + 0.5)); }

// True when a sounding oscillator plays a waveform the predicate accepts.
bool activeWaveform(const KXSynthProgram& r, const std::function<bool(int)>& accept)
{
    // An oscillator that is switched off does not count, whatever waveform it has selected, since
    // the listener cannot hear it.
    for (int k = 0; k < 3; ++k)
        if (field(r, kOscOnOff[k]) != 0.0 && accept(waveformIndex(field(r, kOscWaveform[k]))))
            return true;
    return false;
}

// Names are turned into indices through the waveform provider, so the keyword table does not
// depend on the numbering of the waveforms.
bool activeNamed(const KXSynthProgram& r, std::initializer_list<const char*> names)
{
    return activeWaveform(r, [&](int w) {
        for (const char* name : names)
            if (w == Kraxwerke::WaveformProvider::getWaveformType(name))
                return true;
        return false;
    });
}

// Fifteen positions, 0 to 14, rounded to the nearest: a stored 10/14 gives 10, the first of the
// chord modes tested below.
int noteMode(const KXSynthProgram& r) { return int(std::floor(14.0 * field(r, Synth::kNoteTransposeMode) + 0.5)); }

// The words must be lower case and letters only, because that is the form in which the text is
// split; an entry "sine-wave" could not match. The needs text completes the failure message after
// "without".
struct Keyword {
    std::set<std::string> words;
    const char* needs;
    std::function<bool(const KXSynthProgram&)> holds;
};

// Built on the first call and then shared by all programs. Whole words are compared, so each form
// needs its own entry: "echo" does not cover "echoes".
const std::vector<Keyword>& keywords()
{
    static const std::vector<Keyword> table = {
        {{"detuned"}, "unison on, or an active oscillator off its centre tuning",
         [](const KXSynthProgram& r) {
             // A stored value of 0.5 or more rounds to at least 1 and counts as unison on. Only
             // below that do the oscillators decide, and there a single sounding one off 0.5 is
             // enough.
             if (std::floor(field(r, Synth::kUnisonVoices) + 0.5) >= 1.0)
                 return true;
             for (int k = 0; k < 3; ++k)
                 if (field(r, kOscOnOff[k]) != 0.0 && field(r, kOscFreq[k]) != 0.5)
                     return true;
             return false;
         }},
        {{"echo", "echoes", "echoing", "delay", "delayed"}, "a tempo delay amount above 0",
         [](const KXSynthProgram& r) { return field(r, Synth::kTempoDelayAmount) > 0.0; }},
        {{"arpeggio", "arpeggiated", "arpeggiator"}, "an arpeggio note mode",
         [](const KXSynthProgram& r) { return noteMode(r) == 13 || noteMode(r) == 14; }},
        {{"chord", "chords"}, "a chord note mode",
         [](const KXSynthProgram& r) { return noteMode(r) >= 10 && noteMode(r) <= 12; }},
        {{"fuzz", "fuzzy", "distorted", "distortion", "crunch", "crunchy", "overdriven"},
         "the distortion on, of a type other than the first, with an amount above 0",
         [](const KXSynthProgram& r) {
             // All three settings are needed: switched on with an amount of 0, or with the first
             // type selected, the word would still be a false claim.
             return field(r, Synth::kDistortionOnOff) != 0.0 && field(r, Synth::kDistortionType) != 0.0 &&
                    field(r, Synth::kDistortion) > 0.0;
         }},
        {{"noise", "noisy"}, "an active noise waveform",
         [](const KXSynthProgram& r) { return activeWaveform(r, [](int w) { return w >= 12 && w <= 17; }); }},
        {{"sine"}, "an active sine", [](const KXSynthProgram& r) { return activeNamed(r, {"Sine"}); }},
        {{"saw", "saws", "sawtooth"}, "an active sawtooth",
         [](const KXSynthProgram& r) { return activeNamed(r, {"Sawtooth"}); }},
        {{"pulse", "pulses"}, "an active pulse",
         [](const KXSynthProgram& r) { return activeNamed(r, {"Pulse", "QuadPulse", "OctPulse"}); }},
        {{"phaser", "phased", "phasing"}, "the modulation unit on with a phaser depth",
         [](const KXSynthProgram& r) {
             return field(r, Synth::kModulationOnOff) == 1.0 && field(r, Synth::kPhaserDepth) > 0.0;
         }},
    };
    return table;
}

// The runs of letters of a text, in lower case: "sine-wave" holds "sine".
std::set<std::string> words(const std::string& text)
{
    std::set<std::string> out;
    std::string run;
    // The added space ends the last run, which would otherwise never be stored: without it "thump"
    // at the end of a text would be lost.
    for (const char c : text + " ") {
        // The cast is needed because isalpha is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            run += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!run.empty()) {
            out.insert(run);
            run.clear();
        }
    }
    return out;
}

} // namespace

TEST(FactoryProgramsDescriptions, KeywordsMatchTheSettings)
{
    for (int i = 0; i < 128; ++i) {
        const SynthProgram program = buildProgram(i);
        const std::string& text = program.getDescription();
        const std::set<std::string> used = words(text);
        for (const Keyword& k : keywords())
            for (const std::string& w : k.words) {
                if (used.count(w)) {
                    EXPECT_TRUE(k.holds(program.getSynthProgram()))
                        << "program " << i << " \"" << program.getProgramName() << "\" says \"" << w
                        << "\" without " << k.needs << ": " << text;
                }
            }
    }
}

TEST(FactoryProgramsDescriptions, KeywordCheckCatchesAFalseClaim)
{
    // Program 0 plays one sine and no delay: "echoing" would be a false claim.
    const KXSynthProgram r = buildProgram(0).getSynthProgram();
    // The entry is found by its word, so the table can be reordered without touching this test.
    for (const Keyword& k : keywords()) {
        if (k.words.count("echoing")) {
            EXPECT_FALSE(k.holds(r));
        }
    }
    EXPECT_EQ(words("Clean sine-wave thump"), (std::set<std::string>{"clean", "sine", "wave", "thump"}));
}
