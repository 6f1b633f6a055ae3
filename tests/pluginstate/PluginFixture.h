#pragma once

#include "TempDir.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

using Access = ZorbVexorTestAccess;
using Bytes = std::vector<uint8_t>;

// Offsets of the state chunk, written out from its layout table.
namespace ChunkAt {
constexpr int kConfigSize = 0;
constexpr int kVersion = 4;
constexpr int kVisibleTab = 36;
constexpr int kScopeDrawMode = 44;
constexpr int kScopeDrawInput = 52;
constexpr int kScopeDrawOutput = 60;
constexpr int kScopeZoom = 68;
constexpr int kName = 76;
constexpr int kProgramFile = 1100;
constexpr int kCurveFile = 2124;
constexpr int kReserved1 = 3148;
constexpr int kReserved2 = 4172;
constexpr int kCount = 5196;
constexpr int kCurve = 5200;
constexpr int kParams = 9296;
constexpr int kSize = 10552;
constexpr int param(int tag) { return kParams + 8 * tag; }
constexpr int point(int i) { return kCurve + 8 * i; }
} // namespace ChunkAt

// Little-endian fields of a byte block.
inline void putDouble(Bytes& bytes, int offset, double v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof(v));
}
inline double getDouble(const Bytes& bytes, int offset)
{
    double v;
    std::memcpy(&v, bytes.data() + offset, sizeof(v));
    return v;
}
inline void putInt(Bytes& bytes, int offset, int32_t v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof(v));
}

inline Bytes stateOf(ZorbVexor& plug)
{
    ByteChunk chunk;
    EXPECT_TRUE(plug.SerializeState(&chunk));
    return Bytes(chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
}

// The first byte where two states differ, for failure messages.
inline std::size_t firstDifference(const Bytes& a, const Bytes& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return n;
}

inline ByteChunk chunkOf(const Bytes& bytes)
{
    ByteChunk chunk;
    chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
    return chunk;
}

// Applies a state chunk; the position after it, or -1.
inline int restore(ZorbVexor& plug, const Bytes& bytes, int start = 0)
{
    ByteChunk chunk = chunkOf(bytes);
    return plug.UnserializeState(&chunk, start);
}

// One plug-in object per suite: construction builds every waveform table.
// Each test starts from factory slot 0, as the application does.
class PluginFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { sPlug = Access::make().release(); }
    static void TearDownTestSuite()
    {
        delete sPlug;
        sPlug = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(plug().RestorePreset(0)); }

    static ZorbVexor& plug() { return *sPlug; }

private:
    inline static ZorbVexor* sPlug = nullptr;
};

// The same, with a folder of the test's own for the files it writes.
class PluginFolderFixture : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_TRUE(dir.ok());
    }
    TempDir dir;
};
