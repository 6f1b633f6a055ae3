// The plug-in's side of the distortion curve: actions, the drawn curve,
// curve files and the displays.

#include "AllocCounter.h"
#include "DistortionFixture.h"
#include "PluginFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

using namespace Kraxwerke;

namespace {

// Runs the plug-in's curve operations and compares the 512-entry tables of the display and audio
// chains with curves worked out separately. SetUp readies the plug-in for blocks of 32 samples and
// hands it two controls that the fixture owns. Actions and drawn curves are tried on two routes:
// with the plug-in active they wait until block() runs, with it inactive they apply within the
// call. expectShown then ties both chains and the editor to one curve.
constexpr int kBlock = 32;

// Copies the table, so a snapshot taken before an action keeps its values when the distortion
// changes later.
std::vector<double> curveOf(const Distortion& d)
{
    const double* data = d.getLutData();
    return std::vector<double>(data, data + 512);
}

class PlugCurveHandling : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_TRUE(dir.ok());
        plug().SetBlockSize(kBlock);
        plug().SetSampleRate(44100);
        plug().Reset();
        // The plug-in gets pointers to members of this fixture, so TearDown has to withdraw them
        // before those members are destroyed.
        Access::setDistoCurveControls(plug(), &editor, &preview);
    }
    void TearDown() override
    {
        plug().OnActivate(false);
        Access::setDistoCurveControls(plug(), nullptr, nullptr);
    }

    Distortion& display() { return Access::distoFxUnit(plug()).getDisplayChain().getDistortion(); }
    Distortion& audio() { return Access::distoFxUnit(plug()).getAudioChain().getDistortion(); }

    // Processes one block without input buffers. The output vectors are allocated with the
    // fixture, which keeps the helper's own storage out of the allocation counts taken around it.
    void block()
    {
        double* out[2] = {left.data(), right.data()};
        plug().LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
    }

    // Both chains hold the curve, and the editor shows it negated.
    void expectShown(const std::vector<double>& curve)
    {
        EXPECT_EQ(curveOf(display()), curve);
        EXPECT_EQ(curveOf(audio()), curve);
        // Entry i and curve point 511 i / 127 are the same place.
        for (int i = 0; i < editor.getEntryCount(); ++i) {
            // Point 64 lies at 511 * 64 / 127 = 257.51, so it is entry 257 plus 0.51 of the step
            // to entry 258. Point 127 lands exactly on 511 and takes that entry directly, since
            // interpolating would read entry 512, past the end.
            const double p = 511.0 * i / 127;
            const int k = static_cast<int>(p);
            const double v = k == 511 ? curve[511] : curve[k] + (p - k) * (curve[k + 1] - curve[k]);
            ASSERT_DOUBLE_EQ(editor.getPoint(i), -v) << i;
        }
        // Proves a reset only where the test has set the focus to 1 beforehand.
        EXPECT_EQ(editor.getFocus(), 0);
        EXPECT_EQ(preview.getFocus(), 0);
    }

    TempDir dir;
    IKxDistortionCurveEditor editor{nullptr, 128};
    IKxDistortionCurveEditor preview{nullptr, 120};
    std::vector<double> left = std::vector<double>(kBlock);
    std::vector<double> right = std::vector<double>(kBlock);
};

} // namespace

TEST_F(PlugCurveHandling, ActionsWaitForTheBlockWhilePlaying)
{
    const std::vector<double> before = curveOf(display());
    auto reference = makeDistortion();
    reference->setLutData(before.data(), 512);
    reference->dataAction(Types::kDistoCurveSmooth);
    // Smoothing must alter this curve, or the later checks could not tell a waiting action from
    // one already applied.
    ASSERT_NE(curveOf(*reference), before);

    plug().OnActivate(true);
    editor.setFocus(1);
    // Two requests before one block: the reference was only smoothed, so the later request has to
    // replace the earlier one rather than follow it.
    plug().distoCurveAction(Types::kDistoCurveAddNoise);
    plug().distoCurveAction(Types::kDistoCurveSmooth);
    EXPECT_EQ(curveOf(display()), before) << "nothing before the block";
    {
        AllocCounter::Scope scope;
        block();
        EXPECT_EQ(scope.stop(), 0u) << "a block that applies an action";
    }
    expectShown(curveOf(*reference));
    EXPECT_TRUE(editor.IsDirty());

    plug().OnActivate(false);
    // Quantizing starts from the smoothed curve on both sides. No block runs here, so the inactive
    // plug-in must apply the action itself.
    reference->dataAction(Types::kDistoCurveQuantize);
    plug().distoCurveAction(Types::kDistoCurveQuantize);
    expectShown(curveOf(*reference));
}

