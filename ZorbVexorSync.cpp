/*
 * Sets the ring modulator's rate from the last note played, and hands LFO, delay and phaser sync
 * to the members that carry it out.
 */
#include "ZorbVexor.h"

#include "IGraphics.h"
#include "ParameterTags.h"

#include <algorithm>
#include <mutex>

using namespace Kraxwerke;

void ZorbVexor::onSyncAction(eKxSync kind, double ratio)
{
    switch (kind) {
    case kKxSyncRingModNote: {
        // Set directly, not through the change handlers, but still never
        // while a block runs.
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        // With a ratio of 2 and a last note of 440 Hz this asks for 880 Hz; the cap keeps the
        // normalised v at 1 or below.
        const double hz = std::min(RingModulator::kMaxRingRate,
                                   ratio * mLastNoteFrequency.load(std::memory_order_relaxed));
        const double v = hz / RingModulator::kMaxRingRate;
        mProgram.ringMod.frequency = v;
        mRingModulator.setFrequency(v);
        if (IGraphics* gui = GetGUI())
            gui->SetParameterFromPlug(Synth::kRingModulationFrequency, v, true);
        GetParam(Synth::kRingModulationFrequency)->SetNormalized(v);
        break;
    }
    case kKxSyncLfo1:
    case kKxSyncLfo2:
    case kKxSyncLfo3:
        // The kind's number serves as the oscillator number, so these enumerators must match the
        // numbers onTempoChanged counts from 1.
        applyLfoTempoSync(static_cast<int>(kind));
        break;
    default:
        break;
    }
}

void ZorbVexor::onTempoChanged()
{
    // Oscillators whose stored sync is 0 or less are left alone.
    for (int osc = 1; osc <= kNumOscillators; ++osc)
        if (oscProgram(osc).lfoTempoSync > 0.0)
            applyLfoTempoSync(osc);
    mTempoDelay.setTempo(GetTempo());
    if (mHostInfoText != nullptr)
        mHostInfoText->SetDirty(true);
}

void ZorbVexor::onTempoSyncAction()
{
    applyPhaserTempoSync();
}
