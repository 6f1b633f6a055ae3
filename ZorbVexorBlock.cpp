/*
 * Renders the synthesizer's audio block by block. A host call is cut into pieces no longer than
 * the internal buses, and each piece takes the same path: editor requests, voices, effect chain,
 * bass layer, clipper, bypass crossfade, then volume and balance, before the peaks and displays
 * read the result. The stages pass samples on through the member buses and then through the host's
 * output channels, which they rewrite in place, so their order shapes the sound. Gains glide
 * through smoothers that keep their value between blocks.
 */
#include "ZorbVexor.h"

#include "DisplayPublish.h"
#include "ZorbVexorControls.h"

#include <algorithm>
#include <atomic>
#include <cassert>

using namespace Kraxwerke;

namespace {

constexpr int kTestNoteVelocity = 127;

// A host without an input buffer passes null channels, or none at all.
void zeroChannels(double** channels, int n)
{
    if (channels == nullptr || n <= 0)
        return;
    for (int c = 0; c < 2; ++c)
        if (channels[c] != nullptr)
            std::fill_n(channels[c], n, 0.0);
}

} // namespace

void ZorbVexor::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
    const int size = mMainBus.size();
    // Before the first Reset there is nowhere to render into.
    if (size == 0) {
        zeroChannels(outputs, nFrames);
        return;
    }
    // The synthesizer takes no audio input.
    zeroChannels(inputs, nFrames);

    // A call longer than the buffers runs as consecutive blocks; a call of 0
    // samples still serves the block-boundary requests.
    const int total = std::max(nFrames, 0);
    // With buses of 512 samples, a call of 1200 runs as blocks of 512, 512 and 176. A call of 0
    // still runs one empty block, so outputs must hold two channel pointers even then.
    int done = 0;
    do {
        const int n = std::min(total - done, size);
        double* out[2] = {outputs[0] + done, outputs[1] + done};
        processBlock(out, n);
        done += n;
    } while (done < total);
}

void ZorbVexor::processBlock(double** outputs, int nFrames)
{
    const double tempo = GetTempo();
    mTempoDelay.setTempo(tempo);

    mMainBus.clear();
    mBassLayerBus.clear();
    mSideBusA.clear();
    mSideBusB.clear();
    mModulationFrames.clear();

    // The button's MIDI goes in before the voices run, so the receiver has it when this block's
    // samples are stepped.
    ProcessVirtualKeyboard();
    serveLoadedWaveform();
    runVoices(nFrames);
    limitSideBuses(nFrames);
    processBassLayerFilter(nFrames);

    ProcessDistoFx(mMainBus.channels(), nFrames);
    std::copy_n(mEffectBus.channel(0), nFrames, outputs[0]);
    std::copy_n(mEffectBus.channel(1), nFrames, outputs[1]);

    // The bass layer joins after the effect chain, so the chain does not shape it, but the clipper
    // does. The crossfade then blends this clipped sum with the main bus.
    mixBassLayer(outputs, nFrames);
    mClipper.process(outputs, outputs, nFrames);
    crossfadeBypass(outputs, nFrames);
    applyVolumeAndBalance(outputs, nFrames);
    detectMaxLevels(outputs[0], outputs[1], nFrames);
    feedDisplays(outputs, nFrames);

    mMidiReceiver.endBlock(nFrames);

    // A curve drawn while audio plays is taken here, between two blocks.
    if (mDistoCurveEditor != nullptr && mDistoCurveEditor->takeChanged())
        updateDistoCurveValuesFromGUI();

    // The standalone tempo is constant, so this never acts: it would change
    // parameters from inside a block.
    assert(tempo == mStoredTempo && "the tempo changed during playback");
    if (tempo != mStoredTempo) {
        mStoredTempo = tempo;
        onTempoChanged();
    }
}

void ZorbVexor::ProcessVirtualKeyboard()
{
    if (mPlayButton == nullptr)
        return;
    const IKxPlayButton::Request request = mPlayButton->take();
    if (request.note <= 0)
        return;
    if (request.kind != IKxPlayButton::kRequestNoteOff && request.kind != IKxPlayButton::kRequestRetrigger)
        return;
    IMidiMsg msg;
    // Both request kinds begin with a note-off, so a retrigger ends the note before starting it
    // again.
    msg.MakeNoteOffMsg(request.note, 0);
    mMidiReceiver.onMessageReceived(&msg);
    if (request.kind == IKxPlayButton::kRequestRetrigger) {
        msg.MakeNoteOnMsg(request.note, kTestNoteVelocity, 0);
        mMidiReceiver.onMessageReceived(&msg);
    }
}

void ZorbVexor::serveLoadedWaveform()
{
    if (!mWaveformProvider.isWaveformPending())
        return;
    mWaveformProvider.updateLoadedWaveform();
    const KXSynthProgram::OscProgram* osc[kNumOscillators] = {&mProgram.osc1params, &mProgram.osc2params,
                                                              &mProgram.osc3params};
    for (int k = 0; k < kNumOscillators; ++k) {
        mWaveformProvider.updateGUIData(osc[k]->waveform, osc[k]->startPhase - 0.5, mWaveformScratch.data(),
                                        kOscWaveformPoints);
        publishDisplayPoints(mOscWaveformGuiData[k], mWaveformScratch);
    }
    for (IControl* display : mOscWaveformDisplays)
        markDirty(display);
}

