#pragma once

#include "IPlugStandalone.h"

#include <functional>
#include <vector>

// A tiny plug-in on the framework: it records its parameter changes and keeps
// one int as its whole state.
class FrameworkTestPlug : public IPlugStandalone {
public:
    static constexpr int kParams = 157;
    static constexpr int kPresets = 128;

    FrameworkTestPlug()
        : IPlugStandalone(IPlugInstanceInfo{}, kParams, "0-1 0-2", kPresets, "Test 1.9", "", "Maker", 0x10900,
                          MakeFourCC("zv19"), MakeFourCC("KrWe"), 0, true, true, true, 0)
    {
        // Undefined parameters round to whole steps; these keep any value.
        for (int i = 0; i < kParams; ++i)
            GetParam(i)->InitDouble("P", 0.0, 0.0, 1.0, 0.001);
    }

    void OnParamChange(int idx) override
    {
        changes.push_back(idx);
        if (onChange)
            onChange(idx);
    }

    bool SerializeState(ByteChunk* chunk) override
    {
        if (!serializeOk)
            return false;
        chunk->Put(&state);
        return true;
    }

    // Restores the int and gives unserializeResult when one is set.
    int UnserializeState(ByteChunk* chunk, int pos) override
    {
        int32_t value = 0;
        const int next = chunk->Get(&value, pos);
        if (next > 0)
            state = value;
        return unserializeResult ? *unserializeResult : next;
    }

    void OnGUITimerTick() override { ++ticks; }

    std::vector<int> changes;
    std::function<void(int)> onChange;
    int32_t state = 0;
    bool serializeOk = true;
    const int* unserializeResult = nullptr;
    int ticks = 0;
};

inline ByteChunk chunkHolding(int32_t value)
{
    ByteChunk chunk;
    chunk.Put(&value);
    return chunk;
}
