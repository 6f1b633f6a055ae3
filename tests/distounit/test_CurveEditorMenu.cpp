// The curve editor's context menu: the seven curve actions and the CSV
// import and export through the file prompt.

#include "CurveRig.h"
#include "DistortionFixture.h"
#include "TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Kraxwerke;
using Call = HeadlessPlatform::CallKind;

namespace {

// Records what a curve control asks of the plug-in.
class RecordingCurveEditor : public IDistoCurveEditor {
public:
    // The action goes into a vector of int, so a test can list the expected actions as plain
    // numbers.
    void distoCurveAction(Types::eDistoCurveAction action) override { actions.push_back(action); }
    std::string GetLastSelectedDistoCurveFile() override { return ""; }
    void ImportDistoCurve(const std::string& path) override { imports.push_back(path); }
    void ImportDistoCurveFromWAVE(const std::string&) override { }
    void ExportDistoCurve(const std::string& path) override { exports.push_back(path); }
    void ExportDistoCurveToWave(const std::string&) override { }
    void ExportDistoCurveToCode(const std::string&) override { }
    void updateDistoCurveValuesFromGUI() override { }
    bool isPlaying() override { return false; }

    std::vector<int> actions;
    std::vector<std::string> imports, exports;
};

// Splits at commas alone and gives an empty vector when the file can't be opened. A line break
// after the last number does no harm because stod stops there, but a comma at the very end
// followed by a line break would make stod throw.
std::vector<double> readCsv(const std::string& path)
{
    std::ifstream in(path);
    std::vector<double> values;
    std::string field;
    while (std::getline(in, field, ','))
        values.push_back(std::stod(field));
    return values;
}

class CurveEditorMenu : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    void rightClick(IKxDistortionCurveEditor& control)
    {
        // Five pixels in from the top left corner is inside the curve area, where the control
        // answers a right click with its menu.
        const IRECT area = control.getCurveArea();
        rig.click(area.L + 5, area.T + 5, IMouseMod(false, true));
    }
    // The menu item, then the prompt's answer when one is given ("" cancels).
    void choose(IKxDistortionCurveEditor& control, const char* item, const char* file = nullptr)
    {
        // The answers are queued before the click, the menu's first and the prompt's second,
        // because the click itself opens the menu and uses them up. A null file queues no prompt
        // answer, while "" does queue one.
        rig.platform().chooseMenuItem({ item });
        if (file)
            rig.platform().chooseFile(file);
        rightClick(control);
    }
    // Changes the curve by drawing, so that an action has something to undo.
    void draw()
    {
        // A click on the top edge pulls column 40 up to the highest value, and the tick then
        // carries the edit from the editor into the plug-in's curve.
        const IRECT area = rig.editor().getCurveArea();
        rig.click(area.L + 40, area.T);
        rig.tick();
    }
    // Takes the expected curve from a separate distortion object that runs the same reset action,
    // so it shares no state with the rig.
    std::vector<double> reset()
    {
        auto reference = makeDistortion();
        reference->dataAction(Types::kDistoCurveReset);
        return CurveRig::curveOf(*reference);
    }

    CurveRig rig;
    TempDir dir;
};

} // namespace

