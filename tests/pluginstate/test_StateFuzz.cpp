// The fuzz drivers, bounded: a fixed seed and 20,000 inputs each.

#include "FuzzDriver.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

constexpr long kRuns = 20000;

void expectClean(const StateFuzz::Result& result, TempDir& dir, const char* name)
{
    // A driver that stops early could otherwise pass with only a part of its inputs tried.
    EXPECT_EQ(result.inputs, kRuns);
    EXPECT_GT(result.accepted, 0) << "the generator must reach the accepting paths";
    EXPECT_GT(result.refused, 0) << "and the refusing ones";
    if (!result.ok()) {
        const std::vector<unsigned char> bytes(result.failingInput.begin(), result.failingInput.end());
        const std::string path = dir.file(std::string(name) + "_failure.bin");
        writeFile(path, bytes);
        // `dir` belongs to the calling test and ends with it; the folder has to be kept, or the
        // input named in the failure message would be gone.
        dir.keep();
        ADD_FAILURE() << result.failure << "; input written to " << path;
    }
}

} // namespace

TEST(ConfigLineFuzz, RandomAndMutatedLines)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // The same seed is used on each run, so that a failure can be repeated.
    expectClean(StateFuzz::fuzzConfigLines(20240131, kRuns, dir.path()), dir, "config_line");
}

TEST(PresetFileFuzz, SeededAndMutatedFiles)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    expectClean(StateFuzz::fuzzPresetFiles(20240131, kRuns, dir.path()), dir, "preset_file");
}

TEST(StateChunkFuzz, MutatedChunksAtAnyPosition)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    expectClean(StateFuzz::fuzzStateChunks(20240131, kRuns, dir.path()), dir, "state_chunk");
}
