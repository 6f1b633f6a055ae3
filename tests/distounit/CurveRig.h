/*
 * Builds a plug-in with a headless editor and lets tests act on it from both sides: mouse events
 * and idle ticks through the graphics object, audio blocks through the plug-in. A stroke first
 * changes a control's points; a later tick or block carries it into the 512-entry curves of the
 * display chain and the audio chain. The accessors read each of these stages, so a test can tell
 * where an edit has got to.
 */
#pragma once

#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "IKxDistortionCurveEditor.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using Access = ZorbVexorTestAccess;

// A plug-in with its editor on the graphics object's headless platform,
// driven by mouse events at editor coordinates, with the distortion unit's
// two curve controls at hand.
class CurveRig {
public:
    // Used for both SetBlockSize and the output buffers, which have to agree for block() to stay
    // within them.
    static constexpr int kBlock = 32;

    CurveRig()
        : mPlug(MakePlug(nullptr, nullptr, false))
        , mGraphics(Access::graphics(*mPlug))
        , mEditor(Access::distoCurveEditor(*mPlug))
        , mPreview(Access::distoCurvePreview(*mPlug))
    {
        ZorbVexor& p = *mPlug;
        EXPECT_NE(mGraphics, nullptr);
        EXPECT_NE(mEditor, nullptr);
        EXPECT_NE(mPreview, nullptr);
        // Block size and rate come before Reset so that it sees both. Preset 0 then gives each
        // test the same starting curve.
        p.SetBlockSize(kBlock);
        p.SetSampleRate(44100);
        p.Reset();
        EXPECT_TRUE(p.RestorePreset(0));
        mGraphics->RenderAll();
        // Drops whatever the setup and first drawing logged, so a test can count calls from zero.
        platform().clearLog();
    }

    // A test may have switched the plug-in on, so it is switched off before the members go.
    ~CurveRig() { mPlug->OnActivate(false); }

    ZorbVexor& plug() { return *mPlug; }
    IGraphics& graphics() { return *mGraphics; }
    HeadlessPlatform& platform() { return mGraphics->GetHeadlessPlatform(); }
    Kraxwerke::IKxDistortionCurveEditor& editor() { return *mEditor; }
    Kraxwerke::IKxDistortionCurveEditor& preview() { return *mPreview; }

    // The distortion unit's controls are a run of the synthesis tab's list
    // that starts with the curve editor; earlier builders may grow.
    int unitStart()
    {
        // Searched by pointer, so the result stays right when controls are added ahead of the
        // unit.
        const std::vector<int>& list = Access::plugTabControls(*mPlug);
        for (std::size_t k = 0; k < list.size(); ++k)
            if (mGraphics->GetControl(list[k]) == mEditor)
                return static_cast<int>(k);
        return -1;
    }
    // The unit's control of a row (from 0) of its layout.
    IControl& unitControl(int row)
    {
        const std::vector<int>& list = Access::plugTabControls(*mPlug);
        // Row 0 is the curve editor itself; if the editor is entry 40 of the list, row 2 is entry
        // 42.
        return *mGraphics->GetControl(list.at(static_cast<std::size_t>(unitStart() + row)));
    }

    Kraxwerke::Distortion& display() { return Access::distoFxUnit(*mPlug).getDisplayChain().getDistortion(); }
    Kraxwerke::Distortion& audio() { return Access::distoFxUnit(*mPlug).getAudioChain().getDistortion(); }
    std::vector<double> displayCurve() { return curveOf(display()); }
    std::vector<double> audioCurve() { return curveOf(audio()); }
    static std::vector<double> curveOf(const Kraxwerke::Distortion& d)
    {
        const double* data = d.getLutData();
        // Returns a copy, so a curve read before an edit can be compared with one read after it.
        return std::vector<double>(data, data + 512);
    }
    // Both chains hold the curve.
    void setCurve(const std::vector<double>& curve)
    {
        // One lock spans both writes, so code that holds the same mutex cannot see the chains with
        // different curves.
        std::lock_guard<std::recursive_mutex> lock(mPlug->GetMutex());
        display().setLutData(curve.data(), 512);
        audio().setLutData(curve.data(), 512);
    }
    // These are the control's own entries, with the sign opposite to the curve: a point of -1 is
    // the top, curve value +1.
    std::vector<double> points(const Kraxwerke::IKxDistortionCurveEditor& control)
    {
        std::vector<double> result;
        for (int i = 0; i < control.getEntryCount(); ++i)
            result.push_back(control.getPoint(i));
        return result;
    }

    // Mouse events, as a window delivers them.
    void press(int x, int y, const IMouseMod& mod = IMouseMod(true)) { mGraphics->OnMouseDown(x, y, mod); }
    void drag(int x, int y, const IMouseMod& mod = IMouseMod(true)) { mGraphics->OnMouseDrag(x, y, mod); }
    void release(int x, int y, const IMouseMod& mod = IMouseMod(true)) { mGraphics->OnMouseUp(x, y, mod); }
    void click(int x, int y, const IMouseMod& mod = IMouseMod(true))
    {
        press(x, y, mod);
        release(x, y, mod);
    }
    void tick() { mGraphics->tick(); }
    void block()
    {
        // The buffers belong to the rig and are overwritten by each call, so blocks must come from
        // one thread at a time.
        double* out[2] = { mLeft.data(), mRight.data() };
        mPlug->LockMutexAndProcessDoubleReplacing(nullptr, out, kBlock);
    }

private:
    // Declared first because the pointers below are fetched from it during construction; members
    // are initialised in this order.
    std::unique_ptr<ZorbVexor> mPlug;
    IGraphics* mGraphics = nullptr;
    Kraxwerke::IKxDistortionCurveEditor* mEditor = nullptr;
    Kraxwerke::IKxDistortionCurveEditor* mPreview = nullptr;
    std::vector<double> mLeft = std::vector<double>(kBlock);
    std::vector<double> mRight = std::vector<double>(kBlock);
};
