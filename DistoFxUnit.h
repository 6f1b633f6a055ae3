#pragma once

#include "DistortionDataProvider.h"
#include "DistortionFx.h"

namespace Kraxwerke {

// The distortion effect unit: two chains with the same settings on one curve
// catalogue. The audio chain processes the sound; the display chain never
// sees audio and serves the editor (curve and shaper displays, the rate
// caption, curve exports and the curve that programs and the state save).
//
// Every setter and every curve change goes to the display chain first, then
// to the audio chain, so the two never drift apart.
//
// Threads: the core holds the plug-in's mutex around every call;
// applyCurveAction may run on the audio thread at a block start.
class DistoFxUnit {
public:
    DistoFxUnit();

    DistoFxUnit(const DistoFxUnit&) = delete;
    DistoFxUnit& operator=(const DistoFxUnit&) = delete;

    // Both distortions copy their type curves from the catalogue. Once,
    // before anything processes.
    void init();

    // The display chain's displays. A count of 0 or less writes nothing into
    // its array; the curve display takes at most 65535 points.
    void updateDistoGuiData(double* curveValues, int curveCount, double* waveValues, int waveCount);
    void updateDynShaperGuiData(double* curveValues, int curveCount, double* waveValues, int waveCount);

    void setSampleRate(double rate);
    void setBlockSize(int frames);
    void setBypass(bool bypass);

    // One parameter of the unit (tags 104 to 116) on both chains. False, and
    // nothing changed, for any other tag and for a non-finite value.
    bool setParameter(int tag, double value);

    // A curve action (Types::eDistoCurveAction) applied once on the display
    // chain and copied to the audio chain, so both hold the same curve even
    // after "Add Noise". Allocates nothing.
    void applyCurveAction(int action);

    DistortionFx& getDisplayChain() { return mDisplayChain; }
    const DistortionFx& getDisplayChain() const { return mDisplayChain; }
    DistortionFx& getAudioChain() { return mAudioChain; }
    const DistortionFx& getAudioChain() const { return mAudioChain; }
    DistortionDataProvider& getDataProvider() { return mProvider; }
    const DistortionDataProvider& getDataProvider() const { return mProvider; }

private:
    // The order matters. Both chains bind a reference to the catalogue
    // before it is built: nothing reads through it before init(). The
    // catalogue is destroyed first, so no chain may read it on destruction.
    DistortionFx mDisplayChain;
    DistortionFx mAudioChain;
    DistortionDataProvider mProvider;
};

} // namespace Kraxwerke
