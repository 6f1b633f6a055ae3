#include "CleanOutput.h"
#include "PlugFixture.h"
#include "RenderDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kRandomSets = 50;
constexpr int kBlock = 17;
constexpr double kSeconds = 0.1;

// A chord struck at once, a low and a high key joining later, all released
// before the end, so starts, overlaps and releases happen under each set.
std::vector<Smf::TimedMessage> notesFor(double rate)
{
    const auto at = [rate](double seconds) { return static_cast<int64_t>(seconds * rate); };
    std::vector<Smf::TimedMessage> m;
    for (uint8_t key : {36, 48, 55, 60})
        m.push_back({0, 0x90, key, 110});
    m.push_back({at(0.02), 0x90, 24, 127});
    m.push_back({at(0.03), 0x90, 96, 64});
    m.push_back({at(0.03), 0xE0, 0x00, 0x70});
    for (uint8_t key : {36, 48, 55, 60, 24, 96})
        m.push_back({at(0.06), 0x80, key, 0});
    return m;
}

// Sets 0..49 are seeded random values; 50 is every parameter at 0, 51 at 1.
std::vector<double> valuesOfSet(int set)
{
    if (set >= kRandomSets)
        return std::vector<double>(Tags::kNumUsedParams, set == kRandomSets ? 0.0 : 1.0);
    return randomValues(1000u + static_cast<unsigned>(set), Tags::kNumUsedParams);
}

void sweepPlaysClean(double rate)
{
    auto plug = Access::make();
    const std::vector<Smf::TimedMessage> notes = notesFor(rate);
    // The releases end the list; the tail fills the rest of the 0.1 s.
    const Render::Settings settings{.sampleRate = rate,
                                    .blockSize = kBlock,
                                    .tailSeconds = kSeconds - static_cast<double>(notes.back().frame) / rate};
    Render::startUp(*plug, settings);

    for (int set = 0; set < kRandomSets + 2; ++set) {
        const std::vector<double> values = valuesOfSet(set);
        for (int tag = 0; tag < Tags::kNumUsedParams; ++tag)
            plug->SetParameterFromGUI(tag, values[static_cast<std::size_t>(tag)]);

        int blockIndex = 0;
        bool clean = true;
        Render::render(*plug, notes, settings, [&](const double* left, const double* right, int n) {
            if (clean) {
                const ::testing::AssertionResult result = isCleanOutput(left, right, n);
                EXPECT_TRUE(result) << "rate " << rate << ", set " << set << ", block " << blockIndex;
                clean = result;
            }
            ++blockIndex;
        });
        ASSERT_TRUE(clean);
    }
}

} // namespace

TEST(ParamSweepReliability, EverySetPlaysCleanAt44100)
{
    sweepPlaysClean(44100.0);
}

TEST(ParamSweepReliability, EverySetPlaysCleanAt192000)
{
    sweepPlaysClean(192000.0);
}
