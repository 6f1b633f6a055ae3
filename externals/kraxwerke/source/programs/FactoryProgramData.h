#pragma once

// The form in which every factory program is written: its name, genre label
// and sentence, a base, the building blocks it runs and the field rows that
// differ from what they leave. The entries are constant data; the numbers
// are converted to stored values only when a program is built.

#include "ProgramFields.h"
#include "SynthProgram.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>

namespace Kraxwerke::Factory {

// The tag whose code name is exactly codeName; a name that is not in the
// table does not compile.
consteval int tagOfCodeName(const char* codeName)
{
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag) {
        const char* name = Synth::kCodeNames[tag];
        int k = 0;
        while (name[k] != '\0' && name[k] == codeName[k])
            ++k;
        if (name[k] == codeName[k])
            return tag;
    }
    throw std::invalid_argument("unknown code name");
}

// How a written number becomes the stored value.
enum class ValueKind : uint8_t {
    kPlain,       // as written
    kHz,          // oscillator cutoff: ln(f / 20) / ln(1000)
    kWave,        // waveform index
    kNoteMode,    // note mode index
    kLfoSync,     // LFO tempo-sync index
    kLfoMode,     // LFO signal mode index
    kOscFilter,   // oscillator filter type index
    kFxFilter,    // filter effect type index
    kDistType,    // distortion type index, / 42
    kPhaserSync,  // phaser tempo-sync index, / 9
    kEqGainDb,    // equaliser band gain in dB on the default gain range
    kDumpExpandHz // dump/expand split frequency on the default cutoff range
};

struct Value {
    ValueKind kind;
    double number;
    constexpr Value(double plain) : kind(ValueKind::kPlain), number(plain) {}
    constexpr Value(ValueKind k, double n) : kind(k), number(n) {}
};

constexpr Value hz(int f) { return {ValueKind::kHz, double(f)}; }
constexpr Value wave(int i) { return {ValueKind::kWave, double(i)}; }
constexpr Value noteMode(int i) { return {ValueKind::kNoteMode, double(i)}; }
constexpr Value lfoSync(int i) { return {ValueKind::kLfoSync, double(i)}; }
constexpr Value lfoMode(int i) { return {ValueKind::kLfoMode, double(i)}; }
constexpr Value oscFilter(int i) { return {ValueKind::kOscFilter, double(i)}; }
constexpr Value fxFilter(int i) { return {ValueKind::kFxFilter, double(i)}; }
constexpr Value distType(int i) { return {ValueKind::kDistType, double(i)}; }
constexpr Value phaserSync(int i) { return {ValueKind::kPhaserSync, double(i)}; }
constexpr Value eqGainDb(int dB) { return {ValueKind::kEqGainDb, double(dB)}; }
constexpr Value dumpExpandHz(int f) { return {ValueKind::kDumpExpandHz, double(f)}; }

// A whole-decibel level, as the literal the factory programs store.
consteval Value dB(int n)
{
    switch (n) {
    case 0: return 1.0;
    case -1: return 0.8912509381337456;
    case -2: return 0.7943282347242815;
    case -3: return 0.7079457843841379;
    case -6: return 0.5011872336272722;
    case -9: return 0.35481338923357547;
    case -10: return 0.31622776601683794;
    case -12: return 0.251188643150958;
    case -15: return 0.1778279410038923;
    case -18: return 0.125892541179416;
    default: throw std::invalid_argument("no level literal for this gain");
    }
}

// The stored value of a written number.
double storedValue(const Value& value);

struct Row {
    int tag;
    Value value;
    consteval Row(const char* codeName, Value v) : tag(tagOfCodeName(codeName)), value(v) {}
};

// The building blocks that entries may run, in no particular order.
enum class BlockKind : uint8_t {
    kKickParams, // note mode, equaliser type
    kInstrumentParams,
    kBassParams,
    kLimiter,
    kKickEnvelope1, kKickEnvelope2, kKickEnvelope3, kKickEnvelope4, kKickEnvelope5,
    kKickEnvelope6, kKickEnvelope7, kKickEnvelope8, kKickEnvelope9,
    kLeadEnvelope, kPunchyLeadEnvelope, kSynthLeadEnvelope, kSmoothLeadEnvelope, kRaveLeadEnvelope,
    kPad1Envelope, kPad2Envelope, kVibesEnvelope, kBellsEnvelope, kDigitalBellsEnvelope,
    kDelayForBass, kDelayForLead1, kDelayForLead2, kDelayForLead3, kDelayForDnB, kDelayForHardDnB,
    kDelayForStrings, kDelayForFx, kDelayForVibes1, kDelayForVibes2, kDelayForKicks,
};

struct Block {
    BlockKind kind;
    int first = 0;
    int second = 0;
};

