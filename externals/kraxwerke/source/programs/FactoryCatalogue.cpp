/*
 * Puts the 128 factory programs in one fixed order, splits that order into twelve named menu
 * groups and builds them all into one vector. A single number ties the parts together: a program's
 * position in kBuilders, the number its Init_ method passes to buildFactoryProgram and its place
 * in the returned vector must be the same. getFreePrograms walks the group sizes and runs the
 * builders in sequence on one working program, copying it after each run. factoryBuilder opens the
 * same table by index, which applyBase uses when an entry starts from another program.
 */
#include "FactoryProgramData.h"
#include "SynthProgram.h"

#include <cassert>

namespace Kraxwerke {

namespace {

// A group holds only its length, not its start, so its first index is the sum of the sizes before
// it.
struct MenuGroup {
    const char* name;
    // Number of consecutive kBuilders entries that belong to the group.
    int32_t size;
};

// The sizes must add up to kNumFactoryPrograms: 15 + 16 + 23 + 10 + 13 + 5 + 6 + 8 + 19 + 3 + 5 +
// 5 = 128. A larger sum would make getFreePrograms index past kBuilders, and a smaller one would
// drop programs from the end. Moving a program across a group border means changing two sizes as
// well as its position.
constexpr MenuGroup kMenuGroups[] = {
    {"Basic Kicks", 15},     {"Hardcore Kicks", 16}, {"Industrial Kicks", 23},     {"Drums & FX", 10},
    {"Basses", 13},          {"String Instruments", 5}, {"Wind Instruments", 6}, {"Pads", 8},
    {"Synth Sounds", 19},    {"Mallet and Bells", 3}, {"Chord Sounds", 5},        {"Arpeggiators", 5},
};

// In catalogue order.
constexpr SynthProgram::Builder kBuilders[Factory::kNumFactoryPrograms] = {
    &SynthProgram::Init_Basic_Bassdrum1,
    &SynthProgram::Init_Basic_Bassdrum2,
    &SynthProgram::Init_Basic_Bassdrum3,
    &SynthProgram::Init_Basic_Kickdrum1,
    &SynthProgram::Init_Basic_Kickdrum2,
    &SynthProgram::Init_Tight_Kick,
    &SynthProgram::Init_HipHop_Beat,
    &SynthProgram::Init_808_Sub_Thumper,
    &SynthProgram::Init_909_Click_Punch,
    &SynthProgram::Init_909_Machine_Stomp,
    &SynthProgram::Init_Trap_Kick,
    &SynthProgram::Init_ElectronicKick,
    &SynthProgram::Init_DrumAndBassStomp,
    &SynthProgram::Init_Pulse_Beat,
    &SynthProgram::Init_LaserKick,
    &SynthProgram::Init_OldschoolBassdrum1,
    &SynthProgram::Init_OldschoolBassdrum2,
    &SynthProgram::Init_OldschoolBassdrum3,
    &SynthProgram::Init_StraightHardcoreKick,
    &SynthProgram::Init_Mainstream1,
    &SynthProgram::Init_Mainstream2,
    &SynthProgram::Init_NextMillennium,
    &SynthProgram::Init_Darkcore,
    &SynthProgram::Init_Darkcore2,
    &SynthProgram::Init_Rawstyle,
    &SynthProgram::Init_RAVLOK_Bassdrum,
    &SynthProgram::Init_RAVLOK_KickDrum,
    &SynthProgram::Init_PlexiDrum,
    &SynthProgram::Init_LowQBassdrum,
    &SynthProgram::Init_Reborn,
    &SynthProgram::Init_GabberKick,
    &SynthProgram::Init_IndustrialBassdrum,
    &SynthProgram::Init_FoundryCollapseKick,
    &SynthProgram::Init_DeepUndergroundBeat,
    &SynthProgram::Init_BassMegastructure,
    &SynthProgram::Init_KillerBeat,
    &SynthProgram::Init_FrenchcoreKick,
    &SynthProgram::Init_BounceKick,
    &SynthProgram::Init_VarnoviaKickdrum,
    &SynthProgram::Init_PelvarKickdrum1,
    &SynthProgram::Init_PelvarKickdrum2,
    &SynthProgram::Init_DaZorbPusher,
    &SynthProgram::Init_HighPerformanceBeat,
    &SynthProgram::Init_KraxWerkeKickdrum1,
    &SynthProgram::Init_KraxWerkeKickdrum2,
    &SynthProgram::Init_ZorbVexer,
    &SynthProgram::Init_DarkMatterDetector,
    &SynthProgram::Init_IndustrialCrunch,
    &SynthProgram::Init_NVolteBassdrum1,
    &SynthProgram::Init_NVolteBassdrum2,
    &SynthProgram::Init_DirtyBeat,
    &SynthProgram::Init_TerrorcoreBeat,
    &SynthProgram::Init_SpeedcoreKick,
    &SynthProgram::Init_UptempoPunisher,
    &SynthProgram::Init_Drum_Body,
    &SynthProgram::Init_Ride_Cymbal,
    &SynthProgram::Init_Closed_Hihat,
    &SynthProgram::Init_Open_Hihat,
    &SynthProgram::Init_SnareDrumSoft,
    &SynthProgram::Init_SnareDrum,
    &SynthProgram::Init_ACoderAteMyPigeon,
    &SynthProgram::Init_SilverSubmarine,
    &SynthProgram::Init_LaserFx,
    &SynthProgram::Init_OceanWaves,
    &SynthProgram::Init_RawBassground,
    &SynthProgram::Init_FusionBass,
    &SynthProgram::Init_WaveAlchemy,
    &SynthProgram::Init_AcidBass,
    &SynthProgram::Init_EventHorizonBass,
    &SynthProgram::Init_TheShadowOutOfBass,
    &SynthProgram::Init_UndergroundDubBass1,
    &SynthProgram::Init_TheSorceryOfBass,
    &SynthProgram::Init_DeadlySpellDBBass,
    &SynthProgram::Init_TheHolyZorb,
    &SynthProgram::Init_ReeseMachine,
    &SynthProgram::Init_WobbleReactor,
    &SynthProgram::Init_NeuroMutation,
    &SynthProgram::Init_ObsidianBow,
    &SynthProgram::Init_Guitar,
    &SynthProgram::Init_ErichZannViolin,
    &SynthProgram::Init_VirtualCello,
    &SynthProgram::Init_VirtualBanjo,
    &SynthProgram::Init_GlassDuneReed,
    &SynthProgram::Init_Chinese_Flute,
    &SynthProgram::Init_VirtualHorn,
    &SynthProgram::Init_VirtualHarmonica,
    &SynthProgram::Init_Harmonica,
    &SynthProgram::Init_Dark_Organ,
    &SynthProgram::Init_AuroraUndertow,
    &SynthProgram::Init_SynthChoir,
    &SynthProgram::Init_VelvetHalo,
    &SynthProgram::Init_RelicPad,
    &SynthProgram::Init_RawStructuredPad,
    &SynthProgram::Init_SpaceCutPad,
    &SynthProgram::Init_ProphecyPad,
    &SynthProgram::Init_DeliriumPad,
    &SynthProgram::Init_AlphaSaw,
    &SynthProgram::Init_PhaseRunnerSaw,
    &SynthProgram::Init_SquareCore_Lead,
    &SynthProgram::Init_TwinPulse_Lead,
    &SynthProgram::Init_NeonPulse,
    &SynthProgram::Init_BeverlySynth,
    &SynthProgram::Init_LiquidSawMotion,
    &SynthProgram::Init_TranceMotion,
    &SynthProgram::Init_HyperSawNova,
    &SynthProgram::Init_RaveRenegade,
    &SynthProgram::Init_GabberRebellion,
    &SynthProgram::Init_DarkShadowPhantom,
    &SynthProgram::Init_ExothermicHardstyleLead,
    &SynthProgram::Init_EndothermicHardcoreLead,
    &SynthProgram::Init_MetalRipper,
    &SynthProgram::Init_CyberRealizm,
    &SynthProgram::Init_HighAboveTheSky,
    &SynthProgram::Init_AYSynth,
    &SynthProgram::Init_BigPitcher,
    &SynthProgram::Init_Vibes,
    &SynthProgram::Init_TubularBells,
    &SynthProgram::Init_CelestialEcho,
    &SynthProgram::Init_JorrysHappyChord,
    &SynthProgram::Init_Positive_Dub_Madness,
    &SynthProgram::Init_RaveAccelerator,
    &SynthProgram::Init_RaveInjection,
    &SynthProgram::Init_ClubAnnihilator,
    &SynthProgram::Init_ChiptuneVexorD16,
    &SynthProgram::Init_ChiptuneVexorM16,
    &SynthProgram::Init_8BitRetroMajor,
    &SynthProgram::Init_8BitRetroMinor,
    &SynthProgram::Init_1980GameNation,
};

} // namespace

namespace Factory {

// Looks up the builder without running it; the caller applies the returned member pointer to a
// program of its choice.
SynthProgram::Builder factoryBuilder(int index)
{
    // The range is a precondition checked only where asserts are enabled; with NDEBUG defined, the
    // caller alone must keep index within 0..127.
    assert(index >= 0 && index < kNumFactoryPrograms);
    return kBuilders[index];
}

} // namespace Factory

// Returns the programs in catalogue order and, if groups is given, describes each menu group as a
// half-open range into that vector. Basic Kicks becomes 0 to 15 and Hardcore Kicks 15 to 31, so
// one group's end is the next one's start. Passing null skips the ranges and leaves the programs
// unchanged.
std::vector<SynthProgram> SynthProgram::getFreePrograms(std::vector<PresetMenuGroup>* groups)
{
    // Old content must go first, because the loop takes an empty list as the sign that no earlier
    // group needs closing.
    if (groups != nullptr)
        groups->clear();
    // One object serves all builders, so each starts from the state the previous one left. A field
    // that an entry's base, blocks and rows do not write keeps its earlier value, which makes the
    // build order matter.
    SynthProgram working;
    std::vector<SynthProgram> programs;
    // The final count is known, so the vector allocates once and does not have to move finished
    // programs while growing.
    programs.reserve(Factory::kNumFactoryPrograms);
    // Runs through the whole catalogue and is not reset between groups, unlike k, which counts
    // within one group.
    int index = 0;
    for (const MenuGroup& group : kMenuGroups) {
        // Taken before the group's programs are added, so it is the index of the first of them: 0
        // for the first group, 15 for the second, 31 for the third.
        const auto first = static_cast<int32_t>(programs.size());
        if (groups != nullptr) {
            // Closes the previous group at the point where this one begins. The first group has no
            // predecessor, and calling back() on an empty vector would be undefined.
            if (!groups->empty())
                groups->back().endIndex = first;
            // The end starts out equal to the beginning, an empty range, until the next group or
            // the line after the loop sets it.
            groups->push_back({group.name, first, first});
        }
        // Both counters advance together, so k = 2 in the third group, which starts at 31, runs
        // builder 33.
        for (int32_t k = 0; k < group.size; ++k, ++index) {
            (working.*kBuilders[index])();
            // Stores a copy, so later builders can change the working program without touching the
            // entries already in the vector.
            programs.push_back(working);
        }
    }
    // No further group follows to close the last one, so its end is set here to the full count,
    // 128. The call to back() is valid because kMenuGroups is not empty.
    if (groups != nullptr)
        groups->back().endIndex = static_cast<int32_t>(programs.size());
    return programs;
}

// These methods exist because a Builder is called without arguments, so each binds one catalogue
// number. That number has to equal the method's position in kBuilders; otherwise a menu position,
// or an entry derived from it, would deliver another program than the table says.
void SynthProgram::Init_Basic_Bassdrum1() { buildFactoryProgram(0); }
void SynthProgram::Init_Basic_Bassdrum2() { buildFactoryProgram(1); }
void SynthProgram::Init_Basic_Bassdrum3() { buildFactoryProgram(2); }
void SynthProgram::Init_Basic_Kickdrum1() { buildFactoryProgram(3); }
void SynthProgram::Init_Basic_Kickdrum2() { buildFactoryProgram(4); }
void SynthProgram::Init_Tight_Kick() { buildFactoryProgram(5); }
void SynthProgram::Init_HipHop_Beat() { buildFactoryProgram(6); }
void SynthProgram::Init_808_Sub_Thumper() { buildFactoryProgram(7); }
void SynthProgram::Init_909_Click_Punch() { buildFactoryProgram(8); }
void SynthProgram::Init_909_Machine_Stomp() { buildFactoryProgram(9); }
void SynthProgram::Init_Trap_Kick() { buildFactoryProgram(10); }
void SynthProgram::Init_ElectronicKick() { buildFactoryProgram(11); }
void SynthProgram::Init_DrumAndBassStomp() { buildFactoryProgram(12); }
void SynthProgram::Init_Pulse_Beat() { buildFactoryProgram(13); }
void SynthProgram::Init_LaserKick() { buildFactoryProgram(14); }
// Hardcore Kicks start here and cover 15 to 30. When the loop reaches this program the vector
// holds 15 entries, and that size becomes the end of Basic Kicks.
void SynthProgram::Init_OldschoolBassdrum1() { buildFactoryProgram(15); }
void SynthProgram::Init_OldschoolBassdrum2() { buildFactoryProgram(16); }
void SynthProgram::Init_OldschoolBassdrum3() { buildFactoryProgram(17); }
void SynthProgram::Init_StraightHardcoreKick() { buildFactoryProgram(18); }
void SynthProgram::Init_Mainstream1() { buildFactoryProgram(19); }
void SynthProgram::Init_Mainstream2() { buildFactoryProgram(20); }
void SynthProgram::Init_NextMillennium() { buildFactoryProgram(21); }
void SynthProgram::Init_Darkcore() { buildFactoryProgram(22); }
void SynthProgram::Init_Darkcore2() { buildFactoryProgram(23); }
void SynthProgram::Init_Rawstyle() { buildFactoryProgram(24); }
void SynthProgram::Init_RAVLOK_Bassdrum() { buildFactoryProgram(25); }
void SynthProgram::Init_RAVLOK_KickDrum() { buildFactoryProgram(26); }
void SynthProgram::Init_PlexiDrum() { buildFactoryProgram(27); }
void SynthProgram::Init_LowQBassdrum() { buildFactoryProgram(28); }
void SynthProgram::Init_Reborn() { buildFactoryProgram(29); }
void SynthProgram::Init_GabberKick() { buildFactoryProgram(30); }
// Industrial Kicks cover 31 to 53, the largest group with 23 programs.
void SynthProgram::Init_IndustrialBassdrum() { buildFactoryProgram(31); }
void SynthProgram::Init_FoundryCollapseKick() { buildFactoryProgram(32); }
void SynthProgram::Init_DeepUndergroundBeat() { buildFactoryProgram(33); }
void SynthProgram::Init_BassMegastructure() { buildFactoryProgram(34); }
void SynthProgram::Init_KillerBeat() { buildFactoryProgram(35); }
void SynthProgram::Init_FrenchcoreKick() { buildFactoryProgram(36); }
void SynthProgram::Init_BounceKick() { buildFactoryProgram(37); }
void SynthProgram::Init_VarnoviaKickdrum() { buildFactoryProgram(38); }
void SynthProgram::Init_PelvarKickdrum1() { buildFactoryProgram(39); }
void SynthProgram::Init_PelvarKickdrum2() { buildFactoryProgram(40); }
void SynthProgram::Init_DaZorbPusher() { buildFactoryProgram(41); }
void SynthProgram::Init_HighPerformanceBeat() { buildFactoryProgram(42); }
void SynthProgram::Init_KraxWerkeKickdrum1() { buildFactoryProgram(43); }
void SynthProgram::Init_KraxWerkeKickdrum2() { buildFactoryProgram(44); }
void SynthProgram::Init_ZorbVexer() { buildFactoryProgram(45); }
void SynthProgram::Init_DarkMatterDetector() { buildFactoryProgram(46); }
void SynthProgram::Init_IndustrialCrunch() { buildFactoryProgram(47); }
void SynthProgram::Init_NVolteBassdrum1() { buildFactoryProgram(48); }
void SynthProgram::Init_NVolteBassdrum2() { buildFactoryProgram(49); }
void SynthProgram::Init_DirtyBeat() { buildFactoryProgram(50); }
void SynthProgram::Init_TerrorcoreBeat() { buildFactoryProgram(51); }
void SynthProgram::Init_SpeedcoreKick() { buildFactoryProgram(52); }
void SynthProgram::Init_UptempoPunisher() { buildFactoryProgram(53); }
// Drums & FX cover 54 to 63; the start is 15 + 16 + 23.
void SynthProgram::Init_Drum_Body() { buildFactoryProgram(54); }
void SynthProgram::Init_Ride_Cymbal() { buildFactoryProgram(55); }
void SynthProgram::Init_Closed_Hihat() { buildFactoryProgram(56); }
void SynthProgram::Init_Open_Hihat() { buildFactoryProgram(57); }
void SynthProgram::Init_SnareDrumSoft() { buildFactoryProgram(58); }
void SynthProgram::Init_SnareDrum() { buildFactoryProgram(59); }
void SynthProgram::Init_ACoderAteMyPigeon() { buildFactoryProgram(60); }
void SynthProgram::Init_SilverSubmarine() { buildFactoryProgram(61); }
void SynthProgram::Init_LaserFx() { buildFactoryProgram(62); }
void SynthProgram::Init_OceanWaves() { buildFactoryProgram(63); }
// Basses cover 64 to 76. Inserting a program before this point shifts every later number, and with
// it the base numbers that derived entries hold, since from() refers to a program by index and not
// by name.
void SynthProgram::Init_RawBassground() { buildFactoryProgram(64); }
void SynthProgram::Init_FusionBass() { buildFactoryProgram(65); }
void SynthProgram::Init_WaveAlchemy() { buildFactoryProgram(66); }
void SynthProgram::Init_AcidBass() { buildFactoryProgram(67); }
void SynthProgram::Init_EventHorizonBass() { buildFactoryProgram(68); }
void SynthProgram::Init_TheShadowOutOfBass() { buildFactoryProgram(69); }
void SynthProgram::Init_UndergroundDubBass1() { buildFactoryProgram(70); }
void SynthProgram::Init_TheSorceryOfBass() { buildFactoryProgram(71); }
void SynthProgram::Init_DeadlySpellDBBass() { buildFactoryProgram(72); }
void SynthProgram::Init_TheHolyZorb() { buildFactoryProgram(73); }
void SynthProgram::Init_ReeseMachine() { buildFactoryProgram(74); }
void SynthProgram::Init_WobbleReactor() { buildFactoryProgram(75); }
void SynthProgram::Init_NeuroMutation() { buildFactoryProgram(76); }
// String Instruments cover 77 to 81.
void SynthProgram::Init_ObsidianBow() { buildFactoryProgram(77); }
void SynthProgram::Init_Guitar() { buildFactoryProgram(78); }
void SynthProgram::Init_ErichZannViolin() { buildFactoryProgram(79); }
void SynthProgram::Init_VirtualCello() { buildFactoryProgram(80); }
void SynthProgram::Init_VirtualBanjo() { buildFactoryProgram(81); }
// Wind Instruments cover 82 to 87.
void SynthProgram::Init_GlassDuneReed() { buildFactoryProgram(82); }
void SynthProgram::Init_Chinese_Flute() { buildFactoryProgram(83); }
void SynthProgram::Init_VirtualHorn() { buildFactoryProgram(84); }
void SynthProgram::Init_VirtualHarmonica() { buildFactoryProgram(85); }
void SynthProgram::Init_Harmonica() { buildFactoryProgram(86); }
void SynthProgram::Init_Dark_Organ() { buildFactoryProgram(87); }
// Pads cover 88 to 95. Membership follows from position alone; whether a program also starts from
// the pad base is decided separately by the base in its own entry.
void SynthProgram::Init_AuroraUndertow() { buildFactoryProgram(88); }
void SynthProgram::Init_SynthChoir() { buildFactoryProgram(89); }
void SynthProgram::Init_VelvetHalo() { buildFactoryProgram(90); }
void SynthProgram::Init_RelicPad() { buildFactoryProgram(91); }
void SynthProgram::Init_RawStructuredPad() { buildFactoryProgram(92); }
void SynthProgram::Init_SpaceCutPad() { buildFactoryProgram(93); }
void SynthProgram::Init_ProphecyPad() { buildFactoryProgram(94); }
void SynthProgram::Init_DeliriumPad() { buildFactoryProgram(95); }
// Synth Sounds cover 96 to 114, so the vector holds 96 programs when this group opens.
void SynthProgram::Init_AlphaSaw() { buildFactoryProgram(96); }
void SynthProgram::Init_PhaseRunnerSaw() { buildFactoryProgram(97); }
void SynthProgram::Init_SquareCore_Lead() { buildFactoryProgram(98); }
void SynthProgram::Init_TwinPulse_Lead() { buildFactoryProgram(99); }
void SynthProgram::Init_NeonPulse() { buildFactoryProgram(100); }
void SynthProgram::Init_BeverlySynth() { buildFactoryProgram(101); }
void SynthProgram::Init_LiquidSawMotion() { buildFactoryProgram(102); }
void SynthProgram::Init_TranceMotion() { buildFactoryProgram(103); }
void SynthProgram::Init_HyperSawNova() { buildFactoryProgram(104); }
void SynthProgram::Init_RaveRenegade() { buildFactoryProgram(105); }
void SynthProgram::Init_GabberRebellion() { buildFactoryProgram(106); }
void SynthProgram::Init_DarkShadowPhantom() { buildFactoryProgram(107); }
void SynthProgram::Init_ExothermicHardstyleLead() { buildFactoryProgram(108); }
void SynthProgram::Init_EndothermicHardcoreLead() { buildFactoryProgram(109); }
void SynthProgram::Init_MetalRipper() { buildFactoryProgram(110); }
void SynthProgram::Init_CyberRealizm() { buildFactoryProgram(111); }
void SynthProgram::Init_HighAboveTheSky() { buildFactoryProgram(112); }
void SynthProgram::Init_AYSynth() { buildFactoryProgram(113); }
void SynthProgram::Init_BigPitcher() { buildFactoryProgram(114); }
// Mallet and Bells cover 115 to 117, the smallest group, for which k only runs from 0 to 2.
void SynthProgram::Init_Vibes() { buildFactoryProgram(115); }
void SynthProgram::Init_TubularBells() { buildFactoryProgram(116); }
void SynthProgram::Init_CelestialEcho() { buildFactoryProgram(117); }
// Chord Sounds cover 118 to 122.
void SynthProgram::Init_JorrysHappyChord() { buildFactoryProgram(118); }
void SynthProgram::Init_Positive_Dub_Madness() { buildFactoryProgram(119); }
void SynthProgram::Init_RaveAccelerator() { buildFactoryProgram(120); }
void SynthProgram::Init_RaveInjection() { buildFactoryProgram(121); }
void SynthProgram::Init_ClubAnnihilator() { buildFactoryProgram(122); }
// Arpeggiators cover 123 to 127 and are the group whose end is set after the loop.
void SynthProgram::Init_ChiptuneVexorD16() { buildFactoryProgram(123); }
void SynthProgram::Init_ChiptuneVexorM16() { buildFactoryProgram(124); }
void SynthProgram::Init_8BitRetroMajor() { buildFactoryProgram(125); }
void SynthProgram::Init_8BitRetroMinor() { buildFactoryProgram(126); }
// The highest valid number, one below kNumFactoryPrograms. Adding a program after it means raising
// that constant, extending kBuilders and the last group size, and supplying an entry for index
// 128.
void SynthProgram::Init_1980GameNation() { buildFactoryProgram(127); }

} // namespace Kraxwerke
