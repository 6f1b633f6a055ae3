#pragma once

// The controls the plug-in keeps pointers to, by name, with the point arrays
// each draws; and a record of what every control of the editor shows, so
// that two records tell which controls a change touched.

#include "IControl.h"
#include "IGraphics.h"
#include "IKxDistoPresetMenu.h"
#include "IKxDistortionCurveEditor.h"
#include "UiPresetMenu.h"
#include "UiScope.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorScopeControls.h"
#include "ZorbVexorTestAccess.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace walk {

using Access = ZorbVexorTestAccess;

struct PointArray {
    double* data = nullptr;
    int size = 0;
};

struct KeptControl {
    std::string name;
    IControl* control = nullptr;
    // A caption the parameter updates write; the meter, host, zoom and
    // played-note texts are written elsewhere.
    bool updatedCaption = false;
    // The plug-in's arrays the control draws.
    std::vector<PointArray> arrays;
};

// Every kept pointer of the plug-in, in the order of its members.
inline std::vector<KeptControl> keptControls(ZorbVexor& plug)
{
    std::vector<KeptControl> kept;
    const auto add = [&kept](std::string name, IControl* control, bool caption = false,
                             std::vector<PointArray> arrays = {}) {
        kept.push_back({std::move(name), control, caption, std::move(arrays)});
    };
    const auto indexed = [](const char* name, int k) { return std::string(name) + "[" + std::to_string(k) + "]"; };

    add("PlugTabButton", Access::plugTabButton(plug));
    add("ScopeTabButton", Access::scopeTabButton(plug));
    add("AboutTabButton", Access::aboutTabButton(plug));
    add("PlayButton", Access::playButton(plug));
    add("PresetMenu", Access::presetMenu(plug));
    add("MaxLevelText", Access::maxLevelText(plug));
    add("HostInfoText", Access::hostInfoText(plug));
    for (int k = 0; k < ZorbVexor::kNumOscillators; ++k) {
        add(indexed("OscWaveformDisplays", k), Access::oscWaveformDisplay(plug, k), false,
            {{Access::oscWaveformGuiArray(plug, k), ZorbVexor::kOscWaveformPoints}});
        add(indexed("OscFilterBalanceTexts", k), Access::oscFilterBalanceText(plug, k), true);
        add(indexed("OscLfoFreqKnobs", k), Access::oscLfoFreqKnob(plug, k));
        add(indexed("OscFilterMenusLeft", k), Access::oscFilterMenuLeft(plug, k));
        add(indexed("OscFilterMenusRight", k), Access::oscFilterMenuRight(plug, k));
        add(indexed("OscWaveformMenus", k), Access::oscWaveformMenu(plug, k));
        add(indexed("OscLfoSignalMenus", k), Access::oscLfoSignalMenu(plug, k));
    }
    add("DistoCurveEditor", Access::distoCurveEditor(plug), false,
        {{Access::distoCurveGuiArray(plug), ZorbVexor::kDistoCurvePoints},
         {Access::dynShaperCurveGuiArray(plug), ZorbVexor::kDistoCurvePoints}});
    add("DistoCurvePreview", Access::distoCurvePreview(plug), false,
        {{Access::distoPreviewGuiArray(plug), ZorbVexor::kDistoPreviewPoints},
         {Access::dynShaperPreviewGuiArray(plug), ZorbVexor::kDistoPreviewPoints}});
    add("DistoTypeMenu", Access::distoTypeMenu(plug));
    const char* distoTextNames[] = {"DistoInterpText", "BitCrushText",        "SampleRateText",
                                    "GateText",        "DynShaperShapeText", "DynShaperModeText"};
    const auto distoTexts = Access::distoTexts(plug);
    for (std::size_t i = 0; i < distoTexts.size(); ++i)
        add(distoTextNames[i], distoTexts[i], true);
    add("VuEyeLeft", Access::vuEyes(plug).first);
    add("VuEyeRight", Access::vuEyes(plug).second);
    add("WaveDrawer", Access::waveDrawer(plug));
    add("FreezeButton", Access::freezeButton(plug));
    add("ZoomText", Access::zoomText(plug));
    add("PitchEnvDisplay", Access::pitchEnvDisplay(plug), false,
        {{Access::pitchCurveGuiData(plug), ZorbVexor::kPitchCurvePoints}});
    add("VolumeEnvDisplay", Access::volumeEnvDisplay(plug), false,
        {{Access::volumeCurveGuiData(plug), ZorbVexor::kEnvelopeCurvePoints}});
    add("FilterEnvDisplay", Access::filterEnvDisplay(plug), false,
        {{Access::filterCurveGuiData(plug), ZorbVexor::kEnvelopeCurvePoints}});
    const char* stageNames[] = {"attack", "decay", "release", "velocity", "amount"};
    for (int i = 0; i < 5; ++i) {
        add(std::string("VolumeEnvValueTexts[") + stageNames[i] + "]", Access::volumeEnvValueTexts(plug)[i], true);
        add(std::string("FilterEnvValueTexts[") + stageNames[i] + "]", Access::filterEnvValueTexts(plug)[i], true);
    }
    add("UnisonVoicesText", Access::unisonVoicesText(plug), true);
    add("PitchBendText", Access::pitchBendText(plug), true);
    add("NoteModeMenu", Access::noteModeMenu(plug));
    const char* effectNames[] = {"FilterCutoffText", "FilterTransitionText", "FilterBalanceText", "FilterTypeMenu1",
                                 "FilterTypeMenu2",  "RingWaveformText",     "PhaserRateKnob",    "EqBassText",
                                 "EqMidText",        "EqHighText",           "DumpExpandFreqText", "LimiterLevelKnob"};
    const auto effectControls = Access::effectUnitControls(plug);
    for (std::size_t i = 0; i < effectControls.size(); ++i)
        add(effectNames[i], effectControls[i], dynamic_cast<ITextControl*>(effectControls[i]) != nullptr);
    add("PlayedNoteText", Access::playedNoteText(plug));
    return kept;
}

