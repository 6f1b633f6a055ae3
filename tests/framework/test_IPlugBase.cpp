/*
 * Exercises the plug-in base class without a host: parameter changes and audio blocks that run
 * under one mutex, preset slots that fill in order and are restored through the plug-in's own
 * state hooks, and the version header in chunks. The test plug-in supplies the evidence: its
 * handler records changes, one int stands for all saved state, and two switches force serialising
 * or restoring to fail. Tests that need a plug-in build a fresh one, so no slot or value carries
 * over.
 */
#include "FrameworkTestPlug.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

struct RecordingPlug : FrameworkTestPlug {
    std::vector<std::string> events;
};

} // namespace

TEST(IPlugBase, ConstructionDefaults)
{
    FrameworkTestPlug plug;
    EXPECT_EQ(plug.NParams(), 157);
    EXPECT_NE(plug.GetParam(0), nullptr);
    EXPECT_NE(plug.GetParam(156), nullptr);
    EXPECT_EQ(plug.GetParam(157), nullptr);
    EXPECT_EQ(plug.GetParam(-1), nullptr);
    EXPECT_EQ(plug.NPresets(), 128);
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
    EXPECT_EQ(plug.GetBlockSize(), 0);
    // MakeFourCC puts the first character in the highest byte: 7A 76 31 39 are z, v, 1 and 9.
    EXPECT_EQ(plug.GetUniqueID(), 0x7A763139u);
    EXPECT_EQ(plug.GetTempo(), 120.0);
    EXPECT_EQ(plug.GetGUI(), nullptr);
    // The decimal form gives each version part two digits: 0x10900 is 1, 9 and 0, so 1 * 10000 + 9
    // * 100 + 0 = 10900.
    EXPECT_EQ(plug.GetEffectVersion(true), 10900);
    EXPECT_EQ(plug.GetEffectVersion(false), 0x10900);
    // A name outside the slots is an empty string rather than null, so callers can use it as text
    // at once.
    EXPECT_STREQ(plug.GetPresetName(200), "");
    EXPECT_STREQ(plug.GetPresetName(-1), "");
}

TEST(IPlugBase, ParameterChangeRunsUnderTheMutex)
{
    FrameworkTestPlug plug;
    // Starts true so that the test also fails if the handler never runs.
    bool otherThreadGotLock = true;
    plug.onChange = [&](int) {
        // The attempt needs a second thread, because the calling thread already holds the lock and
        // a recursive mutex would let it in again. Joining inside the handler makes sure the
        // attempt happens while the change is still being handled.
        std::thread other([&] {
            otherThreadGotLock = plug.GetMutex().try_lock();
            if (otherThreadGotLock)
                plug.GetMutex().unlock();
        });
        other.join();
    };
    plug.SetParameterFromGUI(3, 0.25);
    EXPECT_FALSE(otherThreadGotLock);
    EXPECT_DOUBLE_EQ(plug.GetParam(3)->Value(), 0.25);
    EXPECT_EQ(plug.changes, std::vector<int>{3});
}

