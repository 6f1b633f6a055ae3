#include "OwnServerShellFixture.h"
#include "IGraphics.h"
#include "IKxDistortionCurveEditor.h"
#include "StdoutCapture.h"
#include "ZorbVexor.h"
#include "ZorbVexorTestAccess.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> stateOf(ZorbVexor& plug)
{
    ByteChunk chunk;
    EXPECT_TRUE(plug.SerializeState(&chunk));
    return {chunk.GetBytes(), chunk.GetBytes() + chunk.Size()};
}

// The distortion curve as the editor draws it.
std::vector<double> curveOf(ZorbVexor& plug)
{
    plug.updateDistoCurveValues(false);
    const double* points = ZorbVexorTestAccess::distoCurveGuiData(plug);
    return {points, points + ZorbVexor::kDistoCurvePoints};
}

double largestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

IPlugStandalone* makeZorbVexor() { return MakePlug(nullptr, nullptr, false); }

// The synthesizer in the shell, playing on a server of the test's own until
// the server is stopped under it.
class StreamLoss : public OwnServerShellTest {};

// While no stream runs the plug-in is not playing, so what it would leave to
// the next block (a curve action, a drawn stroke, the peak reset) is done at
// once: there is no next block.
TEST_F(StreamLoss, EditsApplyAtOnceOnceTheServerIsGone)
{
    ASSERT_NO_FATAL_FAILURE(launchOnOwnServer("[audio]\nindev=system\noutdev=system\n", [] { Init(makeZorbVexor); }));
    auto* plug = dynamic_cast<ZorbVexor*>(gPluginInstance);
    ASSERT_NE(plug, nullptr);
    ASSERT_TRUE(plug->isPlaying());
    // A note plays past the stream's silent start, so the peaks hold a level.
    IMidiMsg on(0, 0x90, 36, 127);
    plug->ProcessMidiMsg(&on);
    ASSERT_TRUE(JackTest::waitFor([&] { return plug->GetMaxSampleValue() > 0.0; }, JackTest::kGuardTime));

    server->stop();
    StdoutCapture report;
    ASSERT_TRUE(JackTest::waitFor(
        [] {
            AudioWatchdogTick();
            return AudioSystemLost();
        },
        JackTest::kGuardTime));
    EXPECT_NE(report.text().find("audio stream stopped: the audio server shut the stream down\n"), std::string::npos);
    EXPECT_FALSE(plug->isPlaying());

    const auto before = stateOf(*plug);
    const auto curveBefore = curveOf(*plug);
    plug->distoCurveAction(Kraxwerke::Types::kDistoCurveAddNoise);
    EXPECT_NE(stateOf(*plug), before);
    const auto edited = curveOf(*plug);
    ASSERT_NE(edited, curveBefore);

    // A stroke drawn on the curve editor is taken at the editor's next tick,
    // which reads the curve the block would otherwise take.
    IGraphics* graphics = ZorbVexorTestAccess::graphics(*plug);
    auto* editor = ZorbVexorTestAccess::distoCurveEditor(*plug);
    ASSERT_NE(graphics, nullptr);
    ASSERT_NE(editor, nullptr);
    const IRECT area = editor->getCurveArea();
    const auto beforeStroke = stateOf(*plug);
    graphics->OnMouseDown(area.L + 60, area.T, IMouseMod(true));
    graphics->OnMouseUp(area.L + 60, area.T, IMouseMod(true));
    graphics->tick();
    EXPECT_FALSE(editor->isChanged());
    EXPECT_NE(stateOf(*plug), beforeStroke);

    const auto drawn = curveOf(*plug);
    plug->ResetMaxLevels();
    EXPECT_EQ(plug->GetMaxSampleValue(), 0.0);

    // A program saved now holds the edit.
    const std::string program = home.file("edited.kx");
    ASSERT_TRUE(plug->SaveProgAsKX(program));
    std::unique_ptr<ZorbVexor> other(MakePlug(nullptr, nullptr, true));
    other->LoadProgFromKX(program);
    // The program file holds the curve's points as text, rounded.
    const auto reloaded = curveOf(*other);
    EXPECT_LT(largestDifference(reloaded, drawn), 1e-4);
    EXPECT_GT(largestDifference(reloaded, curveBefore), 1e-2);
}

} // namespace
