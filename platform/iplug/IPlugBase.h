#pragma once

#include "ByteChunk.h"
#include "IMidiMsg.h"
#include "IParam.h"
#include "IPlugHost.h"
#include "IPlugInstanceInfo.h"
#include "IPreset.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IGraphics;

// A four-character code as a big-endian number of its characters.
constexpr uint32_t MakeFourCC(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

// The plug-in base: parameter list, preset slots of state chunks, sample rate
// and block size, the plug-in's recursive mutex and the owned graphics object.
// Derived classes fill in the virtual hooks.
class IPlugBase {
public:
    // Leads a state chunk that records the framework's version.
    static constexpr int32_t kChunkVersionMarker = 0x70666674;
    static constexpr int32_t kFrameworkVersion = 0x00010000;
    static constexpr double kDefaultSampleRate = 44100.0;
    // Without a host there is no transport: the tempo is fixed.
    static constexpr double kStandaloneTempo = 120.0;

    IPlugBase(IPlugInstanceInfo instanceInfo, int nParams, const char* channelIOStr, int nPresets,
              const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
              uint32_t uniqueID, uint32_t mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks,
              bool plugIsInst, int plugScChans);
    virtual ~IPlugBase();

    IPlugBase(const IPlugBase&) = delete;
    IPlugBase& operator=(const IPlugBase&) = delete;

    // Hooks.
    virtual void Reset() {}
    virtual void OnParamChange(int /*paramIdx*/) {}
    virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
    virtual void OnActivate(bool /*active*/) {}
    virtual void ProcessMidiMsg(IMidiMsg* /*msg*/) {}
    virtual bool SerializeState(ByteChunk* /*chunk*/) { return false; }
    // Returns the position after the state read, or -1.
    virtual int UnserializeState(ByteChunk* /*chunk*/, int /*startPos*/) { return -1; }
    virtual bool CompareState(const unsigned char* /*incomingState*/, int /*startPos*/) { return false; }
    virtual void OnHostIdentified() {}
    // Main thread, from the editor's redraw timer.
    virtual void OnGUITimerTick() {}
    virtual double GetTempo() { return kStandaloneTempo; }
    // A host that shows its own about box for the plug-in.
    virtual bool HostRequestingAboutBox() { return false; }
    // Main thread, after the editor's view opened in a window.
    virtual void OnGUIOpen() {}

    IParam* GetParam(int idx);
    int NParams() const { return static_cast<int>(mParams.size()); }
    int NPresets() const { return static_cast<int>(mPresets.size()); }
    int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
    uint32_t GetUniqueID() const { return mUniqueID; }
    EHost GetHost() const { return kHostStandalone; }
    // 1.9.0 reads 10900 in decimal form, else 0x10900.
    int GetEffectVersion(bool decimal) const;

    // The stream's rate and block size. A restart sets them on a thread of
    // the shell's while the editor reads them; each stands alone, so relaxed
    // order is enough.
    double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
    void SetSampleRate(double sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
    int GetBlockSize() const { return mBlockSize.load(std::memory_order_relaxed); }
    void SetBlockSize(int blockSize) { mBlockSize.store(blockSize, std::memory_order_relaxed); }

    const IPlugInstanceInfo& GetInstanceInfo() const { return mInstanceInfo; }
    std::recursive_mutex& GetMutex() { return mMutex; }

    IGraphics* GetGUI() { return mGraphics.get(); }
    // Takes ownership, shows every parameter's value in its controls and asks
    // for a full redraw.
    void AttachGraphics(IGraphics* graphics);

    // Sets a parameter and runs its change handler under the mutex. Handlers
    // may call it again for other parameters on the same thread.
    void SetParameterFromGUI(int idx, double normalizedValue);
    // Every parameter's change handler, in index order.
    void OnParamReset();

    // Stores the chunk in the first free slot; false when none is left.
    bool MakePresetFromChunk(const char* name, ByteChunk* chunk);
    bool RestorePreset(int idx);
    // Re-serialises the state into the current slot; an empty name keeps the
    // slot's name.
    void ModifyCurrentPreset(const char* name = "");
    const char* GetPresetName(int idx) const;
    // The slot, or null for an index outside the list.
    const IPreset* GetPreset(int idx) const
    {
        return idx >= 0 && idx < NPresets() ? &mPresets[static_cast<std::size_t>(idx)] : nullptr;
    }

    // No host to inform.
    void InformHostOfProgramChange() {}
    void DirtyParameters() {}

    static void InitChunkWithIPlugVer(ByteChunk* chunk);
    // The version recorded at *pos, moving *pos past it; 0 with *pos unchanged
    // when no version is recorded there.
    static int GetIPlugVerFromChunk(ByteChunk* chunk, int* pos);

private:
    IPlugInstanceInfo mInstanceInfo;
    std::string mChannelIOStr;
    std::string mEffectName;
    std::string mProductName;
    std::string mMfrName;
    int mVersion;
    uint32_t mUniqueID;
    uint32_t mMfrID;
    int mLatency;
    bool mDoesMidi;
    bool mDoesChunks;
    bool mIsInst;
    int mScChans;

    std::vector<IParam> mParams;
    std::vector<IPreset> mPresets;
    int mCurrentPresetIdx = 0;
    std::atomic<double> mSampleRate{kDefaultSampleRate};
    std::atomic<int> mBlockSize{0};
    std::recursive_mutex mMutex;
    std::unique_ptr<IGraphics> mGraphics;
};
