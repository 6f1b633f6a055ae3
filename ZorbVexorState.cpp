/*
 * Saves, loads and compares the plug-in's state as one binary chunk, and builds presets in the
 * same form. A chunk holds a config part led by its size, then a count word, the distortion
 * curve's points and the parameter values. SerializeState and createPresetChunks share
 * putConfigPart, and UnserializeState reads the same layout back, so a change of order or width on
 * one side has to be made on the others too. Saving, loading and comparing hold the plug-in's
 * mutex while they touch the state.
 */
#include "ZorbVexor.h"

#include "StateChunkLayout.h"
#include "SynthProgram.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

using namespace Kraxwerke;
namespace Layout = StateChunkLayout;

// The chunk is a plain copy of host values, which the format defines as
// little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// The oscillator filter cutoffs are stored normalised, on their log law.
constexpr int kNormalisedTags[] = {Synth::kOscFilterCutoff1, Synth::kOscFilterCutoff2, Synth::kOscFilterCutoff3};

bool isNormalisedTag(int tag)
{
    return std::find(std::begin(kNormalisedTags), std::end(kNormalisedTags), tag) != std::end(kNormalisedTags);
}

// Copies the bytes out because a double in the chunk need not be aligned: the curve starts 4 bytes
// after the count word, and startPos can be odd.
template <class T>
T load(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Returns the position after the value, so calls chain. T comes from the argument, whose type
// therefore sets the stored width: 4 bytes for an int32_t, 8 for a double.
template <class T>
uint8_t* store(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
    return at + sizeof(T);
}

// The config texts in their stored order.
using TextField = char (PlugConfig::*)[PlugConfig::kTextSize];
// Saving and loading both walk this table, so swapping two entries would load the texts of
// existing chunks into the wrong fields.
constexpr TextField kTexts[Layout::kTextCount] = {&PlugConfig::name, &PlugConfig::lastSelectedProgramFile,
                                                  &PlugConfig::lastSelectedDistoCurveFile, &PlugConfig::reserved1,
                                                  &PlugConfig::reserved2};

} // namespace

// Takes no lock itself; SerializeState already holds the mutex when it calls.
void ZorbVexor::putConfigPart(ByteChunk* chunk)
{
    std::array<uint8_t, Layout::kValueCountOffset> part{};
    uint8_t* at = store(part.data(), Layout::kConfigPartSize);
    for (const double v : mConfig.version)
        at = store(at, v);
    // UnserializeState reads these five back at 0, 8, 16, 24 and 32 bytes from the first, so their
    // order is fixed.
    for (const double v : {mConfig.visibleTab.load(std::memory_order_relaxed), mConfig.scopeDrawMode,
                           mConfig.scopeDrawInput, mConfig.scopeDrawOutput, mConfig.scopeZoom})
        at = store(at, v);
    // Whole fields, the bytes after the terminator included.
    for (const TextField text : kTexts) {
        std::memcpy(at, mConfig.*text, PlugConfig::kTextSize);
        at += PlugConfig::kTextSize;
    }
    chunk->PutBytes(part.data(), static_cast<int>(part.size()));
}

bool ZorbVexor::SerializeState(ByteChunk* chunk)
{
    if (chunk == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    putConfigPart(chunk);
    // Runs from the count word to the chunk's end, so that with the config part exactly kSize
    // bytes are appended.
    std::array<uint8_t, Layout::kSize - Layout::kValueCountOffset> values{};
    uint8_t* at = store(values.data(), Layout::kValueCount);
    const Distortion& curve = mDistoFxUnit.getDisplayChain().getDistortion();
    for (int i = 0; i < Layout::kCurvePoints; ++i)
        at = store(at, curve.getLutValue(i));
    for (int tag = 0; tag < Layout::kParamCount; ++tag) {
        const IParam* param = GetParam(tag);
        // Loading and comparing make the same choice by tag, so a change to kNormalisedTags alters
        // what the stored number means in all three.
        at = store(at, isNormalisedTag(tag) ? param->GetNormalized() : param->Value());
    }
    chunk->PutBytes(values.data(), static_cast<int>(values.size()));
    return true;
}

// Returns the position just after the chunk, or -1 with nothing changed when the chunk is refused.
// Bytes beyond kSize are accepted and left unread.
int ZorbVexor::UnserializeState(ByteChunk* chunk, int startPos)
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    // Every test before any change; sizes are compared as differences, so
    // no start position can overflow.
    if (chunk == nullptr || startPos < 0 || startPos > chunk->Size())
        return -1;
    const int available = chunk->Size() - startPos;
    const uint8_t* p = chunk->GetBytes() + startPos;
    // The length is tested first, so the size word is read only when its 4 bytes are there. A
    // startPos at the very end leaves 0 available and is refused.
    if (available < 4 || load<int32_t>(p) != Layout::kConfigPartSize)
        return -1;
    if (available < Layout::kSize || load<int32_t>(p + Layout::kValueCountOffset) != Layout::kValueCount)
        return -1;

    // The stored version numbers are read past: the record keeps its own.
    const uint8_t* settings = p + Layout::kVersionOffset + Layout::kVersionCount * sizeof(double);
    mConfig.visibleTab.store(load<double>(settings), std::memory_order_relaxed);
    mConfig.scopeDrawMode = load<double>(settings + 8);
    mConfig.scopeDrawInput = load<double>(settings + 16);
    mConfig.scopeDrawOutput = load<double>(settings + 24);
    mConfig.scopeZoom = load<double>(settings + 32);
    const uint8_t* text = p + Layout::kTextOffset;
    for (const TextField field : kTexts) {
        char* stored = mConfig.*field;
        std::memcpy(stored, text, PlugConfig::kTextSize);
        // A text that fills the whole field loses its last byte, or the
        // character that byte belongs to.
        copyToTextField(stored, PlugConfig::kTextSize, std::string_view(stored, strnlen(stored, PlugConfig::kTextSize)));
        text += PlugConfig::kTextSize;
    }

    Distortion& display = mDistoFxUnit.getDisplayChain().getDistortion();
    Distortion& audio = mDistoFxUnit.getAudioChain().getDistortion();
    for (int i = 0; i < Layout::kCurvePoints; ++i) {
        // SerializeState takes the curve from the display chain alone, so loading has to fill both
        // chains to keep them alike.
        const double v = load<double>(p + Layout::kCurveOffset + i * sizeof(double));
        display.setUserLutValue(i, v);
        audio.setUserLutValue(i, v);
    }

    for (int tag = 0; tag < Layout::kParamCount; ++tag) {
        IParam* param = GetParam(tag);
        double v = load<double>(p + Layout::kParamOffset + tag * sizeof(double));
        // A NaN would pass through std::clamp unchanged, since its comparisons are false. The zero
        // put in its place is then mapped and clamped like a stored one.
        if (!std::isfinite(v))
            v = 0.0;
        // Undoes the log law over a span of 1000 to 1: a stored 0 gives kFilterCutoffMinHz, 1/3
        // gives 10 times that and 1 gives 1000 times.
        if (isNormalisedTag(tag))
            v = SynthProgram::kFilterCutoffMinHz * std::pow(1000.0, std::clamp(v, 0.0, 1.0));
        param->Set(std::clamp(v, param->GetMin(), param->GetMax()));
    }
    storeParamsInRecord();
    OnParamReset();
    // The stored curve takes the place of the type's table that the reset
    // selected.
    display.applyUserData();
    audio.applyUserData();
    updateDistoCurveDisplay();
    return startPos + Layout::kSize;
}

