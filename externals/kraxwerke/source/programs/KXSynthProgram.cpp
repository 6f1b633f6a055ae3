/*
 * Fills the program record with its defaults and finds the field of a tag, both through byte
 * offsets taken from the ProgramFields tables. Lookup in the record is one read of an offset array
 * built at compile time, while an oscillator searches its own rows. The record's init runs the
 * oscillators' init first and then adjusts the result.
 */
#include "KXSynthProgram.h"

#include "ProgramFields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace Kraxwerke {

namespace {

using namespace ProgramFields;

constexpr std::size_t kNoField = ~std::size_t{0};

// Record offset of each tag's field.
constexpr std::array<std::size_t, Synth::kNumUsedParams> kOffsetByTag = [] {
    std::array<std::size_t, Synth::kNumUsedParams> offsets{};
    offsets.fill(kNoField);
    forEachField([&](int tag, const OscBlock& block, const FieldRow& row) {
        offsets[static_cast<std::size_t>(tag)] = block.offset + row.offset;
    });
    return offsets;
}();
// There are exactly as many rows as tags, so no empty slot also means that no tag has two rows.
static_assert(std::ranges::find(kOffsetByTag, kNoField) == kOffsetByTag.end(), "every tag has a row");

double& fieldAt(void* block, std::size_t offset)
{
    return *reinterpret_cast<double*>(static_cast<unsigned char*>(block) + offset);
}

// Writes the defaults of the rows inside one block, which sits at
// blockOffset in the record (or is the record itself, at 0).
template <class Block>
void initBlock(Block& block, std::size_t blockOffset)
{
    // One table serves both blocks and record: volumeEnv.decay sits at 528 + 8 = 536 in the
    // record, so an envelope initialised with blockOffset 528 gets it at its own offset 8.
    for (const FieldRow& row : kRecordFields)
        if (row.offset >= blockOffset && row.offset < blockOffset + sizeof(Block))
            fieldAt(&block, row.offset - blockOffset) = row.value;
}

} // namespace

void KXSynthProgram::OscProgram::init()
{
    for (const FieldRow& row : kOscFields)
        fieldAt(this, row.offset) = row.value;
}

double* KXSynthProgram::OscProgram::getParamField(int k)
{
    for (const FieldRow& row : kOscFields)
        if (row.tag == k)
            return &fieldAt(this, row.offset);
    return nullptr;
}

void KXSynthProgram::EnvelopeProgram::init()
{
    // Both envelopes start from the same defaults.
    initBlock(*this, offsetof(Record, volumeEnv));
}

void KXSynthProgram::DistortionProgram::init()
{
    initBlock(*this, offsetof(Record, distortionProgram));
}

void KXSynthProgram::DynamicShaperProgram::init()
{
    initBlock(*this, offsetof(Record, dynamicShaperProgram));
}

void KXSynthProgram::init()
{
    osc1params.init();
    osc2params.init();
    osc3params.init();
    // Must follow the init calls above, which switch every oscillator on. The initBlock call below
    // has no oscillator rows and keeps this setting.
    osc2params.onOff = 0.0;
    osc3params.onOff = 0.0;
    initBlock(*this, 0);
    for (double& s : spare)
        s = 0.0;
    transposeFactor = 1.0;
}

double* KXSynthProgram::getParamField(int tag)
{
    // Checked before the cast, which would turn a negative tag into a huge index.
    if (tag < 0 || tag >= Synth::kNumUsedParams)
        return nullptr;
    return &fieldAt(this, kOffsetByTag[static_cast<std::size_t>(tag)]);
}

const double* KXSynthProgram::getParamField(int tag) const
{
    return const_cast<KXSynthProgram*>(this)->getParamField(tag);
}

void KXMidiParamSet::init()
{
    pitchBendFactor = 1.0;
    spare[0] = 1.0;
    spare[1] = 0.5;
    spare[2] = 0.0;
    spare[3] = 1.0;
}

} // namespace Kraxwerke