TEST_F(CurveEditorMenu, ItemsMapToTheirActions)
{
    RecordingCurveEditor recorder;
    // The control gets the recorder where the rig's own editor has the plug-in, so a chosen item
    // is noted down and no curve changes.
    auto* control = new IKxDistortionCurveEditor(
        &rig.plug(), &recorder, nullptr, nullptr, 128, 100, 100, &rig.editor().GetBitmap());
    rig.graphics().AttachControl(control);

    // The bool marks the separator, whose text is not compared.
    const std::vector<std::pair<std::string, bool>> expected = { { "Restore Curve", false },
        { "Normalize Curve", false }, { "Smooth Curve", false }, { "Smooth Zero-Crossing", false },
        { "Add Noise", false }, { "Quantize (16-steps)", false }, { "Reset (Restore Linear)", false }, { "", true },
        { "Import Curve from CSV", false }, { "Export Curve to CSV", false } };
    // Dismissing the menu leaves its content in the platform's log without choosing anything.
    rig.platform().dismissMenu();
    rightClick(*control);
    const auto menus = rig.platform().calls(Call::Menu);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].menu.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(menus[0].menu[i].separator, expected[i].second) << i;
        if (!expected[i].second) {
            EXPECT_EQ(menus[0].menu[i].text, expected[i].first) << i;
        }
    }

    // Indices 0 to 7 cover the seven actions and the separator. Items 8 and 9 are left out because
    // they open the file prompt.
    for (int i = 0; i < 8; ++i) {
        rig.platform().chooseMenuIndex({ i });
        rightClick(*control);
    }
    // Menu index and action value part ways at the end: Reset is item 6 but sends action 7. Index
    // 7 is the separator and adds nothing, so eight clicks give seven entries.
    EXPECT_EQ(recorder.actions, (std::vector<int> { 0, 1, 2, 3, 4, 5, 7 })) << "the separator does nothing";
    EXPECT_TRUE(recorder.imports.empty());
    EXPECT_TRUE(recorder.exports.empty());
    EXPECT_TRUE(rig.platform().calls(Call::File).empty());
}

TEST_F(CurveEditorMenu, ResetRestoresTheLinearCurve)
{
    draw();
    // Without this check the test would also pass if drawing had changed nothing.
    ASSERT_NE(rig.displayCurve(), reset());
    choose(rig.editor(), "Reset (Restore Linear)");
    EXPECT_EQ(rig.displayCurve(), reset());
    EXPECT_EQ(rig.audioCurve(), reset());
    // An absolute check, since reset() gets its curve from the same action. Point 100 of 512 must
    // be -1 + 200/511, about -0.609.
    EXPECT_NEAR(rig.displayCurve()[100], -1.0 + 2.0 * 100 / 511, 1e-12) << "the identity";
}

TEST_F(CurveEditorMenu, ImportThroughThePrompt)
{
    const std::string last = dir.file("last.csv");
    // This export makes last.csv the last curve file, which the prompt is later expected to offer.
    rig.plug().ExportDistoCurve(last);
    ASSERT_EQ(rig.plug().GetLastSelectedDistoCurveFile(), last);

    std::vector<double> values(512);
    std::ostringstream text;
    // Seventeen significant digits are enough for a double to survive the way through text and
    // back.
    text.precision(17);
    for (int k = 0; k < 512; ++k) {
        values[static_cast<std::size_t>(k)] = std::sin(k * 0.05) * 0.75;
        // The comma goes before each value but the first, so the text has no empty field at its
        // end.
        text << (k ? "," : "") << values[static_cast<std::size_t>(k)];
    }
    const std::string source = dir.file("fixture.csv");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(source) << text.str();

    // A focus other than 0 is set beforehand, so that the check for 0 below shows the import
    // putting it back.
    rig.editor().setFocus(1);
    choose(rig.editor(), "Import Curve from CSV", source.c_str());
    const auto prompts = rig.platform().calls(Call::File);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].action, kFileOpen);
    EXPECT_EQ(prompts[0].path, last) << "the last curve file as the name";
    EXPECT_EQ(prompts[0].folder, "");
    EXPECT_EQ(prompts[0].extensions, "csv");

    const std::vector<double> curve = rig.displayCurve();
    for (std::size_t k = 0; k < 512; ++k)
        ASSERT_NEAR(curve[k], values[k], 1e-9) << k;
    EXPECT_EQ(rig.audioCurve(), curve);
    // The editor holds its points with the sign turned round. Its 128 points span the 512 curve
    // values, so point 0 meets value 0 and point 127 meets value 511.
    EXPECT_EQ(rig.editor().getPoint(0), -curve[0]);
    EXPECT_EQ(rig.editor().getPoint(127), -curve[511]);
    // Point 64 falls between two values: 511 * 64 / 127 is about 257.51, so it is value 257 plus
    // 0.51 of the step to value 258.
    EXPECT_NEAR(rig.editor().getPoint(64), -(curve[257] + (511.0 * 64 / 127 - 257) * (curve[258] - curve[257])), 1e-12);
    EXPECT_EQ(rig.editor().getFocus(), 0);
    EXPECT_EQ(rig.plug().GetLastSelectedDistoCurveFile(), source);
    EXPECT_EQ(rig.editor().getFileName(), source);
}