inline std::string className(const IControl& control)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(control).name();
}

// The names of the editor's controls by index: a kept control by its
// member's name, any other by index, class and parameter.
class ControlNames {
public:
    ControlNames(ZorbVexor& plug, IGraphics& g) : mKept(keptControls(plug))
    {
        std::map<const IControl*, std::string> byPointer;
        for (const KeptControl& k : mKept)
            if (k.control != nullptr)
                byPointer[k.control] = k.name;
        for (int i = 0; i < g.NControls(); ++i) {
            const IControl& c = *g.GetControl(i);
            const auto found = byPointer.find(&c);
            mNames.push_back(found != byPointer.end()
                                 ? found->second
                                 : '#' + std::to_string(i) + " " + className(c) + " tag " +
                                       std::to_string(c.ParamIdx()));
        }
    }
    const std::string& operator[](int index) const { return mNames[static_cast<std::size_t>(index)]; }
    const std::vector<KeptControl>& kept() const { return mKept; }

private:
    std::vector<KeptControl> mKept;
    std::vector<std::string> mNames;
};

// What one control shows and what the redraw will read of it.
struct ControlState {
    std::string text;
    bool grayed = false;
    bool hidden = false;
    bool dirty = false;
    int focus = -1;
    std::vector<double> points;
    std::vector<std::vector<double>> arrays;
};

inline bool sameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) && !(a[i] != a[i] && b[i] != b[i])) // NaN equals NaN here
            return false;
    return true;
}

// Whether what a display draws moved: its arrays, points or focus.
inline bool drawnDataChanged(const ControlState& before, const ControlState& after)
{
    if (before.focus != after.focus || !sameValues(before.points, after.points))
        return true;
    for (std::size_t i = 0; i < before.arrays.size(); ++i)
        if (!sameValues(before.arrays[i], after.arrays[i]))
            return true;
    return false;
}

// Whether the control's state moved from `before` to `after`. A dirty flag
// counts when it was raised, not when a redraw cleared it. A control whose
// parameter changed shows the new value: its dirty flag and text are the
// framework's, not an update's.
inline bool changed(const ControlState& before, const ControlState& after, bool showsChangedParam)
{
    if (!showsChangedParam && (before.text != after.text || (after.dirty && !before.dirty)))
        return true;
    return before.grayed != after.grayed || before.hidden != after.hidden || drawnDataChanged(before, after);
}

// Every control of the editor, indexed as the graphics object holds them.
inline std::vector<ControlState> recordControls(IGraphics& g, const std::vector<KeptControl>& kept)
{
    std::map<const IControl*, const KeptControl*> byPointer;
    for (const KeptControl& k : kept)
        if (k.control != nullptr)
            byPointer[k.control] = &k;
    std::vector<ControlState> states;
    for (int i = 0; i < g.NControls(); ++i) {
        IControl* c = g.GetControl(i);
        ControlState s;
        if (const auto* text = dynamic_cast<const ITextControl*>(c))
            s.text = text->GetText();
        s.grayed = c->IsGrayed();
        s.hidden = c->IsHidden();
        s.dirty = c->IsDirty();
        if (const auto* curve = dynamic_cast<const Kraxwerke::IKxDistortionCurveEditor*>(c)) {
            s.focus = curve->getFocus();
            for (int p = 0; p < curve->getEntryCount(); ++p)
                s.points.push_back(curve->getPoint(p));
        }
        if (const auto found = byPointer.find(c); found != byPointer.end())
            for (const PointArray& a : found->second->arrays)
                s.arrays.emplace_back(a.data, a.data + a.size);
        states.push_back(std::move(s));
    }
    return states;
}

inline std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

// The value a walk sets: far from the present one, so that a selector or a
// switch moves too.
inline double walkValue(double normalised)
{
    return normalised < 0.5 ? 0.8 : 0.2;
}

} // namespace walk
