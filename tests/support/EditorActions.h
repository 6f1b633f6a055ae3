#pragma once

// What the unit tests of the editor do with it, on top of the editor
// fixture: find a unit's controls, read what each shows, drive them with the
// mouse and scripted answers, and compare the parameters before and after.

#include "EditorFixture.h"
#include "IControls.h"
#include "UiControls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace editor {

// One line of IGraphics::Describe.
struct ControlInfo {
    int index = -1;
    std::string cls;
    IRECT rect;
    int param = -1;
    bool hidden = false;
    bool grayed = false;
    double value = 0.0;
    std::string tooltip;
};

inline std::vector<ControlInfo> describeControls(const IGraphics& g)
{
    std::vector<ControlInfo> controls;
    std::istringstream lines(g.Describe());
    std::string line;
    while (std::getline(lines, line)) {
        ControlInfo c;
        std::istringstream in(line);
        char skip = 0;
        std::string word;
        in >> c.index >> c.cls >> skip >> c.rect.L >> skip >> c.rect.T >> skip >> c.rect.R >> skip >> c.rect.B >>
            skip >> word >> c.param >> word >> c.hidden >> word >> c.grayed >> word >> c.value >> word;
        const std::size_t open = line.find('"', static_cast<std::size_t>(in.tellg()));
        if (open != std::string::npos)
            c.tooltip = line.substr(open + 1, line.size() - open - 2);
        controls.push_back(c);
    }
    return controls;
}

// The described controls at the given indices, in that order.
inline std::vector<ControlInfo> describeControls(const IGraphics& g, const std::vector<int>& indices)
{
    const std::vector<ControlInfo> all = describeControls(g);
    std::vector<ControlInfo> picked;
    for (int idx : indices)
        picked.push_back(all.at(static_cast<std::size_t>(idx)));
    return picked;
}

// The picture a control draws from, or null for one without.
inline const IBitmap* controlImage(const IControl& control)
{
    if (auto* c = dynamic_cast<const IBitmapControl*>(&control))
        return &c->GetBitmap();
    if (auto* c = dynamic_cast<const IKnobMultiControl*>(&control))
        return &c->GetBitmap();
    if (auto* c = dynamic_cast<const IFaderControl*>(&control))
        return &c->GetBitmap();
    if (auto* c = dynamic_cast<const Kraxwerke::IKxDropDownMenu*>(&control))
        return &c->GetBitmap();
    return nullptr;
}

// One file loaded twice is one picture.
inline bool sameImage(const IBitmap& a, const IBitmap& b)
{
    return !a.Empty() && a.mPicture.surface() == b.mPicture.surface() && a.N == b.N;
}

// The frame (from 1) a picture control shows for its value.
inline int controlFrame(const IControl& control)
{
    const IBitmap* image = controlImage(control);
    return image ? FrameForValue(control.GetValue(), image->N) + 1 : 0;
}

// The text a control showed at its last draw.
inline std::string controlText(const IControl& control)
{
    if (auto* c = dynamic_cast<const ITextControl*>(&control))
        return c->GetText();
    if (auto* c = dynamic_cast<const Kraxwerke::IKxDropDownMenu*>(&control))
        return c->GetDisplayText();
    return {};
}

inline bool sameStyle(const IText& a, const IText& b)
{
    return a.mSize == b.mSize && a.mColor == b.mColor && a.mFont == b.mFont && a.mStyle == b.mStyle &&
        a.mAlign == b.mAlign && a.mQuality == b.mQuality;
}

// --- The mouse, at editor coordinates.

inline IMouseMod leftButton()
{
    return IMouseMod(true);
}
inline IMouseMod rightButton()
{
    IMouseMod mod;
    mod.R = true;
    return mod;
}

inline void clickAt(IGraphics& g, int x, int y, const IMouseMod& mod = leftButton())
{
    g.OnMouseDown(x, y, mod);
    g.OnMouseUp(x, y, mod);
}

inline void doubleClickAt(IGraphics& g, int x, int y)
{
    clickAt(g, x, y);
    g.OnMouseDblClick(x, y, leftButton());
    g.OnMouseUp(x, y, leftButton());
}

// Press, move by (dx, dy) in one step, release.
inline void dragAt(IGraphics& g, int x, int y, int dx, int dy)
{
    g.OnMouseDown(x, y, leftButton());
    g.OnMouseDrag(x + dx, y + dy, leftButton());
    g.OnMouseUp(x + dx, y + dy, leftButton());
}

inline void clickControl(IGraphics& g, const IControl& control, const IMouseMod& mod = leftButton())
{
    const IRECT& r = control.GetRECT();
    clickAt(g, r.MW(), r.MH(), mod);
}

// --- Scripted answers of the headless platform.

// A menu item by its text; inside a submenu, its title first.
inline void answerMenu(IGraphics& g, std::vector<std::string> path)
{
    g.GetHeadlessPlatform().chooseMenuItem(std::move(path));
}

// Opens the caption's value entry with a click and commits the text; the
// platform delivers it at the next tick.
inline void enterValue(IGraphics& g, const IControl& caption, const std::string& text)
{
    g.GetHeadlessPlatform().enterText(text);
    clickControl(g, caption);
    g.tick();
}

// --- Parameters.

using ParamValues = std::vector<double>;

// A record field changed under the plug-in's mutex, as a handler would.
inline void setRecordField(ZorbVexor& plug, int tag, double v)
{
    Access::edit(plug, [&](Kraxwerke::KXSynthProgram& record) { *record.getParamField(tag) = v; });
}

inline ParamValues paramValues(IPlugBase& plug)
{
    ParamValues values;
    for (int i = 0; i < plug.NParams(); ++i)
        values.push_back(plug.GetParam(i)->Value());
    return values;
}

// The indices whose values differ (NaN equal to NaN).
inline std::vector<int> changedParams(const ParamValues& before, const ParamValues& after)
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i] && !(before[i] != before[i] && after[i] != after[i]))
            changed.push_back(static_cast<int>(i));
    return changed;
}

// --- Output a person can look at.

// Writes the live surface as <folder>/<name>.png, creating the folder.
inline bool saveRender(IGraphics& g, const std::string& folder, const std::string& name)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return g.SavePng(folder + "/" + name + ".png");
}

} // namespace editor
