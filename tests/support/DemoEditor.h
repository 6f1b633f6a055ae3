/*
 * Gives graphics and window tests a known editor to draw and click. A test makes a DemoPlug,
 * passes it to buildDemoEditor and gets back plain pointers to the controls, whose positions come
 * from Layout. Parameter changes reported to the plug-in are logged in DemoPlug::changes and menu
 * picks in DemoMenu::choices, so a test acts on the editor and then compares the log. The order in
 * which the builder attaches controls matters: it sets their indices and which of two overlapping
 * ones lies on top.
 */
#pragma once

// A small plug-in with four parameters and an editor holding one control of
// every stock class, for the graphics tests and the window host's tests.
// Executables that include it link iplug_framework and depend on the
// editor_images target.

#include "IControls.h"
#include "IGraphics.h"
#include "IParam.h"
#include "IPlugStandalone.h"
#include "IPopupMenu.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

// Parameter indices, running from 0 without gaps: kNumParams follows kLevel and so comes to 4, the
// count the DemoPlug constructor hands to its base.
enum Tag { kDrive = 0, kCutoff = 1, kPower = 2, kLevel = 3, kNumParams };

constexpr int kWidth = 1260;
constexpr int kHeight = 835;
constexpr const char* kImageDir = "resources/img/kraxwerke/";
constexpr double kCutoffMiddleHz = 632.4555320336759; // sqrt(20 * 20000): normalised 0.5

// Records every parameter change with the normalised value it left.
class DemoPlug : public IPlugStandalone {
public:
    // Equality compares the double exactly, with no tolerance, so an expected value must be
    // computed the same way as the recorded one.
    struct Change {
        int paramIdx;
        double normalized;
        friend bool operator==(const Change&, const Change&) = default;
    };

    DemoPlug()
        : IPlugStandalone(IPlugInstanceInfo{}, kNumParams, "0-1 0-2", 0, "Demo", "Demo", "Demo", 0x010000,
                          MakeFourCC("demo"), MakeFourCC("Demo"), 0, false, false, true, 0)
    {
        GetParam(kDrive)->InitDouble("Drive", 0.25, 0.0, 1.0, 0.001);
        // kCutoffMiddleHz is worked out from this range, 20 to 20000, and from the curve set by
        // the last argument; change them together.
        GetParam(kCutoff)->InitDouble("Cutoff", 1000.0, 20.0, 20000.0, 0.01, "Hz", "", -1.0);
        GetParam(kPower)->InitBool("Power", false);
        GetParam(kLevel)->InitDouble("Level", 0.5, 0.0, 1.0, 0.001);
    }

    // Reads the value back from the parameter at the time of the call. Repeats are not merged: two
    // reports of the same value give two entries.
    void OnParamChange(int paramIdx) override { changes.push_back({paramIdx, GetParam(paramIdx)->GetNormalized()}); }

    // In the order the calls came. Nothing here empties it, so a test that wants only its own
    // changes clears it first.
    std::vector<Change> changes;
};

// A drop-down-like control: shows its current choice over a display picture
// and opens a menu with a submenu. Like the preset menu, it rewrites its
// tooltip at every draw, with a text whose length changes.
class DemoMenu : public IControl {
public:
    // The index counts within the menu that held the item, not across both menus. The two
    // "Thrash/core" entries differ by index alone, 0 and 1.
    struct Choice {
        std::string text;
        int index;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    DemoMenu(IPlugBase* plug, int x, int y, const IBitmap* bitmap, const IText* text)
        : IControl(plug, IRECT(x, y, bitmap)), mBitmap(bitmap ? *bitmap : IBitmap())
    {
        // Without a text the style set up by the base class stays.
        if (text)
            mText = *text;
        mTextEntryLength = 253;
        // Two items with the same text, so a pick can be told apart only by its index. The labels
        // below also hold @, &, _ and a backslash, characters that some menu toolkits treat as
        // markup.
        mSubmenu.AddItem("Thrash/core");
        mSubmenu.AddItem("Thrash/core");
        mSubmenu.AddSeparator();
        mSubmenu.AddItem("mail@home");
        mMenu.AddItem("Drums & FX", &mSubmenu);
        // Item 1 of the main menu, after the submenu's title at 0. The starting values of
        // mCurrentIndex and mCurrent name this item, so moving or renaming it means changing them
        // too.
        mMenu.AddItem("_lead");
        mMenu.AddItem("A/B \\ C");
    }

    bool Draw(IGraphics* graphics) override
    {
        graphics->DrawBitmap(mBitmap, mRECT, 1, &mBlend);
        graphics->DrawIText(mText, mCurrent, mRECT);
        ++mDraws;
        // The dots follow the draw count modulo 4: the first draw gives "Current: _lead.", the
        // third three dots, the fourth none. The joined string is a temporary, so the pointer is
        // good only during this call.
        SetTooltip(("Current: " + mCurrent + std::string(static_cast<size_t>(mDraws % 4), '.')).c_str());
        return true;
    }

