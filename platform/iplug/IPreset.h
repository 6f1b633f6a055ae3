#pragma once

#include "ByteChunk.h"

#include <cstdio>

// One preset slot: a named state chunk.
struct IPreset {
    static constexpr int kNameSize = 256;

    bool mInitialized = false;
    char mName[kNameSize] = {};
    ByteChunk mChunk;

    // Cut to fit, always terminated.
    void SetName(const char* name) { std::snprintf(mName, sizeof(mName), "%s", name ? name : ""); }
};