constexpr Block kickParams(eNoteMode mode, SynthProgram::eEqProgramType eq) { return {BlockKind::kKickParams, mode, eq}; }
constexpr Block instrumentParams(eNoteMode mode) { return {BlockKind::kInstrumentParams, mode}; }
constexpr Block bassParams(bool instrument) { return {BlockKind::kBassParams, instrument}; }
constexpr Block limiter(SynthProgram::eLimiterProgramType type) { return {BlockKind::kLimiter, type}; }
constexpr Block kickEnvelope1(bool longFilter) { return {BlockKind::kKickEnvelope1, longFilter}; }
constexpr Block kickEnvelope2(bool longFilter) { return {BlockKind::kKickEnvelope2, longFilter}; }
constexpr Block kickEnvelope3(bool longFilter) { return {BlockKind::kKickEnvelope3, longFilter}; }
constexpr Block kickEnvelope4(bool longFilter) { return {BlockKind::kKickEnvelope4, longFilter}; }
constexpr Block kickEnvelope5(bool longFilter) { return {BlockKind::kKickEnvelope5, longFilter}; }
constexpr Block kickEnvelope6() { return {BlockKind::kKickEnvelope6}; }
constexpr Block kickEnvelope7() { return {BlockKind::kKickEnvelope7}; }
constexpr Block kickEnvelope8() { return {BlockKind::kKickEnvelope8}; }
constexpr Block kickEnvelope9() { return {BlockKind::kKickEnvelope9}; }
constexpr Block leadEnvelope() { return {BlockKind::kLeadEnvelope}; }
constexpr Block punchyLeadEnvelope() { return {BlockKind::kPunchyLeadEnvelope}; }
constexpr Block synthLeadEnvelope() { return {BlockKind::kSynthLeadEnvelope}; }
constexpr Block smoothLeadEnvelope() { return {BlockKind::kSmoothLeadEnvelope}; }
constexpr Block raveLeadEnvelope() { return {BlockKind::kRaveLeadEnvelope}; }
constexpr Block pad1Envelope() { return {BlockKind::kPad1Envelope}; }
constexpr Block pad2Envelope() { return {BlockKind::kPad2Envelope}; }
constexpr Block vibesEnvelope() { return {BlockKind::kVibesEnvelope}; }
constexpr Block bellsEnvelope() { return {BlockKind::kBellsEnvelope}; }
constexpr Block digitalBellsEnvelope() { return {BlockKind::kDigitalBellsEnvelope}; }
constexpr Block delayForBass() { return {BlockKind::kDelayForBass}; }
constexpr Block delayForLead1() { return {BlockKind::kDelayForLead1}; }
constexpr Block delayForLead2() { return {BlockKind::kDelayForLead2}; }
constexpr Block delayForLead3() { return {BlockKind::kDelayForLead3}; }
constexpr Block delayForDnB() { return {BlockKind::kDelayForDnB}; }
constexpr Block delayForHardDnB() { return {BlockKind::kDelayForHardDnB}; }
constexpr Block delayForStrings() { return {BlockKind::kDelayForStrings}; }
constexpr Block delayForFx() { return {BlockKind::kDelayForFx}; }
constexpr Block delayForVibes1() { return {BlockKind::kDelayForVibes1}; }
constexpr Block delayForVibes2() { return {BlockKind::kDelayForVibes2}; }
constexpr Block delayForKicks() { return {BlockKind::kDelayForKicks}; }

enum class BaseKind : uint8_t { kCommon, kPad, kLegacy, kDerived };

struct Base {
    BaseKind kind;
    int program = -1; // the base program of kDerived
};

constexpr Base common() { return {BaseKind::kCommon}; }
constexpr Base pad() { return {BaseKind::kPad}; }
constexpr Base legacy() { return {BaseKind::kLegacy}; }
constexpr Base from(int program) { return {BaseKind::kDerived, program}; }

struct FactoryProgram {
    int index;
    const char* name;
    const char* genre;
    const char* sentence; // empty until the program is written in full
    Base base;
    std::initializer_list<Block> blocks;
    std::initializer_list<Row> rows;
};

constexpr int kNumFactoryPrograms = 128;

// Catalogue entry index, 0..127.
const FactoryProgram& factoryProgram(int index);
// Catalogue builder index (FactoryCatalogue.cpp).
SynthProgram::Builder factoryBuilder(int index);

// The steps of building a program, one at a time.
void applyBase(SynthProgram& program, const Base& base);
void applyBlock(SynthProgram& program, const Block& block);
void applyRow(SynthProgram& program, const Row& row);

// The entries of each menu group (factory/Group*.cpp).
std::span<const FactoryProgram> basicKickPrograms();
std::span<const FactoryProgram> hardcoreKickPrograms();
std::span<const FactoryProgram> industrialKickPrograms();
std::span<const FactoryProgram> drumAndFxPrograms();
std::span<const FactoryProgram> bassPrograms();
std::span<const FactoryProgram> stringPrograms();
std::span<const FactoryProgram> windPrograms();
std::span<const FactoryProgram> padPrograms();
std::span<const FactoryProgram> synthPrograms();
std::span<const FactoryProgram> malletPrograms();
std::span<const FactoryProgram> chordPrograms();
std::span<const FactoryProgram> arpeggiatorPrograms();

} // namespace Kraxwerke::Factory
