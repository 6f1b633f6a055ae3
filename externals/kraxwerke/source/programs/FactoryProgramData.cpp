/*
 * Turns the constant factory entries into playable parameter settings. buildFactoryProgram finds
 * the entry for an index, sets its texts, then applies the base, the blocks and the rows in that
 * order, each step overwriting what the earlier ones left. Rows pass through storedValue, which
 * converts readable numbers such as hertz or a type index to the form the parameter fields hold.
 */
#include "FactoryProgramData.h"

#include "DspParams.h"
#include "FilterUti.h"
#include "OscFilterBank.h"
#include "WaveformProvider.h"

#include <cassert>
#include <cmath>
#include <string>

namespace Kraxwerke::Factory {

namespace {

// The oscillator cutoff scale: 20 Hz is 0 and 20 kHz is 1.
constexpr double kCutoffScaleMinHz = 20.0;
// The ratio of the two ends, 20000 / 20, whose logarithm scales the range to 1.
constexpr double kCutoffScaleRatio = 1000.0;

constexpr int kLastDistortionType = 42;
constexpr int kLastPhaserSync = 9;

using GroupPrograms = std::span<const FactoryProgram> (*)();

// The groups must stand in ascending index order, because factoryProgram compares only with each
// group's upper end.
constexpr GroupPrograms kGroups[] = {
    basicKickPrograms, hardcoreKickPrograms, industrialKickPrograms, drumAndFxPrograms,
    bassPrograms,      stringPrograms,       windPrograms,           padPrograms,
    synthPrograms,     malletPrograms,       chordPrograms,          arpeggiatorPrograms,
};

} // namespace

// Converts by kind: 200 Hz gives ln(10) / ln(1000), about 0.333, and distortion type 21 gives 21 /
// 42 = 0.5.
double storedValue(const Value& value)
{
    const double n = value.number;
    // Used only by the kinds that carry an enum index; their helpers build the number from an int,
    // so truncation loses nothing.
    const int i = static_cast<int>(n);
    switch (value.kind) {
    case ValueKind::kPlain: return n;
    case ValueKind::kHz: return std::log(n / kCutoffScaleMinHz) / std::log(kCutoffScaleRatio);
    case ValueKind::kWave: return WaveformProvider::getWaveformSel(static_cast<Types::eWaveform>(i));
    case ValueKind::kNoteMode: return Note::getNoteModeSel(static_cast<eNoteMode>(i));
    case ValueKind::kLfoSync: return Note::getLfoTempoSyncSel(static_cast<eLfoTempoSync>(i));
    case ValueKind::kLfoMode: return Note::getLfoModeSel(static_cast<Types::eLfoSignalMode>(i));
    case ValueKind::kOscFilter: return OscFilterBank::getFilterTypeSel(static_cast<Types::eOscFilterType>(i));
    case ValueKind::kFxFilter: return FilterUti::getFilterModeSel(static_cast<Types::eFilterType>(i));
    // n is a double, so this is not an integer division, which would give 0 for every type below
    // the last.
    case ValueKind::kDistType: return n / kLastDistortionType;
    case ValueKind::kPhaserSync: return n / kLastPhaserSync;
    case ValueKind::kEqGainDb: return Dsp::ParamInfo::defaultGainParam().Real_toControlValue(n);
    case ValueKind::kDumpExpandHz:
        // The upper half of the control selects the split frequency.
        return 0.5 + 0.5 * Dsp::ParamInfo::defaultCutoffFrequencyParam().Log_toControlValue(n);
    }
    // Every listed kind returns inside the switch; this only gives the function a result for other
    // values.
    return n;
}

// Finds the group by its end and the entry by its offset, which requires consecutive indices
// within a group. With a first index of 15, index 17 picks element 2.
const FactoryProgram& factoryProgram(int index)
{
    assert(index >= 0 && index < kNumFactoryPrograms);
    for (const GroupPrograms group : kGroups) {
        const std::span<const FactoryProgram> programs = group();
        // Needs a non-empty group, since front() on an empty span is undefined.
        const int first = programs.front().index;
        if (index < first + static_cast<int>(programs.size()))
            return programs[static_cast<std::size_t>(index - first)];
    }
    // Reached only when index lies beyond the last group; the final entry is returned so the
    // reference has a target.
    return kGroups[std::size(kGroups) - 1]().back();
}

// A derived base is passed on as a builder, so chains of derived entries must not lead back to
// themselves.
void applyBase(SynthProgram& program, const Base& base)
{
    switch (base.kind) {
    case BaseKind::kCommon: program.initCommonParams(); break;
    case BaseKind::kPad: program.initPadParams(); break;
    case BaseKind::kLegacy: program.initLegacySynthParams(); break;
    case BaseKind::kDerived: program.initParametersFromProgram(factoryBuilder(base.program)); break;
    }
}

void applyBlock(SynthProgram& p, const Block& block)
{
    // Blocks carry booleans as integers; kinds without a switch ignore this value.
    const bool flag = block.first != 0;
    switch (block.kind) {
    case BlockKind::kKickParams:
        p.initKickParams(static_cast<eNoteMode>(block.first), static_cast<SynthProgram::eEqProgramType>(block.second));
        break;
    case BlockKind::kInstrumentParams: p.initInstrumentParams(static_cast<eNoteMode>(block.first)); break;
    case BlockKind::kBassParams: p.initBassParams(flag); break;
    case BlockKind::kLimiter: p.initLimiterParams(static_cast<SynthProgram::eLimiterProgramType>(block.first)); break;
    case BlockKind::kKickEnvelope1: p.initADSRForKick1(flag); break;
    case BlockKind::kKickEnvelope2: p.initADSRForKick2(flag); break;
    case BlockKind::kKickEnvelope3: p.initADSRForKick3(flag); break;
    case BlockKind::kKickEnvelope4: p.initADSRForKick4(flag); break;
    case BlockKind::kKickEnvelope5: p.initADSRForKick5(flag); break;
    case BlockKind::kKickEnvelope6: p.initADSRForKick6(); break;
    case BlockKind::kKickEnvelope7: p.initADSRForKick7(); break;
    case BlockKind::kKickEnvelope8: p.initADSRForKick8(); break;
    case BlockKind::kKickEnvelope9: p.initADSRForKick9(); break;
    case BlockKind::kLeadEnvelope: p.initADSRForLead(); break;
    case BlockKind::kPunchyLeadEnvelope: p.initADSRForPunchyLead(); break;
    case BlockKind::kSynthLeadEnvelope: p.initADSRForSynthLead(); break;
    case BlockKind::kSmoothLeadEnvelope: p.initADSRForSmoothLead(); break;
    case BlockKind::kRaveLeadEnvelope: p.initADSRForRaveLead(); break;
    case BlockKind::kPad1Envelope: p.initADSRForPad1(); break;
    case BlockKind::kPad2Envelope: p.initADSRForPad2(); break;
    case BlockKind::kVibesEnvelope: p.initADSRForVibes(); break;
    case BlockKind::kBellsEnvelope: p.initADSRForBells(); break;
    case BlockKind::kDigitalBellsEnvelope: p.initADSRForDigitalBells(); break;
    case BlockKind::kDelayForBass: p.initDelayForBass(); break;
    case BlockKind::kDelayForLead1: p.initDelayForLead1(); break;
    case BlockKind::kDelayForLead2: p.initDelayForLead2(); break;
    case BlockKind::kDelayForLead3: p.initDelayForLead3(); break;
    case BlockKind::kDelayForDnB: p.initDelayForDnB(); break;
    case BlockKind::kDelayForHardDnB: p.initDelayForHardDnB(); break;
    case BlockKind::kDelayForStrings: p.initDelayForStrings(); break;
    case BlockKind::kDelayForFx: p.initDelayForFx(); break;
    case BlockKind::kDelayForVibes1: p.initDelayForVibes1(); break;
    case BlockKind::kDelayForVibes2: p.initDelayForVibes2(); break;
    case BlockKind::kDelayForKicks: p.initDelayForKicks(); break;
    }
}

// Writes straight into the field the tag selects, replacing whatever the base or a block put
// there.
void applyRow(SynthProgram& program, const Row& row)
{
    *program.getSynthProgram().getParamField(row.tag) = storedValue(row.value);
}

} // namespace Kraxwerke::Factory

namespace Kraxwerke {

void SynthProgram::buildFactoryProgram(int index)
{
    const Factory::FactoryProgram& entry = Factory::factoryProgram(index);
    setProgramName(entry.name);
    // The joined text is a temporary that lives until the end of this statement.
    setDescription((std::string(entry.genre) + " - " + entry.sentence).c_str());
    Factory::applyBase(*this, entry.base);
    // Blocks run in listed order, so where two set the same field the later one wins.
    for (const Factory::Block& block : entry.blocks)
        Factory::applyBlock(*this, block);
    // Rows come last because they hold the differences from the base and blocks; applied earlier,
    // they could be overwritten.
    for (const Factory::Row& row : entry.rows)
        Factory::applyRow(*this, row);
}

} // namespace Kraxwerke