// Compares the curve bit for bit and the parameters within a tolerance. The config part is left
// out, so a different visible tab or scope zoom still counts as equal. No length is passed: the
// caller must supply the whole block from the count word on.
bool ZorbVexor::CompareState(const unsigned char* incomingState, int startPos)
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    if (incomingState == nullptr || startPos < 0)
        return false;
    // The position is that of the count word, not of the chunk.
    const uint8_t* p = incomingState + startPos;
    if (load<int32_t>(p) != Layout::kValueCount)
        return false;
    const double* curve = mDistoFxUnit.getDisplayChain().getDistortion().getLutData();
    if (curve == nullptr || std::memcmp(p + 4, curve, Layout::kCurvePoints * sizeof(double)) != 0)
        return false;
    constexpr double kTolerance = 0.00001;
    const uint8_t* values = p + 4 + Layout::kCurvePoints * sizeof(double);
    for (int tag = 0; tag < Layout::kParamCount; ++tag) {
        const double stored = load<double>(values + tag * sizeof(double));
        const IParam* param = GetParam(tag);
        const double current = isNormalisedTag(tag) ? param->GetNormalized() : param->Value();
        if (!std::isfinite(stored))
            return false;
        // Both sides are rounded to float first. From 128 up, neighbouring floats lie more than
        // 0.00001 apart, so there the rounded values must be equal.
        const double difference = static_cast<double>(static_cast<float>(stored)) - static_cast<float>(current);
        // Negated so that a NaN difference, as from two values that overflow float to infinity,
        // counts as unequal.
        if (!(std::fabs(difference) < kTolerance))
            return false;
    }
    return true;
}

// Goes up to kNumUsedParams, a limit separate from the kParamCount values a chunk carries.
void ZorbVexor::storeParamsInRecord()
{
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag)
        storeParamValue(tag);
}

// With no programs found, mProgram stays as it was; otherwise it becomes the first one's. Each
// preset carries the config as it stands at this call.
void ZorbVexor::createPresetChunks(std::vector<PresetMenuGroup>& groups, std::vector<SynthProgram>& programs)
{
    programs = SynthProgram::getFreePrograms(&groups);
    if (programs.empty())
        return;
    mProgram = programs.front().getSynthProgram();
    const Distortion& curve = mDistoFxUnit.getDisplayChain().getDistortion();
    for (const SynthProgram& program : programs) {
        ByteChunk chunk;
        putConfigPart(&chunk);
        chunk.Put(&Layout::kValueCount);
        // Has to hold the curve points and then the parameter values as SerializeState stores
        // them, or UnserializeState would misread or refuse the preset.
        const std::vector<double> values = program.getDataVector(curve);
        chunk.PutBytes(values.data(), static_cast<int>(values.size() * sizeof(double)));
        MakePresetFromChunk(program.getProgramName().c_str(), &chunk);
    }
}

void ZorbVexor::RestoreProgram()
{
    RestorePreset(GetCurrentPresetIdx());
    InformHostOfProgramChange();
}

// Presets are numbered from 1: index 0 gives "01: ", 4 bytes, which leaves 123 of the 127 for the
// name, and index 99 gives "100: ", which leaves 122.
std::string ZorbVexor::GetCurrentPresetString()
{
    constexpr std::size_t kMaxBytes = 127;
    char number[16];
    std::snprintf(number, sizeof(number), "%02d: ", GetCurrentPresetIdx() + 1);
    std::string text = number;
    text += utf8Prefix(GetPresetName(GetCurrentPresetIdx()), kMaxBytes - text.size());
    return text;
}
