// Every factory program played through the whole plug-in from its preset
// slot, one case per menu group: the engine level's checks, now with the
// effect chain, limiter and output stage in the signal.

#include "FactorySoundCases.h"
#include "PluginPlayer.h"
#include "WorkingFolder.h" // the plug-in reads user tables from relative paths

namespace {

class FactorySound : public testing::TestWithParam<Kraxwerke::PresetMenuGroup> {};

TEST_P(FactorySound, Plugin)
{
    PluginPlayer player(FactorySoundCases::kRate, FactorySoundCases::kBlock);
    FactorySoundCases::expectGroupSounds(player, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, FactorySound, testing::ValuesIn(FactorySoundCases::catalogue().groups),
                         FactorySoundCases::caseName);

} // namespace
