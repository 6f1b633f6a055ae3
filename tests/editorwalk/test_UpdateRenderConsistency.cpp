// The screen follows every change: after any parameter change or program
// switch, one redraw tick leaves the editor's surface as a fresh render of
// the whole editor would draw it.

#include "EditorFixture.h"
#include "KeptControls.h"
#include "Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Differences up to this per channel are the rounding of drawing an area
// alone against drawing everything.
constexpr int kTolerance = 8;
// How far from a control a differing pixel still names it.
constexpr int kNearby = 12;

int channelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return most;
}

// Equal within the tolerance at every pixel; otherwise how many pixels
// differ, where, and which visible controls lie under them.
::testing::AssertionResult sameScreen(const lice::Surface& live, const lice::Surface& fresh, IGraphics& g,
                                      const walk::ControlNames& names)
{
    if (live.width() != fresh.width() || live.height() != fresh.height())
        return ::testing::AssertionFailure() << "sizes differ";
    live.flush();
    fresh.flush();
    std::vector<std::pair<int, int>> differing;
    int largest = 0;
    for (int y = 0; y < live.height(); ++y) {
        const uint32_t* a = live.row(y);
        const uint32_t* b = fresh.row(y);
        for (int x = 0; x < live.width(); ++x)
            if (a[x] != b[x]) {
                const int d = channelDifference(a[x], b[x]);
                if (d > kTolerance) {
                    differing.emplace_back(x, y);
                    largest = std::max(largest, d);
                }
            }
    }
    if (differing.empty())
        return ::testing::AssertionSuccess();

    IRECT box{differing.front().first, differing.front().second, differing.front().first + 1,
              differing.front().second + 1};
    // Per control index, how many differing pixels it covers, and the small
    // controls close by: a text may paint beyond its control's bounds.
    std::map<int, int> under;
    std::map<int, int> nextTo;
    const long largeArea = static_cast<long>(live.width()) * live.height() / 4;
    for (const auto& [x, y] : differing) {
        box = box.Union(IRECT{x, y, x + 1, y + 1});
        for (int i = 0; i < g.NControls(); ++i) {
            const IControl& c = *g.GetControl(i);
            if (c.IsHidden())
                continue;
            const IRECT r = c.GetDrawBounds();
            if (r.Contains(x, y))
                ++under[i];
            else if (static_cast<long>(r.W()) * r.H() < largeArea &&
                     IRECT{r.L - kNearby, r.T - kNearby, r.R + kNearby, r.B + kNearby}.Contains(x, y))
                ++nextTo[i];
        }
    }
    std::ostringstream out;
    out << differing.size() << " pixels differ by up to " << largest << " within (" << box.L << ", " << box.T
        << ")-(" << box.R << ", " << box.B << "); controls under them, topmost first:";
    for (auto it = under.rbegin(); it != under.rend(); ++it)
        out << "\n    " << names[it->first] << " (" << it->second << " pixels)";
    if (under.empty())
        out << " none";
    for (const auto& [index, count] : under)
        nextTo.erase(index);
    if (!nextTo.empty())
        out << "\n  controls within " << kNearby << " pixels of them:";
    for (auto it = nextTo.rbegin(); it != nextTo.rend(); ++it)
        out << "\n    " << names[it->first] << " (" << it->second << " pixels)";
    return ::testing::AssertionFailure() << out.str();
}

// A picture for a person to look at.
void keepPicture(const lice::Surface& surface, const std::string& name)
{
    std::filesystem::create_directories(ZV_RENDER_CONSISTENCY_OUTPUT_DIR);
    lice::writePng(surface, std::string(ZV_RENDER_CONSISTENCY_OUTPUT_DIR) + "/" + name + ".png", false);
}

class UpdateRenderConsistency : public editor::EditorSuite {
protected:
    // One redraw tick, then the incremental surface against a fresh render.
    // After a difference the screen is drawn whole again, so that the next
    // change is judged on its own.
    static ::testing::AssertionResult tickAndCompare(const walk::ControlNames& names, const std::string& change)
    {
        g().tick();
        lice::Surface fresh;
        g().RenderAllTo(fresh);
        ::testing::AssertionResult same = sameScreen(g().GetSurface(), fresh, g(), names);
        if (!same) {
            keepPicture(g().GetSurface(), change + "_redrawn");
            keepPicture(fresh, change + "_fresh");
            g().RenderAll();
        }
        return same;
    }
};

TEST_F(UpdateRenderConsistency, EveryParameterChange)
{
    const walk::ControlNames names(plug(), g());
    ASSERT_TRUE(tickAndCompare(names, "start")) << "before any change";
    for (int tag = 0; tag < ZorbVexor::kNumParams; ++tag) {
        plug().SetParameterFromGUI(tag, walk::walkValue(plug().GetParam(tag)->GetNormalized()));
        EXPECT_TRUE(tickAndCompare(names, "tag" + std::to_string(tag))) << "after a change of tag " << tag;
    }
    keepPicture(g().GetSurface(), "after_every_tag");
}

TEST_F(UpdateRenderConsistency, ProgramSwitches)
{
    const walk::ControlNames names(plug(), g());
    for (int program : {1, 24, 91}) {
        ASSERT_TRUE(plug().RestorePreset(program));
        EXPECT_TRUE(tickAndCompare(names, "program" + std::to_string(program))) << "after program " << program;
        keepPicture(g().GetSurface(), "program" + std::to_string(program));
    }
    plug().RestorePreset(0);
    EXPECT_TRUE(tickAndCompare(names, "program0")) << "back at program 0";
}

} // namespace
