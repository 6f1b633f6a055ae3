/*
 * Sends mouse events to an editor with two overlapping controls and checks which control receives
 * what, and in which order. Each control writes its events into one shared log, and a table of
 * cases pairs a sequence of events with the log it must produce. The cases cover stacking, capture
 * during a drag, hover, controls hidden or greyed midway, and events sent from inside a handler. A
 * last test uses the demo editor, where a text lies over a knob.
 */
#include "GraphicsTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes every mouse event it receives into a shared log.
class RecordingControl : public IControl {
public:
    RecordingControl(IPlugBase* plug, const IRECT& rect, std::string name, Log& log)
        : IControl(plug, rect), mName(std::move(name)), mLog(log)
    {
    }
    void OnMouseDown(int x, int y, const IMouseMod&) override
    {
        // Logged before the hook runs, so whatever the hook causes appears after the press that
        // started it.
        add("down " + at(x, y));
        if (onDown)
            onDown();
    }
    void OnMouseUp(int x, int y, const IMouseMod&) override { add("up " + at(x, y)); }
    // Logs the movement since the previous event, not the position, unlike presses and releases.
    void OnMouseDrag(int, int, int dX, int dY, const IMouseMod&) override { add("drag " + at(dX, dY)); }
    void OnMouseDblClick(int x, int y, const IMouseMod&) override { add("dblclick " + at(x, y)); }
    void OnMouseWheel(int, int, const IMouseMod&, int d) override { add("wheel " + std::to_string(d)); }
    void OnMouseOver(int, int, const IMouseMod&) override { add("over"); }
    void OnMouseOut() override { add("out"); }

    // Lets a case act from inside the press handler. Empty unless a case sets it.
    std::function<void()> onDown;

private:
    static std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void add(const std::string& event) { mLog.push_back(mName + " " + event); }
    std::string mName;
    Log& mLog;
};

// Two overlapping controls: A below, B above (attached later).
struct Scene {
    Scene()
    {
        // The controls share the square from 40 to 60. So (50, 50) lies in both, (20, 20) in A
        // alone, (70, 70) and (85, 85) in B alone, and x = 150 is outside both.
        a = new RecordingControl(&plug, {10, 10, 60, 60}, "A", log);
        b = new RecordingControl(&plug, {40, 40, 90, 90}, "B", log);
        g.AttachControl(a);
        g.AttachControl(b);
    }
    demo::DemoPlug plug;
    IGraphics g{&plug, 200, 100, 0};
    Log log;
    RecordingControl* a;
    RecordingControl* b;
};

const IMouseMod kLeft(true);

struct Case {
    const char* name;
    std::function<void(Scene&)> run;
    Log expected;
};

} // namespace