    // Position and button are ignored, so a press of any button that reaches this control opens
    // the menu.
    void OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/) override
    {
        // The check mark shows the current choice only.
        for (IPopupMenu* menu : {&mMenu, &mSubmenu})
            for (int i = 0; i < menu->NItems(); ++i)
                menu->CheckItem(i, menu == mCurrentMenu && i == mCurrentIndex);
        // A null result means nothing was picked, and the previous choice stays. Otherwise the
        // result is taken as the menu that holds the picked item, either mMenu or mSubmenu, so the
        // index and text must be read from it and not from mMenu. Picking the second "Thrash/core"
        // gives &mSubmenu and 1, and the next opening checks just that item.
        if (IPopupMenu* chosen = GetGUI()->CreateIPopupMenu(mMenu, mRECT)) {
            mCurrentMenu = chosen;
            mCurrentIndex = chosen->GetChosenItemIdx();
            mCurrent = chosen->GetItem(mCurrentIndex)->GetText();
            choices.push_back({mCurrent, mCurrentIndex});
        }
        // Done after a dismissed menu as well, so draws() can rise without a new entry in choices.
        SetRedraw();
        SetDirty(true);
    }

    IPopupMenu& menu() { return mMenu; }
    IPopupMenu& submenu() { return mSubmenu; }
    const std::string& current() const { return mCurrent; }
    int draws() const { return mDraws; }

    std::vector<Choice> choices;

private:
    IBitmap mBitmap;
    IPopupMenu mMenu;
    IPopupMenu mSubmenu;
    // Points at one of this object's own two menus; a memberwise copy would still point into the
    // source object.
    IPopupMenu* mCurrentMenu = &mMenu;
    int mCurrentIndex = 1;
    std::string mCurrent = "_lead";
    int mDraws = 0;
};

// The layout, all in editor pixels. Pictures are the editor's own.
struct Layout {
    static constexpr int kPanelY = 18;
    static constexpr int kKnobX = 100, kKnobY = 100;                     // 40 x 40, drive
    // Left, top, right, bottom. The knob spans y 100 to 140, so the text covers its lowest 8 rows
    // and hangs 6 below it.
    static constexpr IRECT kKnobText{90, 132, 150, 146};                 // over the knob's lower edge
    static constexpr int kCutoffKnobX = 200, kCutoffKnobY = 100;         // 40 x 40
    // Centred under the cutoff knob: both have their middle at x = 220.
    static constexpr IRECT kCaption{180, 150, 260, 164};                 // cutoff with its label
    static constexpr int kSwitchX = 300, kSwitchY = 110;                 // 20 x 20, power
    static constexpr int kContactX = 340, kContactY = 110;               // 48 x 20
    static constexpr int kTrackX = 420, kTrackY = 112;                   // 110 x 10
    // The handle is 4 pixels taller than the track and starts 2 higher, so both are centred on y =
    // 117.
    static constexpr int kFaderX = 420, kFaderY = 110, kFaderLength = 110; // handle 10 x 14, level
    static constexpr int kSelectorX = 560, kSelectorY = 110;             // 48 x 20
    static constexpr int kMenuX = 640, kMenuY = 110;                     // 200 x 20
    static constexpr int kGreyedX = 880, kGreyedY = 100;                 // 40 x 40
    static constexpr int kHiddenX = 960, kHiddenY = 110;                 // 40 x 20
    static constexpr IRECT kTitle{30, 40, 1230, 56};
    static constexpr int kBadgeX = 70, kBadgeY = 792;                    // 40 x 20
};

// The controls of the demo editor, in attach order.
struct DemoEditor {
    // None of these pointers own anything: they are valid only as long as the plug-in keeps the
    // editor.
    IGraphics* graphics = nullptr;
    IBitmapControl* background = nullptr; // control 0
    IBitmapControl* panel = nullptr;
    ITextControl* title = nullptr;
    IKnobMultiControl* knob = nullptr;   // drive, 128 frames
    ITextControl* knobText = nullptr;    // over the knob
    IKnobMultiControl* cutoffKnob = nullptr;
    ICaptionControl* caption = nullptr;  // cutoff
    ISwitchControl* powerSwitch = nullptr;
    IContactControl* contact = nullptr;  // unbound
    IBitmapControl* track = nullptr;
    IFaderControl* fader = nullptr;      // level
    IFileSelectorControl* selector = nullptr;
    DemoMenu* menu = nullptr;
    IKnobMultiControl* greyed = nullptr; // unbound, at 0.75
    IBitmapControl* hidden = nullptr;
    IBitmapControl* badge = nullptr;
    // Kept here because two controls, knob and greyed, draw from this one picture.
    IBitmap knobBitmap;
};

inline std::string image(const char* name)
{
    return std::string(kImageDir) + name;
}

