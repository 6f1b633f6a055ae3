#pragma once

#include "IPlugStandalone.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

// What a TestPlug saw, in order. Outlives the plug-in so that its
// destruction is recorded too. Safe to fill from the audio and MIDI threads:
// fixed arrays, an atomic index per array and a ready flag per entry.
class PlugCallLog {
public:
    enum class Kind { restorePreset, reset, activate, deactivate, block, destroyed, guiOpen };

    struct Call {
        Kind kind = Kind::block;
        // reset: the block size and sample rate it saw.
        int blockSize = 0;
        double sampleRate = 0.0;
        // block: its length, outputs and inputs, and the stamp counter's
        // value when it ran.
        int frames = 0;
        unsigned int stamp = 0;
        double* outputs[2] = {nullptr, nullptr};
        double* inputs[2] = {nullptr, nullptr};
    };

    static constexpr std::size_t kCapacity = 16384;
    static constexpr std::size_t kMidiCapacity = 4096;

    void add(const Call& call) { put(mCalls, mCallCount, call); }
    void addMidi(const IMidiMsg& msg) { put(mMidi, mMidiCount, msg); }

    // How many calls were recorded so far: a mark to read the later ones from.
    std::size_t size() const { return std::min(mCallCount.load(), kCapacity); }

    std::vector<Call> calls(std::size_t from = 0) const { return snapshot(mCalls, mCallCount, from); }
    std::vector<IMidiMsg> midi() const { return snapshot(mMidi, mMidiCount, 0); }
    std::vector<Call> blocks() const
    {
        std::vector<Call> result;
        for (const auto& call : calls())
            if (call.kind == Kind::block)
                result.push_back(call);
        return result;
    }
    // The calls other than blocks, as short words: "Reset(32, 44100)".
    std::vector<std::string> lifecycle(std::size_t from = 0) const
    {
        std::vector<std::string> words;
        for (const auto& call : calls(from)) {
            switch (call.kind) {
            case Kind::restorePreset: words.push_back("RestorePreset(0)"); break;
            case Kind::reset:
                words.push_back("Reset(" + std::to_string(call.blockSize) + ", " +
                                std::to_string(static_cast<int>(call.sampleRate)) + ")");
                break;
            case Kind::activate: words.push_back("OnActivate(true)"); break;
            case Kind::deactivate: words.push_back("OnActivate(false)"); break;
            case Kind::destroyed: words.push_back("destroyed"); break;
            case Kind::guiOpen: words.push_back("OnGUIOpen"); break;
            case Kind::block: break;
            }
        }
        return words;
    }
    // Only while nothing else writes (no stream runs, no MIDI port is open):
    // an add that takes a slot while this empties them is lost, and with it
    // every later call. While something may write, read from a mark instead.
    void clear()
    {
        mCallCount = 0;
        mMidiCount = 0;
        for (auto& slot : mCalls)
            slot.ready = false;
        for (auto& slot : mMidi)
            slot.ready = false;
    }

private:
    template <class T>
    struct Slot {
        T value{};
        std::atomic<bool> ready{false};
    };

    template <class T, std::size_t N>
    static void put(std::array<Slot<T>, N>& slots, std::atomic<std::size_t>& count, const T& value)
    {
        const std::size_t index = count.fetch_add(1);
        if (index >= N)
            return;
        slots[index].value = value;
        slots[index].ready.store(true, std::memory_order_release);
    }

    template <class T, std::size_t N>
    static std::vector<T> snapshot(const std::array<Slot<T>, N>& slots, const std::atomic<std::size_t>& count,
                                   std::size_t from)
    {
        std::vector<T> result;
        const std::size_t n = std::min(count.load(), N);
        for (std::size_t i = from; i < n && slots[i].ready.load(std::memory_order_acquire); ++i)
            result.push_back(slots[i].value);
        return result;
    }

    std::array<Slot<Call>, kCapacity> mCalls;
    std::atomic<std::size_t> mCallCount{0};
    std::array<Slot<IMidiMsg>, kMidiCapacity> mMidi;
    std::atomic<std::size_t> mMidiCount{0};
};

// A plug-in that writes one constant into its outputs and records what the
// shell does with it. Its one preset slot makes RestorePreset(0) succeed.
class TestPlug : public IPlugStandalone {
public:
    using Hook = std::function<void(PlugCallLog::Kind)>;

    TestPlug(PlugCallLog& log, double outputValue, Hook mainThreadHook = {})
        : IPlugStandalone(IPlugInstanceInfo{}, 0, "0-1 0-2", 1, "Test 1.0", "", "Maker", 0x10000, MakeFourCC("zvts"),
                          MakeFourCC("KrWe"), 0, true, true, true, 0),
          mLog(log), mOutputValue(outputValue), mHook(std::move(mainThreadHook))
    {
        ByteChunk chunk;
        const int32_t marker = 1;
        chunk.Put(&marker);
        MakePresetFromChunk("test", &chunk);
    }

    ~TestPlug() override { mLog.add({.kind = PlugCallLog::Kind::destroyed}); }

    int UnserializeState(ByteChunk* chunk, int startPos) override
    {
        note(PlugCallLog::Kind::restorePreset);
        mLog.add({.kind = PlugCallLog::Kind::restorePreset});
        return chunk->Size() > startPos ? chunk->Size() : -1;
    }

    void Reset() override
    {
        note(PlugCallLog::Kind::reset);
        mLog.add({.kind = PlugCallLog::Kind::reset, .blockSize = GetBlockSize(), .sampleRate = GetSampleRate()});
    }

    void OnActivate(bool active) override
    {
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        mLog.add({.kind = active ? PlugCallLog::Kind::activate : PlugCallLog::Kind::deactivate});
    }

    void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override
    {
        PlugCallLog::Call call{.kind = PlugCallLog::Kind::block, .frames = nFrames,
                               .stamp = blockStamp ? blockStamp->load() : 0u};
        for (int c = 0; c < 2; ++c) {
            call.outputs[c] = outputs[c];
            call.inputs[c] = inputs ? inputs[c] : nullptr;
            for (int i = 0; i < nFrames; ++i)
                outputs[c][i] = mOutputValue;
        }
        mLog.add(call);
    }

    void ProcessMidiMsg(IMidiMsg* msg) override { mLog.addMidi(*msg); }

    void OnGUIOpen() override
    {
        note(PlugCallLog::Kind::guiOpen);
        mLog.add({.kind = PlugCallLog::Kind::guiOpen});
    }

    bool HostRequestingAboutBox() override { return hostShowsAboutBox; }

    // What HostRequestingAboutBox answers.
    bool hostShowsAboutBox = false;

    // A counter whose value each block records, such as the caller's buffer
    // count.
    const std::atomic<unsigned int>* blockStamp = nullptr;

private:
    void note(PlugCallLog::Kind kind)
    {
        if (mHook)
            mHook(kind);
    }

    PlugCallLog& mLog;
    double mOutputValue;
    Hook mHook;
};