TEST(IPlugBase, HandlersMayChangeFurtherParameters)
{
    FrameworkTestPlug plug;
    std::vector<std::string> order;
    plug.onChange = [&](int idx) {
        if (idx == 10) {
            order.push_back("outer start");
            // The nested change comes from the thread that already holds the mutex, so that thread
            // must be able to take it again or this would deadlock. It is handled at once, not
            // queued until the outer handler ends.
            plug.SetParameterFromGUI(20, 1.0);
            order.push_back("outer end");
        } else {
            order.push_back("inner");
        }
    };
    plug.SetParameterFromGUI(10, 0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner", "outer end"}));
    EXPECT_DOUBLE_EQ(plug.GetParam(20)->Value(), 1.0);
}

TEST(IPlugBase, OutOfRangeParameterChangesAreIgnored)
{
    FrameworkTestPlug plug;
    plug.SetParameterFromGUI(157, 0.5);
    plug.SetParameterFromGUI(-1, 0.5);
    EXPECT_TRUE(plug.changes.empty());
}

TEST(IPlugBase, ParamResetVisitsEveryParameterInOrder)
{
    FrameworkTestPlug plug;
    plug.OnParamReset();
    ASSERT_EQ(plug.changes.size(), 157u);
    for (int i = 0; i < 157; ++i)
        EXPECT_EQ(plug.changes[static_cast<std::size_t>(i)], i);
}

TEST(IPlugBase, PresetSlotsFillInOrderUntilFull)
{
    FrameworkTestPlug plug;
    for (int i = 0; i < 128; ++i) {
        // Slot i stores the int i, so the state after a restore tells which slot was read.
        ByteChunk chunk = chunkHolding(i);
        ASSERT_TRUE(plug.MakePresetFromChunk(('P' + std::to_string(i)).c_str(), &chunk));
    }
    ByteChunk extra = chunkHolding(999);
    EXPECT_FALSE(plug.MakePresetFromChunk("extra", &extra));
    EXPECT_STREQ(plug.GetPresetName(0), "P0");
    EXPECT_STREQ(plug.GetPresetName(127), "P127");

    ASSERT_TRUE(plug.RestorePreset(77));
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 77);
    EXPECT_EQ(plug.state, 77);
}

TEST(IPlugBase, PresetNamesAreCutToFit)
{
    FrameworkTestPlug plug;
    const std::string longName(400, 'x');
    ByteChunk chunk = chunkHolding(1);
    ASSERT_TRUE(plug.MakePresetFromChunk(longName.c_str(), &chunk));
    // The length also shows that the cut name still ends in a terminator.
    EXPECT_EQ(std::strlen(plug.GetPresetName(0)), 255u);
}

TEST(IPlugBase, RestorePresetRefusals)
{
    FrameworkTestPlug plug;
    ByteChunk chunk = chunkHolding(5);
    ASSERT_TRUE(plug.MakePresetFromChunk("five", &chunk));
    ASSERT_TRUE(plug.MakePresetFromChunk("six", &chunk));
    // Moves the current index off 0, so a refused restore of slot 0 that still changed the index
    // would be noticed below.
    ASSERT_TRUE(plug.RestorePreset(1));

    EXPECT_FALSE(plug.RestorePreset(-1));
    EXPECT_FALSE(plug.RestorePreset(128));
    EXPECT_FALSE(plug.RestorePreset(2)) << "an empty slot";
    // Both zero and a negative result from UnserializeState count as failure; only a positive
    // position is a success.
    for (const int refused : {0, -1}) {
        plug.unserializeResult = &refused;
        EXPECT_FALSE(plug.RestorePreset(0)) << "UnserializeState gave " << refused;
    }
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
}

TEST(IPlugBase, ModifyCurrentPreset)
{
    FrameworkTestPlug plug;
    ByteChunk chunk = chunkHolding(5);
    ASSERT_TRUE(plug.MakePresetFromChunk("Old", &chunk));

    plug.state = 42;
    plug.ModifyCurrentPreset("New");
    EXPECT_STREQ(plug.GetPresetName(0), "New");
    // Cleared first, so that 42 can only come back out of the slot.
    plug.state = 0;
    ASSERT_TRUE(plug.RestorePreset(0));
    EXPECT_EQ(plug.state, 42);

    plug.state = 43;
    // Without a name the slot takes the new state, 43, but keeps the name it had.
    plug.ModifyCurrentPreset();
    EXPECT_STREQ(plug.GetPresetName(0), "New");

    // When serialising fails, neither the name nor the bytes may change, so the later restore
    // gives 43 and not 44.
    plug.serializeOk = false;
    plug.state = 44;
    plug.ModifyCurrentPreset("Failed");
    EXPECT_STREQ(plug.GetPresetName(0), "New");
    plug.state = 0;
    ASSERT_TRUE(plug.RestorePreset(0));
    EXPECT_EQ(plug.state, 43) << "a failed serialisation leaves the slot as it was";
}

