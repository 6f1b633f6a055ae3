/*
 * Checks the snapshot tool at three levels: the render function called in process, the argument
 * parser, and the built executable with its exit codes. Rendering takes the editor of a plug-in
 * and writes a PNG, with optional outlines around the visible controls and an optional text
 * description. The tests load these files back from a temporary folder and compare them with the
 * live editor. Failures are told apart by return code.
 */
#include "GraphicsTestUtil.h"
#include "Png.h"
#include "Snapshot.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

constexpr lice::Color kMagenta{255, 0, 255, 255};

// A file that can't be opened gives an empty string, so a missing description shows up as a failed
// comparison.
std::string readFileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool through the shell with its output discarded and returns its exit code, or -1 if it
// ended in another way, such as by a signal. The shell splits args, so quoting is up to the
// caller.
int runTool(const std::string& args)
{
    const int status = std::system((std::string(ZV_SNAPSHOT) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SnapshotTool, RendersTheDemoEditorWithOutlinesAndADescription)
{
    gfx::DemoFixture f;
    TempDir dir;
    SnapshotOptions options;
    options.outPath = dir.file("demo.png");
    options.outline = true;
    options.describePath = dir.file("demo.txt");
    std::vector<int> tabs;
    options.tab = 2;
    // The tab is switched through the callback, which must be called once with options.tab.
    ASSERT_EQ(renderSnapshot(f.plug, options, [&tabs](int tab) { tabs.push_back(tab); }), kSnapshotOK);
    EXPECT_EQ(tabs, std::vector<int>{2});

    const std::optional<lice::Surface> picture = lice::loadPng(options.outPath);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1260);
    EXPECT_EQ(picture->height(), 835);
    int outlined = 0;
    for (int i = 0; i < f.g.NControls(); ++i) {
        const IControl* c = f.g.GetControl(i);
        const IRECT r = c->GetRECT();
        if (c->IsHidden() || r.Empty())
            continue;
        ++outlined;
        // R and B are exclusive, so a control's last pixels lie at R - 1 and B - 1. The corners
        // are read from the finished picture, so an outline that a later control painted over
        // would fail here.
        for (const auto& [x, y] : {std::pair{r.L, r.T}, {r.R - 1, r.T}, {r.L, r.B - 1}, {r.R - 1, r.B - 1}})
            EXPECT_EQ(picture->pixel(x, y), kMagenta) << "control " << i << " at (" << x << ", " << y << ")";
    }
    // This count also keeps the loop from passing without having checked a control.
    EXPECT_EQ(outlined, f.g.NControls() - 1) << "all but the hidden control";
    // The hidden control's corner shows what lies beneath.
    const IRECT hidden = f.editor.hidden->GetRECT();
    EXPECT_NE(picture->pixel(hidden.L, hidden.T), kMagenta);

    const std::string description = readFileText(options.describePath);
    EXPECT_EQ(description, f.g.Describe());
    EXPECT_NE(description.find("0 IBitmapControl (0,0,1260,835) param -1 hidden 0"), std::string::npos);
    EXPECT_NE(description.find("IKnobMultiControl (100,100,140,140) param 0 hidden 0 grayed 0 value 0.25 tooltip "
                               "\"Drive: drag up or down\""),
              std::string::npos)
        << description;
    EXPECT_NE(description.find("demo::DemoMenu"), std::string::npos);
    EXPECT_NE(description.find("hidden 1"), std::string::npos);
    EXPECT_NE(description.find("grayed 1"), std::string::npos);
}

TEST(SnapshotTool, WithoutOutlinesThePictureIsTheEditor)
{
    gfx::DemoFixture f;
    TempDir dir;
    SnapshotOptions options;
    options.outPath = dir.file("plain.png");
    ASSERT_EQ(renderSnapshot(f.plug, options, nullptr), kSnapshotOK);
    const std::optional<lice::Surface> picture = lice::loadPng(options.outPath);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(gfx::sameSurface(*picture, f.g.GetSurface()));

    options.program = 0;
    EXPECT_EQ(renderSnapshot(f.plug, options, nullptr), kSnapshotRestoreFailed) << "the demo has no programs";
    // Clears the program, so that the path into a missing folder is the only thing left to fail.
    options.program.reset();
    options.outPath = dir.file("no such folder/x.png");
    EXPECT_EQ(renderSnapshot(f.plug, options, nullptr), kSnapshotWriteFailed);

    // This plug-in is built without the fixture and has no editor to render.
    demo::DemoPlug bare;
    options.outPath = dir.file("bare.png");
    EXPECT_EQ(renderSnapshot(bare, options, nullptr), kSnapshotNoEditor);
}

TEST(SnapshotTool, CommandLine)
{
    struct Row {
        std::vector<const char*> args;
        bool ok;
    };
    // The rows follow argv, with the program name first. Exactly one output path is needed, so
    // none and two both fail. Options need a usable value: "x" isn't a number, and tab 3 is
    // refused where tab 1 passes.
    const std::vector<Row> rows = {
        {{"zv_snapshot"}, false},
        {{"zv_snapshot", "out.png"}, true},
        {{"zv_snapshot", "-p", "3", "-t", "1", "--outline", "--describe", "d.txt", "out.png"}, true},
        {{"zv_snapshot", "-t", "3", "out.png"}, false},
        {{"zv_snapshot", "-p", "x", "out.png"}, false},
        {{"zv_snapshot", "-p"}, false},
        {{"zv_snapshot", "--bogus", "out.png"}, false},
        {{"zv_snapshot", "a.png", "b.png"}, false},
    };
    for (const Row& row : rows) {
        SnapshotOptions options;
        EXPECT_EQ(parseSnapshotArgs(static_cast<int>(row.args.size()), row.args.data(), &options), row.ok)
            << row.args.size() << " arguments";
    }
    SnapshotOptions options;
    const std::vector<const char*> full = {"zv_snapshot", "-p", "3", "-t", "1", "--outline", "--describe", "d.txt",
                                           "out.png"};
    ASSERT_TRUE(parseSnapshotArgs(static_cast<int>(full.size()), full.data(), &options));
    EXPECT_EQ(options.program, 3);
    EXPECT_EQ(options.tab, 1);
    EXPECT_TRUE(options.outline);
    EXPECT_EQ(options.describePath, "d.txt");
    EXPECT_EQ(options.outPath, "out.png");
    const std::vector<const char*> plain = {"zv_snapshot", "out.png"};
    // options still holds program 3 from the full command line, so a 0 afterwards shows that the
    // parser writes the default itself and doesn't keep the old value.
    ASSERT_TRUE(parseSnapshotArgs(static_cast<int>(plain.size()), plain.data(), &options));
    EXPECT_EQ(options.program, 0) << "program 0 by default";
}

TEST(SnapshotTool, ExecutableExitCodes)
{
    TempDir dir;
    EXPECT_EQ(runTool(""), 1);
    // This failure has to be distinguishable from the 1 that an empty command line gives.
    EXPECT_EQ(runTool("-p 200 " + dir.file("x.png")), 2);
}
