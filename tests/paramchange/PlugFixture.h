#pragma once

// Plug-in objects and stand-in editor controls for the tests of parameter
// changes, sync actions and MIDI entry; PlugRun.h plays them.

#include "IGraphics.h"
#include "ParameterTags.h"
#include "PlugRun.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

using Access = ZorbVexorTestAccess;
namespace Tags = Kraxwerke::Synth;

inline IPlugInstanceInfo headlessInfo()
{
    return IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID, .mHeadless = true};
}

// A host tempo other than the standalone one. Such objects render no blocks:
// a tempo change is applied from the main thread.
class TempoPlug : public ZorbVexor {
public:
    explicit TempoPlug(double bpm) : ZorbVexor(headlessInfo()), mBpm(bpm) {}
    double GetTempo() override { return mBpm; }

private:
    double mBpm;
};

// Counts the parameter changes and the note-on reports that reach the object.
class CountingPlug : public ZorbVexor {
public:
    CountingPlug() : ZorbVexor(headlessInfo()) {}
    void OnParamChange(int paramIdx) override
    {
        ++paramChanges;
        ZorbVexor::OnParamChange(paramIdx);
    }
    void onNoteOn(double freq, const char* name) override
    {
        noteOns.fetch_add(1, std::memory_order_relaxed);
        ZorbVexor::onNoteOn(freq, name);
    }
    int paramChanges = 0;
    std::atomic<int> noteOns{0};
};

// The editor's seam without an editor: a graphics object owning the
// stand-ins the tests attach.
struct StandInEditor {
    explicit StandInEditor(ZorbVexor& plug) : graphics(new IGraphics(&plug))
    {
        plug.AttachGraphics(graphics);
    }
    ITextControl* text(ZorbVexor& plug)
    {
        auto* control = new ITextControl(&plug);
        graphics->AttachControl(control);
        return control;
    }
    IControl* boundTo(ZorbVexor& plug, int tag)
    {
        auto* control = new IControl(&plug, tag);
        graphics->AttachControl(control);
        return control;
    }
    // Owned by the plug-in.
    IGraphics* graphics;
};

// The played-note text attached to a fresh editor seam.
inline ITextControl* attachPlayedNoteText(ZorbVexor& plug)
{
    StandInEditor editor(plug);
    ITextControl* text = editor.text(plug);
    Access::setPlayedNoteText(plug, text);
    return text;
}

inline double paramValue(ZorbVexor& plug, int tag)
{
    return plug.GetParam(tag)->Value();
}

inline double recordField(ZorbVexor& plug, int tag)
{
    return *Access::program(plug).getParamField(tag);
}

// The handlers' store rule: a tag's record field holds its parameter's value,
// and for the oscillator cutoffs, which run in Hz, the normalised value.
inline ::testing::AssertionResult recordHoldsParameter(ZorbVexor& plug, int tag)
{
    const IParam* param = plug.GetParam(tag);
    const bool cutoff =
        tag == Tags::kOscFilterCutoff1 || tag == Tags::kOscFilterCutoff2 || tag == Tags::kOscFilterCutoff3;
    const double expected = cutoff ? param->GetNormalized() : param->Value();
    if (recordField(plug, tag) == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "tag " << tag << ": record " << recordField(plug, tag)
                                         << ", parameter " << expected;
}

// Writes a 0..1 tag's parameter and record field together, without any
// handler: the state a test starts from.
inline void preset(ZorbVexor& plug, int tag, double value)
{
    plug.GetParam(tag)->SetNormalized(value);
    Access::edit(plug, [&](Kraxwerke::KXSynthProgram& record) { *record.getParamField(tag) = value; });
}

// Seeded normalised values for every tag.
inline std::vector<double> randomValues(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values(static_cast<std::size_t>(count));
    for (double& v : values)
        v = unit(rng);
    return values;
}