// Builds the editor and attaches it to the plug-in, which owns it. Tooltips
// are the builder's own texts; they are not switched on.
inline DemoEditor buildDemoEditor(DemoPlug& plug)
{
    DemoEditor e;
    auto* g = new IGraphics(&plug, kWidth, kHeight, 0);
    e.graphics = g;
    const IText label(11, COLOR_WHITE, "Helvetica", IText::kStyleNormal, IText::kAlignCenter, 0,
                      IText::kQualityNonAntiAliased);

    // Must come before any other attach: the next line takes control 0 to be the background, and
    // its static_cast checks nothing.
    g->AttachBackground(10008, image("ZorbVexor_GUI_background.png").c_str());
    e.background = static_cast<IBitmapControl*>(g->GetControl(0));

    const IBitmap panel = g->LoadIBitmap(10009, image("Controls_Background.png").c_str(), 1);
    // Centres the panel from the picture's real width: one 1200 wide would start at x = 30. An odd
    // remainder is rounded down.
    e.panel = new IBitmapControl(&plug, (kWidth - panel.W) / 2, Layout::kPanelY, &panel);
    g->AttachControl(e.panel);

    e.title = new ITextControl(&plug, Layout::kTitle, &label, "DEMO EDITOR: ONE CONTROL OF EVERY STOCK CLASS");
    g->AttachControl(e.title);

    e.knobBitmap = g->LoadIBitmap(3006, image("knobs/KX_Filter_Knob_40px.png").c_str(), 128);
    e.knob = new IKnobMultiControl(&plug, Layout::kKnobX, Layout::kKnobY, kDrive, &e.knobBitmap);
    e.knob->SetTooltip("Drive: drag up or down");
    g->AttachControl(e.knob);
    // Attached after the knob it overlaps; the other way round the knob would lie over its own
    // name.
    e.knobText = new ITextControl(&plug, Layout::kKnobText, &label, "DRIVE");
    e.knobText->SetTooltip("The knob's name");
    g->AttachControl(e.knobText);

    const IBitmap resonance = g->LoadIBitmap(3049, image("knobs/KX_Resonance_Knob_40px.png").c_str(), 128);
    e.cutoffKnob = new IKnobMultiControl(&plug, Layout::kCutoffKnobX, Layout::kCutoffKnobY, kCutoff, &resonance);
    g->AttachControl(e.cutoffKnob);
    // Bound to the same parameter as the cutoff knob, so one change has two controls to update.
    e.caption = new ICaptionControl(&plug, Layout::kCaption, kCutoff, &label, true);
    g->AttachControl(e.caption);

    const IBitmap onOff = g->LoadIBitmap(10015, image("switches/KX_on_off_20px.png").c_str(), 2);
    e.powerSwitch = new ISwitchControl(&plug, Layout::kSwitchX, Layout::kSwitchY, kPower, &onOff);
    g->AttachControl(e.powerSwitch);

    const IBitmap play = g->LoadIBitmap(1024, image("buttons/play_on_off_48x40.png").c_str(), 2);
    e.contact = new IContactControl(&plug, Layout::kContactX, Layout::kContactY, &play);
    g->AttachControl(e.contact);

    const IBitmap track = g->LoadIBitmap(4000, image("slider_background.png").c_str(), 1);
    // The track goes in before the fader so that the handle is drawn over it.
    e.track = new IBitmapControl(&plug, Layout::kTrackX, Layout::kTrackY, &track);
    g->AttachControl(e.track);
    const IBitmap handle = g->LoadIBitmap(4002, image("slider_handle.png").c_str(), 1);
    e.fader = new IFaderControl(&plug, Layout::kFaderX, Layout::kFaderY, Layout::kFaderLength, kLevel, &handle,
                                kHorizontal);
    g->AttachControl(e.fader);

    const IBitmap load = g->LoadIBitmap(1019, image("buttons/load_on_off_48x40.png").c_str(), 2);
    e.selector = new IFileSelectorControl(&plug, IRECT(Layout::kSelectorX, Layout::kSelectorY, &load), -1, &load,
                                          kFileOpen, "", "kx bgp fxp");
    g->AttachControl(e.selector);

    const IBitmap display = g->LoadIBitmap(2012, image("displays/preset_display.png").c_str(), 1);
    e.menu = new DemoMenu(&plug, Layout::kMenuX, Layout::kMenuY, &display, &label);
    g->AttachControl(e.menu);

    // With index -1 no parameter supplies a value, so the next line sets 0.75 by hand.
    e.greyed = new IKnobMultiControl(&plug, Layout::kGreyedX, Layout::kGreyedY, -1, &e.knobBitmap);
    e.greyed->SetValueFromPlug(0.75);
    e.greyed->SetTooltip("Greyed: takes no mouse");
    g->AttachControl(e.greyed);
    e.greyed->GrayOut(true);

    const IBitmap x64 = g->LoadIBitmap(10018, image("x64.png").c_str(), 1);
    e.hidden = new IBitmapControl(&plug, Layout::kHiddenX, Layout::kHiddenY, &x64);
    g->AttachControl(e.hidden);
    e.hidden->Hide(true);
    // Same picture as the hidden control but left visible, which gives a test a shown and a hidden
    // copy to compare.
    e.badge = new IBitmapControl(&plug, Layout::kBadgeX, Layout::kBadgeY, &x64);
    g->AttachControl(e.badge);

    // Handed over last, once every control is in place. The returned struct only copies the
    // pointers.
    plug.AttachGraphics(g);
    return e;
}

} // namespace demo