void ZorbVexor::runVoices(int nFrames)
{
    // On each sample the receiver advances before the voice manager. The audio is rendered
    // afterwards, in one call for the whole block.
    for (int i = 0; i < nFrames; ++i) {
        mMidiReceiver.advance();
        mVoiceManager.nextSample();
    }
    mVoiceManager.process(mMainBus.channels(), mBassLayerBus.channel(0), mSideBusA.channel(0), mSideBusB.channel(0),
                          mModulationFrames.channel(0), nFrames);
}

void ZorbVexor::limitSideBuses(int nFrames)
{
    for (double* bus : {mSideBusA.channel(0), mSideBusB.channel(0)})
        for (int i = 0; i < nFrames; ++i)
            bus[i] = std::clamp(bus[i], -1.0, 1.0);
}

void ZorbVexor::processBassLayerFilter(int nFrames)
{
    if (mProgram.bassLayerToFilter != 1.0)
        return;
    // The layer is mono but the filter works on two channels, so the right one gets a copy. The
    // mix reads only the left result.
    std::copy_n(mBassLayerBus.channel(0), nFrames, mBassLayerBus.channel(1));
    mBassLayerFilterUnit.process(mBassLayerBus.channels(), nFrames);
    mBassLayerDumpExpand.process(mBassLayerBus.channels(), nFrames);
}

void ZorbVexor::mixBassLayer(double** outputs, int nFrames)
{
    const double* bass = mBassLayerBus.channel(0);
    // Solo replaces the effect output instead of adding to it, so it skips the settled path below,
    // which adds. The glide still advances.
    const bool solo = mProgram.bassLayerSolo == 1.0;
    // Settled, the glide gives every sample the same amount.
    if (!solo && mBassLayerSmoother.isSettledFlushed(mProgram.bassLayerAmount)) {
        const double amount = mBassLayerSmoother.value;
        for (int i = 0; i < nFrames; ++i) {
            const double x = amount * bass[i];
            outputs[0][i] += x;
            outputs[1][i] += x;
        }
        return;
    }
    for (int i = 0; i < nFrames; ++i) {
        const double x = mBassLayerSmoother.nextFlushed(mProgram.bassLayerAmount) * bass[i];
        if (solo) {
            outputs[0][i] = x;
            outputs[1][i] = x;
        } else {
            outputs[0][i] += x;
            outputs[1][i] += x;
        }
    }
}

void ZorbVexor::crossfadeBypass(double** outputs, int nFrames)
{
    const double* dryLeft = mMainBus.channel(0);
    const double* dryRight = mMainBus.channel(1);
    // The amount y is the dry share: 0 gives only the processed signal, 1 only the main bus, and
    // 0.25 three quarters processed and one quarter dry. The main bus must therefore still hold
    // the dry signal after the chain has run. An empty block leaves mBypassAmount unchanged.
    if (nFrames > 0 && mBypassSmoother.isSettledFlushed(mProgram.bypassFX)) {
        const double y = mBypassSmoother.value;
        mBypassAmount = y;
        for (int i = 0; i < nFrames; ++i) {
            outputs[0][i] = outputs[0][i] * (1.0 - y) + y * dryLeft[i];
            outputs[1][i] = outputs[1][i] * (1.0 - y) + y * dryRight[i];
        }
        return;
    }
    for (int i = 0; i < nFrames; ++i) {
        const double y = mBypassSmoother.nextFlushed(mProgram.bypassFX);
        mBypassAmount = y;
        outputs[0][i] = outputs[0][i] * (1.0 - y) + y * dryLeft[i];
        outputs[1][i] = outputs[1][i] * (1.0 - y) + y * dryRight[i];
    }
}

void ZorbVexor::applyVolumeAndBalance(double** outputs, int nFrames)
{
    // Constant gains are right only once both glides have settled. Balance turns down the far side
    // and leaves the near one at full volume: with v = 0.8, p = 0.75 gives left 0.4 and right 0.8,
    // p = 0.25 the reverse, and p = 0.5 gives 0.8 on both.
    if (mVolumeSmoother.isSettledFlushed(mProgram.outVolume) && mBalanceSmoother.isSettledFlushed(mProgram.outPan)) {
        const double v = mVolumeSmoother.value;
        const double p = mBalanceSmoother.value;
        const double left = p < 0.5 ? v : v * (1.0 - 2.0 * (p - 0.5));
        const double right = p < 0.5 ? v * 2.0 * p : v;
        for (int i = 0; i < nFrames; ++i) {
            outputs[0][i] *= left;
            outputs[1][i] *= right;
        }
        return;
    }
    for (int i = 0; i < nFrames; ++i) {
        const double v = mVolumeSmoother.nextFlushed(mProgram.outVolume);
        const double p = mBalanceSmoother.nextFlushed(mProgram.outPan);
        if (p < 0.5) {
            outputs[0][i] *= v;
            outputs[1][i] *= v * 2.0 * p;
        } else {
            outputs[0][i] *= v * (1.0 - 2.0 * (p - 0.5));
            outputs[1][i] *= v;
        }
    }
}

// Control pointers stay null when no editor is built, so callers need not test them.
void ZorbVexor::markDirty(IControl* control)
{
    if (control != nullptr)
        control->SetDirty(true);
}
