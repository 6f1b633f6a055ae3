// The voices read one shared copy of the click tables: a voice sounds as it
// did with its own copies, and plug-in objects in one process sound as one
// alone does.
#include "ClickSamples.h"
#include "MultiSampler.h"
#include "ParameterTags.h"
#include "PlugRun.h"
#include "SameBits.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 32;
constexpr int kBlocks = static_cast<int>(0.6 * kRate) / kBlock;
constexpr int kKey = 36;

// Guards the process-wide storage setting.
struct CopiedTables {
    CopiedTables() { setClickTableStorage(ClickTableStorage::kCopied); }
    ~CopiedTables() { setClickTableStorage(ClickTableStorage::kShared); }
};

// A kick with its bass layer's click up, so the click tables sound.
std::unique_ptr<ZorbVexor> clickingPlug()
{
    auto plug = ZorbVexorTestAccess::make();
    plug->RestorePreset(0);
    ZorbVexorTestAccess::start(*plug, kRate, kBlock);
    plug->SetParameterFromGUI(Synth::kBassLayerAmount, 1.0);
    plug->SetParameterFromGUI(Synth::kBassLayerClick, 0.6);
    return plug;
}

struct Render {
    std::vector<double> left, right;
};

// Renders the plug-ins block by block, interleaved, two kicks each.
std::vector<Render> renderTogether(const std::vector<ZorbVexor*>& plugs)
{
    std::vector<Render> out(plugs.size());
    std::vector<PlugRun> runs;
    runs.reserve(plugs.size());
    for (ZorbVexor* p : plugs)
        runs.emplace_back(*p, kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        for (std::size_t k = 0; k < plugs.size(); ++k) {
            if (b == 0 || b == kBlocks / 2)
                runs[k].noteOn(kKey, 120 - b % 7);
            runs[k].block();
            out[k].left.insert(out[k].left.end(), runs[k].left.begin(), runs[k].left.end());
            out[k].right.insert(out[k].right.end(), runs[k].right.begin(), runs[k].right.end());
        }
    }
    return out;
}

bool same(const Render& a, const Render& b)
{
    return sameBits(a.left, b.left) && sameBits(a.right, b.right);
}

} // namespace

TEST(SharedVoiceTables, ASharedSamplerReadsAsItsOwnCopy)
{
    MultiSampler shared, copied;
    addClickSampleSet(shared, 1);
    {
        CopiedTables copies;
        addClickSampleSet(copied, 1);
    }
    ASSERT_EQ(shared.getSamplerCount(), copied.getSamplerCount());
    for (int i = 1; i < shared.getSamplerCount(); ++i) {
        SCOPED_TRACE(i);
        const Sampler& s = shared.getSampler(i);
        const Sampler& c = copied.getSampler(i);
        EXPECT_TRUE(s.isShared());
        EXPECT_FALSE(c.isShared());
        EXPECT_EQ(s.getData(), getClickSample(1, i - 1).data()) << "reads the one table";
        EXPECT_NE(c.getData(), s.getData());
        ASSERT_EQ(s.getCount(), c.getCount());
        // Every rate's read positions, past the end and before the start.
        for (double rate : {44100.0, 48000.0, 96000.0})
            for (int k = -2; k < s.getCount() + 8; ++k)
                ASSERT_TRUE(sameBits(s.getSample(k / rate), c.getSample(k / rate))) << rate << " " << k;
    }
}

TEST(SharedVoiceTables, AVoiceSoundsAsWithItsOwnCopies)
{
    std::unique_ptr<ZorbVexor> copiedPlug;
    {
        CopiedTables copies;
        copiedPlug = clickingPlug();
    }
    auto sharedPlug = clickingPlug();
    const std::vector<Render> r = renderTogether({copiedPlug.get(), sharedPlug.get()});
    double peak = 0.0;
    for (double v : r[0].left)
        peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.01);
    EXPECT_TRUE(same(r[0], r[1]));
}

TEST(SharedVoiceTables, PlugInsInOneProcessSoundAsOneAlone)
{
    Render alone;
    {
        auto plug = clickingPlug();
        alone = renderTogether({plug.get()})[0];
    }
    auto a = clickingPlug();
    auto b = clickingPlug();
    const std::vector<Render> together = renderTogether({a.get(), b.get()});
    EXPECT_TRUE(same(together[0], alone));
    EXPECT_TRUE(same(together[1], alone));
}
