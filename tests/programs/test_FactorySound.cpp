// Every factory program played through the voice engine, one case per menu
// group; the checks themselves live in ProgramChecks.h, shared with the
// review tool, so that what passes here is what the review files show.

#include "FactorySoundCases.h"

namespace {

class FactorySound : public testing::TestWithParam<Kraxwerke::PresetMenuGroup> {};

TEST_P(FactorySound, Engine)
{
    VoiceEngineRig rig(FactorySoundCases::kRate, FactorySoundCases::kBlock);
    ProgramRender::EnginePlayer player(rig);
    FactorySoundCases::expectGroupSounds(player, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, FactorySound, testing::ValuesIn(FactorySoundCases::catalogue().groups),
                         FactorySoundCases::caseName);

} // namespace
