#include "ZorbVexor.h"

#include "ParameterTags.h"

#include <array>

using namespace Kraxwerke;

namespace {

constexpr int kCopiedFields = 5;
static_assert(Synth::kEnvDuration - Synth::kEnvAttack == kCopiedFields - 1);
static_assert(Synth::kFilterDuration - Synth::kFilterAttack == kCopiedFields - 1);

std::array<double, kCopiedFields> timeSettings(const KXSynthProgram::EnvelopeProgram& env)
{
    return {env.attack, env.decay, env.sustain, env.release, env.duration};
}

} // namespace

void ZorbVexor::onArrowAction(eKxArrowAction action)
{
    int firstTag = 0;
    std::array<double, kCopiedFields> values{};
    switch (action) {
    case kKxArrowVolumeToFilter:
        values = timeSettings(mProgram.volumeEnv);
        firstTag = Synth::kFilterAttack;
        break;
    case kKxArrowFilterToVolume:
        values = timeSettings(mProgram.filterEnv);
        firstTag = Synth::kEnvAttack;
        break;
    default:
        return;
    }
    // Attack, decay, sustain, release and duration have consecutive tags in
    // both envelopes. Each change runs the handlers on its own, as a knob's
    // would.
    for (int i = 0; i < kCopiedFields; ++i)
        SetParameterFromGUI(firstTag + i, values[static_cast<std::size_t>(i)]);
}
