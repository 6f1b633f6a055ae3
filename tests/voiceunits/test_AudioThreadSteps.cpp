/*
 * Steps an envelope, an LFO, a pitch envelope and a click sampler together for one second of
 * samples and checks that none of them allocates once set up.
 */
#include "ADSR.h"
#include "AllocCounter.h"
#include "ClickSamples.h"
#include "Modulator.h"
#include "MultiSampler.h"
#include "PitchEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kraxwerke;

TEST(EnvelopeModulatorSamplerSteps, OneSecondAllocatesNothing)
{
    // Set up on the "main thread": everything that may allocate.
    ADSR env("Volume Envelope");
    env.setDuration(0.1);
    env.setAttack(0.1);
    env.setDecay(0.3);
    env.setSustain(0.0);
    env.setRelease(0.2);
    Modulator lfo;
    lfo.setAmount(1.0);
    lfo.setFrequency(0.5);
    lfo.setWaveform(Modulator::kModRandom);
    PitchEnvelope pitch;
    pitch.setPitchAmount(0.7);
    pitch.setPitchDown(0.2);
    MultiSampler clicks;
    addClickSampleSet(clicks, 1);
    clicks.setPosition(0.6);
    env.setStage(ADSR::kStageAttack);
    env.setOutput(0.0);

    double sum = 0.0;
    // Counting starts here, so the setup above may allocate; stop() comes first below, before the
    // other checks run.
    AllocCounter::Scope scope;
    for (int n = 0; n < 44100; ++n) {
        const double t = n / 44100.0;
        sum += env.step() + lfo.step() + pitch.getPitchFactor(t) + clicks.getSample(t)
             + lfo.valueAtPhase(0.3, 2);
    }
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
    EXPECT_EQ(env.getStage(), ADSR::kStageIdle);
    // 0.5 of the default 20 Hz maximum is 10 Hz, about ten cycles in the second.
    EXPECT_GT(lfo.getCycleCount(), 5);
}