TEST(MouseDispatch, EventsReachTheRightControl)
{
    const std::vector<Case> cases = {
        {"the topmost control takes the click",
         [](Scene& s) {
             s.g.OnMouseDown(50, 50, kLeft);
             s.g.OnMouseUp(50, 50, kLeft);
         },
         {"B down 50 50", "B up 50 50"}},
        {"a hidden control receives nothing",
         [](Scene& s) {
             s.b->Hide(true);
             s.g.OnMouseDown(50, 50, kLeft);
             s.g.OnMouseUp(50, 50, kLeft);
             // Only B lies at this point, so with B hidden the wheel reaches nobody and leaves no
             // entry.
             s.g.OnMouseWheel(85, 85, IMouseMod(), 1);
         },
         {"A down 50 50", "A up 50 50"}},
        {"a greyed control receives nothing",
         [](Scene& s) {
             s.b->GrayOut(true);
             s.g.OnMouseDown(50, 50, kLeft);
             s.g.OnMouseUp(50, 50, kLeft);
             // Again a point of B alone: the greyed control gets no double click, and no other
             // control takes it.
             s.g.OnMouseDblClick(85, 85, kLeft);
         },
         {"A down 50 50", "A up 50 50"}},
        {"a drag that leaves the control keeps driving it until the release",
         [](Scene& s) {
             s.g.OnMouseDown(20, 20, kLeft);
             // From (20, 20) to (150, 95) is a movement of 130 and 75, and from there to (199, 0)
             // one of 49 and -95. Both points lie outside A, which still gets the events because
             // it took the press.
             s.g.OnMouseDrag(150, 95, kLeft);
             s.g.OnMouseDrag(199, 0, kLeft);
             s.g.OnMouseUp(199, 0, kLeft);
             // The release ended the capture, so this drag is dropped even though it is over A.
             s.g.OnMouseDrag(20, 20, kLeft);
         },
         {"A down 20 20", "A drag 130 75", "A drag 49 -95", "A up 199 0"}},
        {"the second press of a double click reaches only OnMouseDblClick",
         [](Scene& s) {
             s.g.OnMouseDown(20, 20, kLeft);
             s.g.OnMouseUp(20, 20, kLeft);
             // The second press arrives as a double click and not as another down. It captures the
             // mouse like a press, so the drag and the release after it also reach A.
             s.g.OnMouseDblClick(20, 20, kLeft);
             s.g.OnMouseDrag(22, 20, kLeft);
             s.g.OnMouseUp(22, 20, kLeft);
         },
         {"A down 20 20", "A up 20 20", "A dblclick 20 20", "A drag 2 0", "A up 22 20"}},
        {"the wheel goes to the control under the pointer",
         [](Scene& s) {
             s.g.OnMouseWheel(50, 50, IMouseMod(), 2);
             s.g.OnMouseWheel(20, 20, IMouseMod(), -1);
             s.g.OnMouseWheel(150, 20, IMouseMod(), 1);
         },
         {"B wheel 2", "A wheel -1"}},
        {"without tooltips there is no over and out",
         [](Scene& s) {
             s.g.OnMouseOver(20, 20, IMouseMod());
             s.g.OnMouseOver(70, 70, IMouseMod());
             s.g.OnMouseOut();
         },
         {}},
        {"with tooltips over and out arrive in order",
         [](Scene& s) {
             s.g.EnableTooltips(true);
             s.g.OnMouseOver(20, 20, IMouseMod());
             // Moving within A repeats nothing; the log changes only when the pointer enters or
             // leaves a control.
             s.g.OnMouseOver(25, 25, IMouseMod());
             s.g.OnMouseOver(70, 70, IMouseMod());
             // Over empty ground B gets its out, and no control gets an over.
             s.g.OnMouseOver(150, 10, IMouseMod());
             s.g.OnMouseOver(20, 20, IMouseMod());
             s.g.OnMouseOut();
         },
         {"A over", "A out", "B over", "B out", "A over", "A out"}},
        {"no hover change while a button is held",
         [](Scene& s) {
             s.g.EnableTooltips(true);
             s.g.OnMouseOver(20, 20, IMouseMod());
             s.g.OnMouseDown(20, 20, kLeft);
             // The pointer is now above B, but hover stays with A until the first move after the
             // release, which then brings A's out and B's over.
             s.g.OnMouseDrag(70, 70, kLeft);
             s.g.OnMouseUp(70, 70, kLeft);
             s.g.OnMouseOver(71, 71, IMouseMod());
         },
         {"A over", "A down 20 20", "A drag 50 50", "A up 70 70", "A out", "B over"}},
        {"a move without a button during a capture releases it first",
         [](Scene& s) {
             s.g.EnableTooltips(true);
             s.g.OnMouseDown(20, 20, kLeft);
             // A move without a button means the press has ended, so A gets its release at the new
             // position before B is hovered. The release sent afterwards finds no capture and adds
             // nothing.
             s.g.OnMouseOver(70, 70, IMouseMod());
             s.g.OnMouseUp(70, 70, kLeft);
         },
         {"A down 20 20", "A up 70 70", "B over"}},
        {"hiding the control that holds the mouse releases it",
         [](Scene& s) {
             s.g.OnMouseDown(20, 20, kLeft);
             // A gets its release at the last known position, (20, 20). The drag and the release
             // that follow no longer belong to anyone.
             s.a->Hide(true);
             s.g.OnMouseDrag(30, 30, kLeft);
             s.g.OnMouseUp(30, 30, kLeft);
         },
         {"A down 20 20", "A up 20 20"}},
        {"a control hidden by its own handler is released, and events stay dropped until the handler returns",
         [](Scene& s) {
             // The handler hides its own control and then presses where B lies. B logs nothing,
             // because that press arrives while the handler is still running. A gets one release,
             // and the later OnMouseUp adds no second.
             s.a->onDown = [&s] {
                 s.a->Hide(true);
                 s.g.OnMouseDown(50, 50, kLeft);
             };
             s.g.OnMouseDown(20, 20, kLeft);
             s.g.OnMouseUp(20, 20, kLeft);
         },
         {"A down 20 20", "A up 20 20"}},
        {"a hovered control that is greyed gets its out",
         [](Scene& s) {
             s.g.EnableTooltips(true);
             s.g.OnMouseOver(20, 20, IMouseMod());
             // The pointer stays over A, but a greyed control is no longer hovered, so it gets its
             // out and no new over.
             s.a->GrayOut(true);
             s.g.OnMouseOver(21, 21, IMouseMod());
         },
         {"A over", "A out"}},
        {"an event sent from inside a mouse handler is dropped",
         [](Scene& s) {
             // These three events aim at B and would appear in the log if they were delivered or
             // merely postponed. The outer press and release still complete as usual.
             s.a->onDown = [&s] {
                 s.g.OnMouseDown(50, 50, kLeft);
                 s.g.OnMouseUp(50, 50, kLeft);
                 s.g.OnMouseWheel(50, 50, IMouseMod(), 1);
             };
             s.g.OnMouseDown(20, 20, kLeft);
             s.g.OnMouseUp(20, 20, kLeft);
         },
         {"A down 20 20", "A up 20 20"}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so hiding, greying, hooks and tooltips do not carry over to
        // the next.
        Scene scene;
        c.run(scene);
        EXPECT_EQ(scene.log, c.expected) << c.name;
    }
}

TEST(MouseDispatch, TextOverTheDemoKnobIsTransparent)
{
    gfx::DemoFixture f;
    const IRECT text = demo::Layout::kKnobText;
    const int x = 120, y = text.T + 4; // inside both the text and the knob
    ASSERT_TRUE(f.editor.knob->GetRECT().Contains(x, y));
    ASSERT_TRUE(text.Contains(x, y));
    // The pointer is inside both rectangles, yet the hit test returns the knob: the text lets the
    // mouse through.
    EXPECT_EQ(f.g.GetControl(f.g.GetMouseControlIdx(x, y)), f.editor.knob);

    f.g.OnMouseDown(x, y, kLeft);
    // Dragging upwards raises the value, so a smaller y gives a larger one.
    f.g.OnMouseDrag(x, y - 16, kLeft);
    f.g.OnMouseUp(x, y - 16, kLeft);
    EXPECT_DOUBLE_EQ(f.editor.knob->GetValue(), 0.35) << "0.25 + 16 / (40 x 4)";
    ASSERT_FALSE(f.plug.changes.empty());
    // Shows that the drag also reached the plug-in as a change of the bound parameter and did not
    // just turn the knob.
    EXPECT_EQ(f.plug.changes.back().paramIdx, demo::kDrive);

    // Beside the knob the text covers nothing that takes the mouse.
    EXPECT_EQ(f.g.GetMouseControlIdx(text.L + 2, y), -1);
}