TEST_F(PlugCurveHandling, DrawnCurveIsTaken)
{
    // A sawtooth with a jump every 16 points: point 20 gets 4 / 8 - 1 = -0.5, and the highest
    // value is 0.875.
    for (int i = 0; i < 128; ++i)
        editor.setCurveValue(i, (i % 16) / 8.0 - 1.0);
    // Reads the editor anew on each call, so the same lambda also serves after point 5 is moved.
    // Table entry 511 samples the editor at 127 / 128, and the sign flips because the editor shows
    // the curve negated.
    auto expected = [&] {
        std::vector<double> curve(512);
        for (int i = 0; i < 512; ++i)
            curve[static_cast<std::size_t>(i)] = -editor.getCurveValue(i * 127.0 / (511.0 * 128.0));
        return curve;
    };

    plug().OnActivate(true);
    // The flag tells the next block to fetch the drawing; taking it clears the flag, which is
    // checked below.
    editor.markChanged();
    {
        AllocCounter::Scope scope;
        block();
        EXPECT_EQ(scope.stop(), 0u) << "a block that takes a drawn curve";
    }
    EXPECT_EQ(curveOf(display()), expected());
    EXPECT_EQ(curveOf(audio()), expected());
    EXPECT_FALSE(editor.isChanged());
    // The displays show it.
    std::vector<double> shown(128);
    display().updateGUIData(shown.data(), 128, nullptr, 0);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(Access::distoCurveGuiData(plug())[i], shown[static_cast<std::size_t>(i)]) << i;

    plug().OnActivate(false);
    editor.setCurveValue(5, 0.75);
    // Inactive, the drawing is fetched by this direct call, with no block and no change flag set
    // by the test.
    plug().updateDistoCurveValuesFromGUI();
    EXPECT_EQ(curveOf(display()), expected());
    EXPECT_EQ(curveOf(audio()), expected());

    const std::vector<double> before = curveOf(display());
    Access::setDistoCurveControls(plug(), nullptr, nullptr);
    editor.setCurveValue(6, 0.5);
    plug().updateDistoCurveValuesFromGUI();
    EXPECT_EQ(curveOf(display()), before) << "no editor, no change";
}

TEST_F(PlugCurveHandling, CsvImport)
{
    auto source = makeDistortion();
    source->setType(typeValue(9));
    const std::string text = source->getLutDataString();
    const std::string good = dir.file("good.csv");
    writeFile(good, std::vector<unsigned char>(text.begin(), text.end()));
    editor.setFocus(1);
    preview.setFocus(1);
    plug().ImportDistoCurve(good);
    // The expected curve is parsed from the same text, so rounding in the text cannot upset the
    // exact comparison.
    auto fromText = makeDistortion();
    ASSERT_TRUE(fromText->setLutDataString(text));
    expectShown(curveOf(*fromText));
    EXPECT_EQ(plug().GetLastSelectedDistoCurveFile(), good);

    // Cutting at the last comma drops the final value; the import must then leave the earlier
    // curve in place.
    const std::string shortText = text.substr(0, text.rfind(','));
    const std::string bad = dir.file("short.csv");
    writeFile(bad, std::vector<unsigned char>(shortText.begin(), shortText.end()));
    plug().ImportDistoCurve(bad);
    expectShown(curveOf(*fromText));
    EXPECT_EQ(plug().GetLastSelectedDistoCurveFile(), bad) << "remembered though it failed";
}

TEST_F(PlugCurveHandling, ExtensionChecksGuardEveryFileOperation)
{
    const std::string remembered = dir.file("kept.csv");
    plug().ExportDistoCurve(remembered);
    ASSERT_EQ(plug().GetLastSelectedDistoCurveFile(), remembered);
    // Counted after the first export, so kept.csv is included and a further file would show.
    const std::size_t files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    const std::vector<double> before = curveOf(display());
    // The extension check is case-sensitive: ".Csv" is refused.
    plug().ExportDistoCurve(dir.file("curve.Csv"));
    plug().ExportDistoCurveToWave(dir.file("curve.txt"));
    plug().ExportDistoCurveToCode(dir.file("curve.txt"));
    plug().ImportDistoCurve(dir.file("curve.txt"));
    plug().ImportDistoCurveFromWAVE(remembered);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), static_cast<long>(files));
    EXPECT_EQ(plug().GetLastSelectedDistoCurveFile(), remembered);
    EXPECT_EQ(curveOf(display()), before);

    // Source code into a file named .csv passes, through ".c".
    const std::string code = dir.file("curve.csv");
    plug().ExportDistoCurveToCode(code);
    EXPECT_NE(readText(code).find("double curve_data[]"), std::string::npos);

    // An export into a folder leaves only the remembered path.
    const std::string folder = dir.file("folder.csv");
    std::filesystem::create_directory(folder);
    plug().ExportDistoCurve(folder);
    EXPECT_EQ(plug().GetLastSelectedDistoCurveFile(), folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // A WAVE export and import through the plug-in.
    const std::string wave = dir.file("curve.wav");
    plug().ExportDistoCurveToWave(wave);
    EXPECT_TRUE(std::filesystem::exists(wave));
    plug().ImportDistoCurveFromWAVE(wave);
    // Asks only that both chains received the same imported curve.
    EXPECT_EQ(curveOf(display()), curveOf(audio()));
    EXPECT_EQ(plug().GetLastSelectedDistoCurveFile(), wave);
}

TEST_F(PlugCurveHandling, TypeAndUserCurve)
{
    EXPECT_EQ(plug().getDistortionType(), display().getType());
    // The user curve is stored per chain, so both are filled before it is applied.
    for (int i = 0; i < 512; ++i) {
        display().setUserLutValue(i, 0.25);
        audio().setUserLutValue(i, 0.25);
    }
    plug().applyUserDistoCurve();
    expectShown(std::vector<double>(512, 0.25));
}
