/*
 * Keeps the parameters and preset slots and passes changes between them, the derived class's hooks
 * and the graphics object. An edit from the editor sets the parameter and then runs OnParamChange.
 * Restoring a preset hands its chunk to UnserializeState and then pushes the resulting values to
 * the controls.
 */
#include "IPlugBase.h"

#include "AudioBlockMarker.h"
#include "IGraphics.h"

#include <cassert>
#include <cstring>
#include <utility>

// Negative counts become 0, because the cast to size_t would turn them into huge sizes.
IPlugBase::IPlugBase(IPlugInstanceInfo instanceInfo, int nParams, const char* channelIOStr, int nPresets,
                     const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
                     uint32_t uniqueID, uint32_t mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks,
                     bool plugIsInst, int plugScChans)
    : mInstanceInfo(std::move(instanceInfo)), mChannelIOStr(channelIOStr), mEffectName(effectName),
      mProductName(productName), mMfrName(mfrName), mVersion(vendorVersion), mUniqueID(uniqueID), mMfrID(mfrID),
      mLatency(latency), mDoesMidi(plugDoesMidi), mDoesChunks(plugDoesChunks), mIsInst(plugIsInst),
      mScChans(plugScChans), mParams(static_cast<std::size_t>(nParams > 0 ? nParams : 0)),
      mPresets(static_cast<std::size_t>(nPresets > 0 ? nPresets : 0))
{
}

// Defined here, where IGraphics is a complete type, as the unique_ptr must be able to delete it.
IPlugBase::~IPlugBase() = default;

void IPlugBase::ProcessDoubleReplacing(double** /*inputs*/, double** outputs, int nFrames)
{
    if (!outputs || nFrames <= 0)
        return;
    // Silences two channels, so outputs must have at least two entries; a null entry is skipped.
    for (int c = 0; c < 2; ++c)
        if (outputs[c])
            std::memset(outputs[c], 0, sizeof(double) * static_cast<std::size_t>(nFrames));
}

IParam* IPlugBase::GetParam(int idx)
{
    // The list is sized once in the constructor, so the pointer stays valid as long as the plug-in
    // lives.
    return idx >= 0 && idx < NParams() ? &mParams[static_cast<std::size_t>(idx)] : nullptr;
}

int IPlugBase::GetEffectVersion(bool decimal) const
{
    if (!decimal)
        return mVersion;
    const int major = (mVersion >> 16) & 0xFFFF;
    const int minor = (mVersion >> 8) & 0xFF;
    const int bugfix = mVersion & 0xFF;
    // For example, 0x00020A03 splits into 2, 10 and 3 and gives 20000 + 1000 + 3 = 21003.
    return 10000 * major + 100 * minor + bugfix;
}

void IPlugBase::AttachGraphics(IGraphics* graphics)
{
    // Deletes any graphics object held before; null just removes it.
    mGraphics.reset(graphics);
    if (!graphics)
        return;
    for (int p = 0; p < NParams(); ++p)
        graphics->SetParameterFromPlug(p, mParams[static_cast<std::size_t>(p)].GetNormalized(), true);
    graphics->SetAllControlsDirty();
}

void IPlugBase::SetParameterFromGUI(int idx, double normalizedValue)
{
    IParam* param = GetParam(idx);
    if (!param)
        return;
    assert(!AudioBlockMarker::isInsideBlock() && "parameters change between blocks, never inside one");
    // The lock covers both the new value and its handler, so another holder of the mutex never
    // sees one without the other.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    param->SetNormalized(normalizedValue);
    OnParamChange(idx);
}

void IPlugBase::OnParamReset()
{
    for (int i = 0; i < NParams(); ++i)
        OnParamChange(i);
}

bool IPlugBase::MakePresetFromChunk(const char* name, ByteChunk* chunk)
{
    for (IPreset& preset : mPresets) {
        if (preset.mInitialized)
            continue;
        // The slot gets its own copy; the caller's chunk is left as it was.
        preset.mChunk = *chunk;
        preset.SetName(name);
        preset.mInitialized = true;
        return true;
    }
    return false;
}

bool IPlugBase::RestorePreset(int idx)
{
    if (idx < 0 || idx >= NPresets())
        return false;
    IPreset& preset = mPresets[static_cast<std::size_t>(idx)];
    if (!preset.mInitialized)
        return false;
    // A result of 0 counts as failure too, and the current index and the controls then stay
    // unchanged.
    if (UnserializeState(&preset.mChunk, 0) < 1)
        return false;
    mCurrentPresetIdx = idx;
    if (mGraphics)
        for (int p = 0; p < NParams(); ++p)
            mGraphics->SetParameterFromPlug(p, mParams[static_cast<std::size_t>(p)].GetNormalized(), true);
    return true;
}

void IPlugBase::ModifyCurrentPreset(const char* name)
{
    if (mCurrentPresetIdx < 0 || mCurrentPresetIdx >= NPresets())
        return;
    // Serialising into a separate chunk keeps the slot's old state when SerializeState fails.
    ByteChunk fresh;
    if (!SerializeState(&fresh))
        return;
    IPreset& preset = mPresets[static_cast<std::size_t>(mCurrentPresetIdx)];
    preset.mChunk = std::move(fresh);
    preset.mInitialized = true;
    if (name && name[0])
        preset.SetName(name);
}

const char* IPlugBase::GetPresetName(int idx) const
{
    return idx >= 0 && idx < NPresets() ? mPresets[static_cast<std::size_t>(idx)].mName : "";
}

void IPlugBase::InitChunkWithIPlugVer(ByteChunk* chunk)
{
    chunk->Put(&kChunkVersionMarker);
    chunk->Put(&kFrameworkVersion);
}

int IPlugBase::GetIPlugVerFromChunk(ByteChunk* chunk, int* pos)
{
    int32_t marker = 0;
    int32_t version = 0;
    const int afterMarker = chunk->Get(&marker, *pos);
    // A chunk without the marker leaves *pos alone, so the caller can read the state from the same
    // place.
    if (afterMarker < 0 || marker != kChunkVersionMarker)
        return 0;
    const int afterVersion = chunk->Get(&version, afterMarker);
    if (afterVersion < 0)
        return 0;
    *pos = afterVersion;
    return version;
}