TEST_F(CurveEditorMenu, ExportWritesTheCurve)
{
    // Drawing first makes the exported curve differ from the one the plug-in starts with.
    draw();
    const std::string target = dir.file("out.csv");
    choose(rig.editor(), "Export Curve to CSV", target.c_str());
    const auto prompts = rig.platform().calls(Call::File);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].action, kFileSave);
    const std::vector<double> written = readCsv(target);
    const std::vector<double> curve = rig.displayCurve();
    ASSERT_EQ(written.size(), 512u);
    // The tolerance of 5e-11 is half a unit in the tenth decimal place, which leaves room for
    // rounding in the text.
    for (std::size_t k = 0; k < 512; ++k)
        ASSERT_NEAR(written[k], curve[k], 5e-11) << k;
}

TEST_F(CurveEditorMenu, DismissedMenuAndCancelledPromptChangeNothing)
{
    const std::string last = dir.file("last.csv");
    rig.plug().ExportDistoCurve(last);
    draw();
    // Both sides are kept after the drawing, the engine's curve and the editor's points, so a
    // change to just one of them would show.
    const std::vector<double> curve = rig.displayCurve();
    const std::vector<double> points = rig.points(rig.editor());

    rig.platform().dismissMenu();
    rightClick(rig.editor());
    choose(rig.editor(), "Import Curve from CSV", "");
    choose(rig.editor(), "Export Curve to CSV", "");
    // Two prompts show that both items were reached and then cancelled, and that the dismissed
    // menu opened none.
    EXPECT_EQ(rig.platform().calls(Call::File).size(), 2u);
    EXPECT_EQ(rig.editor().getFileName(), "");
    EXPECT_EQ(rig.displayCurve(), curve);
    EXPECT_EQ(rig.points(rig.editor()), points);
    EXPECT_EQ(rig.plug().GetLastSelectedDistoCurveFile(), last);
    // No answer is left over, so the unchanged state does not come from a menu or prompt that
    // failed to open.
    EXPECT_EQ(rig.platform().pendingAnswers(), 0);
}

TEST_F(CurveEditorMenu, WrongExtensionTouchesNoFile)
{
    const std::string last = dir.file("kept.csv");
    rig.plug().ExportDistoCurve(last);
    const std::vector<double> curve = rig.displayCurve();
    const std::string wrong = dir.file("curve.txt");
    choose(rig.editor(), "Export Curve to CSV", wrong.c_str());
    // This has to be checked before the next line creates the file for the import.
    EXPECT_FALSE(std::filesystem::exists(wrong));
    std::ofstream(wrong) << "0.5";
    choose(rig.editor(), "Import Curve from CSV", wrong.c_str());
    EXPECT_EQ(rig.plug().GetLastSelectedDistoCurveFile(), last);
    EXPECT_EQ(rig.displayCurve(), curve);
    std::ifstream in(wrong);
    // The file still holds what the test put there, so neither menu item wrote to it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0.5") << "not written";
}

TEST_F(CurveEditorMenu, PreviewMenuActsOnTheDistortionCurve)
{
    draw();
    // The preview shows a wave and not the curve, yet its menu must reset the same distortion
    // curve in both the display and the audio copy.
    choose(rig.preview(), "Reset (Restore Linear)");
    EXPECT_EQ(rig.displayCurve(), reset());
    EXPECT_EQ(rig.audioCurve(), reset());
}