TEST(IPlugBase, ModifyCurrentPresetInitialisesAnEmptySlot)
{
    FrameworkTestPlug plug;
    plug.state = 9;
    // Slot 0 of a new plug-in is empty and could not be restored. Storing into it must also mark
    // it as filled, which the restore below proves.
    plug.ModifyCurrentPreset("Fresh");
    EXPECT_STREQ(plug.GetPresetName(0), "Fresh");
    plug.state = 0;
    EXPECT_TRUE(plug.RestorePreset(0));
    EXPECT_EQ(plug.state, 9);
}

TEST(IPlugBase, FrameworkVersionInChunk)
{
    ByteChunk chunk;
    // Four bytes already in the chunk show that the header is appended: 4 + 4 for the marker + 4
    // for the version = 12.
    const int32_t lead = 7;
    chunk.Put(&lead);
    IPlugBase::InitChunkWithIPlugVer(&chunk);
    ASSERT_EQ(chunk.Size(), 12);
    const uint8_t expected[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(std::memcmp(chunk.GetBytes() + 4, expected, 8), 0);

    // No marker starts at these positions: 8 is the version itself, 12 is the end. The answer is 0
    // and the position stays put, so a caller can go on reading there as if no header existed.
    for (const int other : {0, 1, 8, 12, -1}) {
        int pos = other;
        EXPECT_EQ(IPlugBase::GetIPlugVerFromChunk(&chunk, &pos), 0);
        EXPECT_EQ(pos, other);
    }
    int pos = 4;
    EXPECT_EQ(IPlugBase::GetIPlugVerFromChunk(&chunk, &pos), 0x10000);
    EXPECT_EQ(pos, 12);

    // The marker matches but no version follows, so the position must not move past the marker
    // either.
    ByteChunk cut;
    cut.Put(&IPlugBase::kChunkVersionMarker);
    pos = 0;
    EXPECT_EQ(IPlugBase::GetIPlugVerFromChunk(&cut, &pos), 0) << "a marker without its version";
    EXPECT_EQ(pos, 0);
}

namespace {

// Looks at the mutex and the subnormal mode from inside a block, then lets the inherited block do
// its work.
struct ModeProbePlug : FrameworkTestPlug {
    void ProcessDoubleReplacing(double** inputs, double** outputs, int n) override
    {
        flushedInside = ScopedFlushDenormals::isActive();
        heldMutex = !otherThreadCanLock();
        FrameworkTestPlug::ProcessDoubleReplacing(inputs, outputs, n);
    }
    bool otherThreadCanLock()
    {
        bool got = false;
        std::thread other([&] {
            got = GetMutex().try_lock();
            if (got)
                GetMutex().unlock();
        });
        other.join();
        return got;
    }
    bool flushedInside = false;
    bool heldMutex = false;
};

} // namespace

TEST(IPlugBase, BlockEntryLocksAndFlushesSubnormalsOnlyForTheCall)
{
    ModeProbePlug plug;
    double left[4] = {1, 1, 1, 1};
    double right[4] = {1, 1, 1, 1};
    double* out[2] = {left, right};
    // The mode is compared with what it was, not with false, since the test thread may have had it
    // on already.
    const bool before = ScopedFlushDenormals::isActive();
    plug.LockMutexAndProcessDoubleReplacing(nullptr, out, 4);
    EXPECT_TRUE(plug.heldMutex);
#if defined(__x86_64__) || defined(__aarch64__)
    EXPECT_TRUE(plug.flushedInside);
#endif
    EXPECT_EQ(ScopedFlushDenormals::isActive(), before);
    // The buffers start at 1, so the zeros must have been written by the block.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(left[i] + right[i], 0.0) << "the default block writes silence";
}
