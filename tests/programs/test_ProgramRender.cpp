#include "ProgramRender.h"
#include "SynthProgram.h"

#include <gtest/gtest.h>

namespace {

// A key held longer than its take is released where the take ends: the take
// keeps its length, still sounds at its end, and nothing rings into the next.
TEST(ProgramRender, KeyHeldPastItsTakeIsReleasedAtItsEnd)
{
    VoiceEngineRig rig(44100.0, 32);
    Kraxwerke::SynthProgram organ; // steady while held
    organ.buildFactoryProgram(87);
    ProgramRender::applyProgramToEngine(organ.getSynthProgram(), rig.host, *rig.voices);

    ProgramRender::EnginePlayer player(rig);
    const SignalLevels::Stereo take = ProgramRender::playNote(player, {60, 3.0, 0.5});

    ASSERT_EQ(take.size(), 22050u);
    const double last50ms = SignalLevels::rms(take, take.size() - 2205, take.size());
    EXPECT_GT(last50ms, 0.5 * SignalLevels::loudestRms(take, rig.sampleRate));
    EXPECT_FALSE(ProgramRender::anyVoicePlays(rig));
}

} // namespace
