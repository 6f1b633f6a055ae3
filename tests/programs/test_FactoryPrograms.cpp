// Every rule the factory catalogue must keep, checked on the built programs.
// The tables here are transcribed by hand and never produced from the program
// data.

#include "FactoryFixture.h"

#include "Distortion.h"
#include "DistortionTypes.h"
#include "WaveformProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace FactoryTest;
using namespace Kraxwerke;

namespace {

// The order matters: CharacteristicSettings uses a value of this enum as the index into its kKinds
// array, so kCommon, kPad, kLegacy and kFrom must stay in step with Factory::BaseKind's kCommon,
// kPad, kLegacy and kDerived as listed there. A new kind needs an entry in both places.
enum TableBase { kCommon, kPad, kLegacy, kFrom };

// One expected program, written down independently of the factory data.
// CatalogueOrderNamesAndBuilders, CharacteristicSettings and DescriptionForm compare the built
// programs with these rows, and DerivedProgramsChangeTheirCountOfFields takes the base programs
// from them.
struct CatalogueRow {
    int index;
    const char* name;
    // Pointer to the member function that turns a default SynthProgram into this program. It is
    // compared with the builder the factory holds at the same index and is also run on a fresh
    // object.
    SynthProgram::Builder builder;
    // Label that must open the description, up to but not including the " - " separator.
    const char* genre;
    struct {
        TableBase kind;
        // Catalogue index of the program this one starts from. It has a meaning for kFrom rows
        // alone, where it points to an earlier row; the other kinds carry -1, and that value is
        // not compared with anything.
        int program;
    } base;
    // Plain index from 0 to 14. The record stores it divided by 14, so a 5 here stands for a
    // stored 5/14.
    int noteMode;
    const char* oscillators[3]; // waveform names, null when off
    const char* distortion;     // type name, null when off
    // Compared bit for bit with the stored value, but just for rows that name a distortion type.
    // In a row with a null type the 0.0 is filler and goes unchecked.
    double amount;
};

// Rows are found by position, so row n must describe program n, and the loops below rely on
// exactly 128 of them. A row left out at the end would be zero-filled, and its index of 0 would
// then fail the first assertion of CatalogueOrderNamesAndBuilders.
constexpr CatalogueRow kCatalogue[128] = {
    {0, "Basic Bass Drum 1", &SynthProgram::Init_Basic_Bassdrum1, "Minimal and Smooth", {kCommon, -1}, 5, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {1, "Basic Bass Drum 2 (soft)", &SynthProgram::Init_Basic_Bassdrum2, "Deep House", {kCommon, -1}, 5, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {2, "Basic Bass Drum 3 (click)", &SynthProgram::Init_Basic_Bassdrum3, "Club Bass Drum", {kCommon, -1}, 5, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {3, "Basic Kick Drum 1", &SynthProgram::Init_Basic_Kickdrum1, "Classic Kick", {kCommon, -1}, 4, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {4, "Basic Kick Drum 2", &SynthProgram::Init_Basic_Kickdrum2, "Electronic Kick", {kCommon, -1}, 4, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {5, "Tight Kick by BRK-364", &SynthProgram::Init_Tight_Kick, "Minimal Techno", {kCommon, -1}, 4, {"Sine", nullptr, nullptr}, "Compressor", 0.2},
    {6, "Oldschool Hip-Hop Beat", &SynthProgram::Init_HipHop_Beat, "Oldschool Hip-Hop", {kCommon, -1}, 5, {"Sine", nullptr, nullptr}, "Soft-Knee Limiter", 0.0},
    {7, "808 Sub Thumper", &SynthProgram::Init_808_Sub_Thumper, "808 Electro", {kCommon, -1}, 6, {"Sine", nullptr, nullptr}, "Linear", 0.0},
    {8, "909 Click Punch", &SynthProgram::Init_909_Click_Punch, "909 Classic Techno", {kCommon, -1}, 5, {"Triangle", "Sine", nullptr}, "Classic Saturation", 0.0},
    {9, "909 Machine Stomp", &SynthProgram::Init_909_Machine_Stomp, "Warehouse Techno", {kCommon, -1}, 6, {"Trapez", "Sine", nullptr}, "Gabber Heritage", 0.0},
    {10, "Trap Kick", &SynthProgram::Init_Trap_Kick, "Trap", {kCommon, -1}, 6, {"Sine", nullptr, nullptr}, "Soft-Knee Limiter", 0.0},
    {11, "Electronic Kick", &SynthProgram::Init_ElectronicKick, "Electro Techno", {kCommon, -1}, 6, {"Triangle", nullptr, nullptr}, "MadCat", 0.0},
    {12, "Drum'n'Bass Stomp", &SynthProgram::Init_DrumAndBassStomp, "Drum & Bass", {kCommon, -1}, 5, {"Triangle", "Sine", nullptr}, "Soft-Knee Limiter", 0.0},
    {13, "Pulse Beat", &SynthProgram::Init_Pulse_Beat, "Electro", {kCommon, -1}, 5, {"Pulse", nullptr, nullptr}, "Fuzz-Drive1", 0.0},
    {14, "Laser Kick", &SynthProgram::Init_LaserKick, "Space Rave", {kCommon, -1}, 8, {"Sawtooth", "Pulse", "Triangle"}, "Tube-Distort", 0.0},
    {15, "Oldschool Bass Drum 1", &SynthProgram::Init_OldschoolBassdrum1, "Oldschool Gabber", {kCommon, -1}, 5, {"Pyrokinesis", "Pulse", nullptr}, "Soft-Tube-Distort", 0.5},
    {16, "Oldschool Bass Drum 2", &SynthProgram::Init_OldschoolBassdrum2, "Oldschool Hardcore", {kCommon, -1}, 5, {"Sawtooth", "Shikoku", nullptr}, "RAVLOK-Fuzz 2", 0.5},
    {17, "Oldschool Bass Drum 3", &SynthProgram::Init_OldschoolBassdrum3, "Classic Hardcore", {kCommon, -1}, 5, {"Pulse", "S-Receptor", nullptr}, "Gabber Heritage", 0.5},
    {18, "Straight Hardcore Kick", &SynthProgram::Init_StraightHardcoreKick, "Straight Hardcore Kick", {kCommon, -1}, 5, {"Sine", "Trapez", "Triangle"}, "Tarvel-Fuzz", 0.5},
    {19, "Mainstream Bass Drum 1", &SynthProgram::Init_Mainstream1, "Mainstream Hardcore", {kCommon, -1}, 5, {"Triangle", "QuadPulse", "Sawtooth"}, "Industrial-Fuzz1", 1.0},
    {20, "Mainstream Bass Drum 2", &SynthProgram::Init_Mainstream2, "Mainstream Hardcore", {kCommon, -1}, 5, {"Sine", "QuadPulse", "Sawtooth"}, "Grimmtock-Fuzz 1", 0.5},
    {21, "Next-Millenium Kick", &SynthProgram::Init_NextMillennium, "Millennium Hardcore", {kCommon, -1}, 4, {"Sawtooth", "D-Receptor", "User2"}, "AssKicking", 1.0},
    {22, "Darkcore Bass Drum 1", &SynthProgram::Init_Darkcore, "Darkcore", {kCommon, -1}, 4, {"Wave-Vortex", "User7", "Sine"}, "Fuzz-Drive1", 0.75},
    {23, "Darkcore Bass Drum 2", &SynthProgram::Init_Darkcore2, "Darkcore", {kCommon, -1}, 4, {"Wave-Ripple", "User8", "Sine"}, "AssKicking", 0.5},
    {24, "Rawstyle Kick", &SynthProgram::Init_Rawstyle, "Rawstyle", {kCommon, -1}, 5, {"Trapez", "Wave-Garden", "Wave-Scape"}, "Hardcore-Fuzz4", 0.5},
    {25, "RAVLOK Bass Drum", &SynthProgram::Init_RAVLOK_Bassdrum, "Underground Hardcore", {kCommon, -1}, 5, {"Trapez", "Shikoku", "Wave-Scape"}, "Tarvel-Fuzz", 0.777},
    {26, "RAVLOK Kick Drum", &SynthProgram::Init_RAVLOK_KickDrum, "Thrashcore", {kCommon, -1}, 4, {"Pyrokinesis", "OctPulse", "Wave-Scape"}, "Thrashcore/RAVLOK", 0.75},
    {27, "Plexi-Drum", &SynthProgram::Init_PlexiDrum, "Industrial Hardcore", {kCommon, -1}, 5, {"Pyrokinesis", "KIC 8462852", "Brick-Breaker"}, "Hardcore-Fuzz1", 0.777},
    {28, "Low Q Bass Drum", &SynthProgram::Init_LowQBassdrum, "Lo-Fi Hardcore", {kCommon, -1}, 4, {"Low-Q Noise 1", "KIC 8462852", "Shikoku"}, "MadCat", 0.75},
    {29, "Re-Born", &SynthProgram::Init_Reborn, "Hardcore", {kCommon, -1}, 5, {"S-Receptor", "KIC 8462852", nullptr}, "Hardcore-Fuzz2", 0.4},
    {30, "Gabber Kick", &SynthProgram::Init_GabberKick, "Gabber", {kCommon, -1}, 5, {"User11", "User13", "User4"}, "KraxWerke-Drive1", 0.5},
    {31, "Industrial Bass Drum", &SynthProgram::Init_IndustrialBassdrum, "Industrial Hardcore", {kCommon, -1}, 5, {"User5", "User10", "Triangle"}, "Industrial-Fuzz1", 0.75},
    {32, "Foundry Collapse Kick", &SynthProgram::Init_FoundryCollapseKick, "Industrial Kick", {kCommon, -1}, 4, {"Triangle", "Geo-Chirp", "Pulse"}, "Big-Fat-Drive", 0.5},
    {33, "Deep-Underground-Beat", &SynthProgram::Init_DeepUndergroundBeat, "Underground Hardcore", {kCommon, -1}, 4, {"Wave-Scape", "Pulse", "Brick-Breaker"}, "Fuzz-Drive1", 0.4},
    {34, "Bass-Megastructure", &SynthProgram::Init_BassMegastructure, "Industrial Hardcore", {kCommon, -1}, 5, {"Triangle", "D-Receptor", nullptr}, "Hardcore-Fuzz3", 0.5},
    {35, "Killer Beat", &SynthProgram::Init_KillerBeat, "Industrial Hardcore", {kCommon, -1}, 5, {"User3", "User4", "User5"}, "TigersBlood", 1.0},
    {36, "Frenchcore Kick", &SynthProgram::Init_FrenchcoreKick, "Frenchcore", {kCommon, -1}, 7, {"Triangle", "User2", "User4"}, "Tarvel-Fuzz", 0.4},
    {37, "Bounce Kick", &SynthProgram::Init_BounceKick, "Bouncy Hardcore", {kCommon, -1}, 5, {"Sine", "QuadPulse", "Pulse"}, "MadCat", 0.5},
    {38, "Varnovia Kick Drum", &SynthProgram::Init_VarnoviaKickdrum, "Polish Hardcore", {kCommon, -1}, 6, {"Sawtooth", "User11", "User12"}, "Soft-Tube-Distort", 0.777},
    {39, "Pelvar Kick Drum 1", &SynthProgram::Init_PelvarKickdrum1, "Industrial Hardcore", {kCommon, -1}, 5, {"User12", "User13", "Wave-Vibe"}, "Industrial-Fuzz1", 0.75},
    {40, "Pelvar Kick Drum 2", &SynthProgram::Init_PelvarKickdrum2, "Underground Hardcore", {kCommon, -1}, 5, {"Pulse", "User12", "Wave-Scape"}, "Tarvel-Fuzz", 0.755},
    {41, "Da Zorb Pusher", &SynthProgram::Init_DaZorbPusher, "Dutch Hardcore", {kCommon, -1}, 5, {"User1", "Sine", "Trapez"}, "Hardcore-Fuzz3", 0.5},
    {42, "High Performance Beat", &SynthProgram::Init_HighPerformanceBeat, "Hardcore Techno", {kCommon, -1}, 5, {"Pulse", "Sawtooth", "User1"}, "KraxWerke-Drive3", 0.75},
    {43, "KraxWerke Kick Drum 1", &SynthProgram::Init_KraxWerkeKickdrum1, "KraxWerke Hardcore", {kCommon, -1}, 5, {"Pulse", "User1", "User4"}, "KraxWerke-Drive2", 0.575},
    {44, "KraxWerke Kick Drum 2", &SynthProgram::Init_KraxWerkeKickdrum2, "KraxWerke Hardcore", {kCommon, -1}, 5, {"Wave-Vortex", "User3", "User7"}, "KraxWerke-Drive3", 0.44},
    {45, "Zorb-Vexer Kick", &SynthProgram::Init_ZorbVexer, "Extreme Hardcore", {kCommon, -1}, 5, {"Sawtooth", "User14", "User15"}, "ViciousViper", 0.777},
    {46, "Dark Matter Detector", &SynthProgram::Init_DarkMatterDetector, "Dark Industrial", {kCommon, -1}, 6, {"Trapez", "Geo-Chirp", nullptr}, "Big-Fat-Drive", 0.4},
    {47, "Industrial Crunch", &SynthProgram::Init_IndustrialCrunch, "Industrial Techno", {kCommon, -1}, 5, {"Wave-Garden", "Triangle", "Triangle"}, "Soft-Tube-Distort", 1.0},
    {48, "N.Volte Bass Drum 1", &SynthProgram::Init_NVolteBassdrum1, "Industrial Hardcore", {kCommon, -1}, 6, {"Wave-Scape", "User7", "Sine"}, "Hardcore-Fuzz3", 1.0},
    {49, "N.Volte Bass Drum 2", &SynthProgram::Init_NVolteBassdrum2, "Industrial Hardcore", {kCommon, -1}, 5, {"User8", "User9", "User10"}, "Industrial-Fuzz1", 1.0},
    {50, "Dirty Beat", &SynthProgram::Init_DirtyBeat, "Dirty Hardcore", {kCommon, -1}, 5, {"User5", "User8", "Pulse"}, "Big-Bad-Drive", 0.7},
    {51, "Terrorcore Beat", &SynthProgram::Init_TerrorcoreBeat, "Terrorcore", {kCommon, -1}, 5, {"User1", "User6", "Sine"}, "Fuzz-Drive1", 0.5777},
    {52, "Speedcore Kick", &SynthProgram::Init_SpeedcoreKick, "Speedcore", {kCommon, -1}, 5, {"User7", "User8", "Wave-Vibe"}, "Grimmtock-Fuzz 1", 0.75},
    {53, "Uptempo Punisher", &SynthProgram::Init_UptempoPunisher, "Uptempo Hardcore", {kCommon, -1}, 4, {"Synapsis", "Triangle", "QuadPulse"}, "Hard-Overload", 0.9},
    {54, "Drum Body by BRK-364", &SynthProgram::Init_Drum_Body, "Synthetic Percussion", {kCommon, -1}, 9, {"Sine", "WhiteNoize", "WhiteNoize"}, "Compressor", 0.125},
    {55, "Ride Cymbal by Minto_Reel", &SynthProgram::Init_Ride_Cymbal, "Electronic Percussion", {kCommon, -1}, 0, {"Low-Q Noise 1", "Pulse", "Pulse"}, "Soft-Knee Compressor", 0.0},
    {56, "Closed Hihat by Velzik", &SynthProgram::Init_Closed_Hihat, "Electronic Percussion", {kCommon, -1}, 9, {"WhiteNoize", "Noize", "Low-Q Noise 1"}, "Soft-Knee Compressor", 0.15},
    {57, "Open Hihat by BRK-364", &SynthProgram::Init_Open_Hihat, "Electronic Percussion", {kCommon, -1}, 5, {"WhiteNoize", "WhiteNoize", "Noize"}, "Linear", 0.0},
    {58, "Soft Snare-Drum", &SynthProgram::Init_SnareDrumSoft, "Synthetic Snare", {kCommon, -1}, 9, {"Low-Q Noise 1", "Noize", "WhiteNoize"}, "Soft-Knee Compressor", 0.1},
    {59, "Snare-Drum", &SynthProgram::Init_SnareDrum, "Electronic Drums", {kCommon, -1}, 9, {"User15", "User12", "WhiteNoize"}, "Linear", 0.0},
    {60, "A Coder Ate My Pigeon", &SynthProgram::Init_ACoderAteMyPigeon, "Glitch FX", {kCommon, -1}, 0, {"Low-Q Noise 3", "OctPulse", "WhiteNoize"}, "Transistor", 0.1},
    {61, "Silver Submarine", &SynthProgram::Init_SilverSubmarine, "Sci-Fi Atmosphere", {kCommon, -1}, 0, {"Sawtooth", "Shikoku", "D-Receptor"}, "RAVLOK-Fuzz 1", 0.03},
    {62, "Laser FX", &SynthProgram::Init_LaserFx, "Sci-Fi FX", {kCommon, -1}, 7, {"Pulse", nullptr, nullptr}, "Compressor", 0.0},
    {63, "Ocean-Waves by BelmirQX", &SynthProgram::Init_OceanWaves, "Ambient FX", {kCommon, -1}, 0, {"WhiteNoize", "WhiteNoize", "Noize"}, nullptr, 0.0},
    {64, "Raw Bassground", &SynthProgram::Init_RawBassground, "Underground Bass", {kCommon, -1}, 1, {"Sine", nullptr, nullptr}, nullptr, 0.0},
    {65, "Fusion Bass", &SynthProgram::Init_FusionBass, "Fusion Synth", {kCommon, -1}, 1, {"QuadPulse", "Wave-Scape", "Wave-Scape"}, "Linear", 0.0},
    {66, "Wave Alchemy", &SynthProgram::Init_WaveAlchemy, "Fusion Synth", {kCommon, -1}, 1, {"OctPulse", "Wave-Garden", "Wave-Vibe"}, "Linear", 0.0},
    {67, "Acid Tube Bass by BRK-364", &SynthProgram::Init_AcidBass, "Acid Techno", {kCommon, -1}, 1, {"Sawtooth", nullptr, nullptr}, "Soft-Tube-Distort", 0.303},
    {68, "Event Horizon", &SynthProgram::Init_EventHorizonBass, "Space Bass", {kCommon, -1}, 1, {"Wave-Garden", "Wave-Scape", "Pulse"}, "MadCat", 0.25},
    {69, "The shadow out of bass", &SynthProgram::Init_TheShadowOutOfBass, "Dark Drum & Bass", {kCommon, -1}, 1, {"Trapez", "Wave-Garden", "Synapsis"}, "Soft-Tube-Distort", 0.1},
    {70, "Underground Dub Bass", &SynthProgram::Init_UndergroundDubBass1, "Dubstep", {kCommon, -1}, 1, {"Wave-Garden", "User14", "Triangle"}, "MadCat", 0.0},
    {71, "The Sorcery of D&B Bass", &SynthProgram::Init_TheSorceryOfBass, "Dark Drum & Bass", {kCommon, -1}, 1, {"Sawtooth", "Triangle", "S-Receptor"}, "Hardcore-Fuzz4", 0.3},
    {72, "Deadly Spell D&B Bass", &SynthProgram::Init_DeadlySpellDBBass, "Drum & Bass", {kCommon, -1}, 1, {"Sawtooth", "D-Receptor", "QuadPulse"}, "Hardcore-Fuzz3", 0.2},
    {73, "The Holy Zorb", &SynthProgram::Init_TheHolyZorb, "Heavy Drum & Bass", {kCommon, -1}, 1, {"Wave-Vortex", "QuadPulse", "Wave-Garden"}, "Hardcore-Fuzz3", 0.4},
    {74, "Reese Machine", &SynthProgram::Init_ReeseMachine, "Classic Drum & Bass", {kCommon, -1}, 1, {"S-Receptor", "S-Receptor", "Geo-Chirp"}, "Hardcore-Fuzz1", 0.4},
    {75, "Wobble Reactor", &SynthProgram::Init_WobbleReactor, "Dubstep", {kCommon, -1}, 1, {"S-Receptor", "Pulse", "Wave-Vortex"}, "Hardcore-Fuzz1", 0.15},
    {76, "Neuro Mutation", &SynthProgram::Init_NeuroMutation, "Neurofunk", {kCommon, -1}, 1, {"Sine", "Pulse", "KIC 8462852"}, "Hardcore-Fuzz1", 0.3},
    {77, "Obsidian Bow", &SynthProgram::Init_ObsidianBow, "Dark Strings", {kCommon, -1}, 0, {"Sawtooth", "Sawtooth", "Triangle"}, nullptr, 0.0},
    {78, "Guitar by BelmirQX", &SynthProgram::Init_Guitar, "Synthetic Guitar", {kCommon, -1}, 0, {"Low-Q Noise 2", "User11", "User1"}, "Fuzz-Drive1", 0.0},
    {79, "Erich Zann's Violin", &SynthProgram::Init_ErichZannViolin, "Dark Chamber", {kCommon, -1}, 0, {"Sawtooth", "Triangle", nullptr}, nullptr, 0.0},
    {80, "Virtual Cello", &SynthProgram::Init_VirtualCello, "Synthetic Strings", {kCommon, -1}, 0, {"OctPulse", "Pulse", nullptr}, nullptr, 0.0},
    {81, "Virtual Banjo", &SynthProgram::Init_VirtualBanjo, "Synthetic Folk", {kCommon, -1}, 0, {"QuadPulse", "OctPulse", nullptr}, nullptr, 0.0},
    {82, "Glass Dune Reed", &SynthProgram::Init_GlassDuneReed, "Synthetic Reed", {kCommon, -1}, 0, {"Pulse", "Sine", "PinkNoize"}, nullptr, 0.0},
    {83, "Chinese Flute by Dovra", &SynthProgram::Init_Chinese_Flute, "Flute Synth", {kCommon, -1}, 0, {"User1", "Sine", "Noize"}, "Linear", 0.0},
    {84, "Virtual Horn", &SynthProgram::Init_VirtualHorn, "Brass Synth", {kCommon, -1}, 0, {"OctPulse", nullptr, nullptr}, nullptr, 0.0},
    {85, "Virtual Harmonica", &SynthProgram::Init_VirtualHarmonica, "Reed Synth", {kCommon, -1}, 0, {"OctPulse", "QuadPulse", nullptr}, nullptr, 0.0},
    {86, "Harmonica by BelmirQX", &SynthProgram::Init_Harmonica, "Blues Synth", {kCommon, -1}, 0, {nullptr, "User4", nullptr}, "Industrial-Fuzz1", 0.0},
    {87, "Dark Organ by Amos Quirrel", &SynthProgram::Init_Dark_Organ, "Dark Ambient", {kCommon, -1}, 0, {"Wave-Scape", "Sine", "Sine"}, "Linear", 0.0},
    {88, "Aurora Undertow", &SynthProgram::Init_AuroraUndertow, "Atmospheric Pad", {kPad, -1}, 0, {"Wave-Scape", "Triangle", "Wave-Vortex"}, nullptr, 0.0},
    {89, "Synth Choir by BRK-364", &SynthProgram::Init_SynthChoir, "Synthetic Choir", {kCommon, -1}, 0, {"Shikoku", "Shikoku", "Shikoku"}, "Linear", 0.0},
    {90, "Velvet Halo", &SynthProgram::Init_VelvetHalo, "Ambient Choir", {kPad, -1}, 0, {"Wave-Scape", "Wave-Garden", "Triangle"}, nullptr, 0.0},
    {91, "Amber Horizon", &SynthProgram::Init_RelicPad, "Warm Ambient", {kPad, -1}, 0, {"Sawtooth", "Sawtooth", "Triangle"}, nullptr, 0.0},
    {92, "Neon Weave", &SynthProgram::Init_RawStructuredPad, "Synthwave Pad", {kPad, -1}, 0, {"Sawtooth", "Pulse", "Triangle"}, nullptr, 0.0},
    {93, "Orbital Bloom", &SynthProgram::Init_SpaceCutPad, "Space Ambient", {kPad, -1}, 0, {"Wave-Scape", "Wave-Garden", "Sine"}, nullptr, 0.0},
    {94, "Aetherglass", &SynthProgram::Init_ProphecyPad, "Cinematic Ambient", {kPad, -1}, 0, {"Geo-Chirp", "Wave-Scape", "D-Receptor"}, nullptr, 0.0},
    {95, "Midnight Mirage", &SynthProgram::Init_DeliriumPad, "Dark Ambient", {kPad, -1}, 0, {"KIC 8462852", "Synapsis", "Sine"}, nullptr, 0.0},
    {96, "Alpha Saw", &SynthProgram::Init_AlphaSaw, "Classic Synth", {kLegacy, -1}, 0, {"Sawtooth", nullptr, nullptr}, nullptr, 0.0},
    {97, "PhaseRunner Saw", &SynthProgram::Init_PhaseRunnerSaw, "Rave Synth", {kFrom, 96}, 0, {"Sawtooth", "Sawtooth", nullptr}, nullptr, 0.0},
    {98, "SquareCore Lead", &SynthProgram::Init_SquareCore_Lead, "Chiptune Rave", {kCommon, -1}, 0, {"Pulse", nullptr, nullptr}, "Linear", 0.0},
    {99, "TwinPulse Lead", &SynthProgram::Init_TwinPulse_Lead, "Rave Synth", {kCommon, -1}, 0, {"Pulse", "Pulse", nullptr}, "Linear", 0.0},
    {100, "Neon Pulse", &SynthProgram::Init_NeonPulse, "80s Synth-Pop", {kCommon, -1}, 0, {"Pulse", nullptr, nullptr}, "Linear", 0.0},
    {101, "Beverly Synth", &SynthProgram::Init_BeverlySynth, "80s Synth-Pop", {kFrom, 96}, 0, {"Pulse", "Sawtooth", "Sawtooth"}, nullptr, 0.0},
    {102, "Liquid Saw Motion", &SynthProgram::Init_LiquidSawMotion, "Liquid Trance", {kFrom, 96}, 0, {"Sawtooth", "S-Receptor", "Pyrokinesis"}, nullptr, 0.0},
    {103, "Trance Motion", &SynthProgram::Init_TranceMotion, "90s Trance", {kLegacy, -1}, 0, {"Pulse", "Wave-Garden", "Pyrokinesis"}, nullptr, 0.0},
    {104, "HyperSaw Nova", &SynthProgram::Init_HyperSawNova, "Trance", {kLegacy, -1}, 0, {"Sawtooth", nullptr, nullptr}, nullptr, 0.0},
    {105, "Rave Renegade", &SynthProgram::Init_RaveRenegade, "Old-School Hardcore", {kCommon, -1}, 0, {"Pulse", "QuadPulse", "D-Receptor"}, nullptr, 0.0},
    {106, "Gabber Rebellion", &SynthProgram::Init_GabberRebellion, "Classic 90s Gabber", {kFrom, 102}, 0, {"Pulse", "S-Receptor", "D-Receptor"}, nullptr, 0.0},
    {107, "Dark Shadow Phantom", &SynthProgram::Init_DarkShadowPhantom, "Dark Phuture Rave", {kCommon, -1}, 0, {"Pulse", "QuadPulse", "OctPulse"}, "Linear", 0.0},
    {108, "Exothermic Hardstyle Lead", &SynthProgram::Init_ExothermicHardstyleLead, "Hardstyle", {kFrom, 97}, 0, {"Sawtooth", "S-Receptor", nullptr}, nullptr, 0.0},
    {109, "Endothermic Hardcore Lead", &SynthProgram::Init_EndothermicHardcoreLead, "Melodic Hardcore", {kFrom, 97}, 0, {"Pulse", "Pulse", "D-Receptor"}, nullptr, 0.0},
    {110, "Metal Ripper", &SynthProgram::Init_MetalRipper, "Industrial Hardcore", {kCommon, -1}, 0, {"Sawtooth", "Pulse", "Sawtooth"}, "Hardcore-Fuzz1", 0.55},
    {111, "Cyber Realizm", &SynthProgram::Init_CyberRealizm, "Cyber Rave", {kFrom, 102}, 0, {"Pulse", "Sawtooth", "Sawtooth"}, nullptr, 0.0},
    {112, "High above the sky", &SynthProgram::Init_HighAboveTheSky, "Euphoric Rave", {kFrom, 97}, 0, {"Synapsis", "User8", nullptr}, nullptr, 0.0},
    {113, "N.Volte A-Y-Synth", &SynthProgram::Init_AYSynth, "Experimental Synth", {kCommon, -1}, 0, {"User7", "Low-Q Noise 2", "Synapsis"}, "Full-Clip", 0.1},
    {114, "Big Pitcher", &SynthProgram::Init_BigPitcher, "Sci-Fi Synth", {kCommon, -1}, 0, {"Triangle", "Triangle", "Sawtooth"}, "Linear", 0.0},
    {115, "Vibes", &SynthProgram::Init_Vibes, "Mallet Synth", {kCommon, -1}, 0, {"Sine", "Wave-Scape", "Wave-Vibe"}, "Linear", 0.0},
    {116, "Tubular Bells", &SynthProgram::Init_TubularBells, "Cinematic Bells", {kCommon, -1}, 0, {"Wave-Garden", "Wave-Vibe", "Sine"}, "Linear", 0.0},
    {117, "Celestial Echo", &SynthProgram::Init_CelestialEcho, "Dreamy Electronica", {kCommon, -1}, 0, {"Wave-Ripple", "S-Receptor", "QuadPulse"}, nullptr, 0.0},
    {118, "Jorry's Happy Chord", &SynthProgram::Init_JorrysHappyChord, "Happy Rave", {kCommon, -1}, 10, {"QuadPulse", "Synapsis", "Pulse"}, "Linear", 0.0},
    {119, "Positive Dub Madness", &SynthProgram::Init_Positive_Dub_Madness, "Experimental Dub", {kCommon, -1}, 10, {"Low-Q Noise 1", "Low-Q Noise 2", "Low-Q Noise 3"}, "Soft-Knee Compressor", 0.3},
    {120, "Rave Accelerator", &SynthProgram::Init_RaveAccelerator, "90s Hardcore", {kCommon, -1}, 11, {"D-Receptor", "Wave-Ripple", "Pulse"}, "Warm Saturation", 0.25},
    {121, "Rave Injection", &SynthProgram::Init_RaveInjection, "90s Rave", {kCommon, -1}, 10, {"Sawtooth", "Pulse", "D-Receptor"}, "Warm Saturation", 0.42},
    {122, "Club Annihilator", &SynthProgram::Init_ClubAnnihilator, "Industrial Rave", {kCommon, -1}, 12, {"Wave-Vibe", "Pulse", "Geo-Chirp"}, "Hardcore-Fuzz1", 0.6},
    {123, "Chip-Tune-Vexor D-16", &SynthProgram::Init_ChiptuneVexorD16, "Chiptune", {kFrom, 98}, 13, {"Pulse", nullptr, nullptr}, "Linear", 0.0},
    {124, "Chip-Tune-Vexor M-16", &SynthProgram::Init_ChiptuneVexorM16, "Chiptune", {kFrom, 98}, 14, {"Pulse", nullptr, nullptr}, "Linear", 0.0},
    {125, "8-bit Retro (major)", &SynthProgram::Init_8BitRetroMajor, "Retro Arcade", {kFrom, 96}, 13, {"S-Receptor", "Brick-Breaker", nullptr}, nullptr, 0.0},
    {126, "8-bit Retro (minor)", &SynthProgram::Init_8BitRetroMinor, "Retro Arcade", {kFrom, 96}, 14, {"D-Receptor", "Shikoku", nullptr}, nullptr, 0.0},
    {127, "1980 Game-Nation", &SynthProgram::Init_1980GameNation, "Vintage Arcade", {kLegacy, -1}, 14, {"D-Receptor", "Synapsis", nullptr}, nullptr, 0.0},
};

// Gives all tests one shared, read-only set of built programs. They compare against it and make
// their changes on SynthProgram objects of their own, so the tests do not depend on the order in
// which they run.
const std::vector<SynthProgram>& catalogue()
{
    // A function-local static is built on the first call and kept until the process ends. That
    // makes references handed out by record() valid for the whole run and avoids building 128
    // programs for each lookup.
    static const std::vector<SynthProgram> programs = SynthProgram::getFreePrograms(nullptr);
    return programs;
}

// Returns a reference into the shared catalogue, not a copy. The index is not range checked, so
// callers must stay within the catalogue.
const KXSynthProgram& record(int i)
{
    return catalogue()[static_cast<std::size_t>(i)].getSynthProgram();
}

// Reads one parameter of a built program by its tag, in stored form: selectors come back as
// fractions, and the main filter cutoff as hertz.
double value(int i, int tag)
{
    return field(record(i), tag);
}

// Prefix for failure messages, such as: program 7 "808 Sub Thumper". It takes the name from the
// table and not from the built program, so a message still names the expected program when the
// catalogue order is broken. The index must lie within kCatalogue.
std::string who(int i)
{
    return "program " + std::to_string(i) + " \"" + kCatalogue[i].name + "\"";
}

// Every program of the catalogue, by index.
std::vector<int> allPrograms()
{
    std::vector<int> all(128);
    for (int i = 0; i < 128; ++i)
        all[i] = i;
    return all;
}

} // namespace

// Ties position, name, builder and description label together for each program, then proves that
// running the builder alone reproduces the catalogue's record.
TEST(FactoryPrograms, CatalogueOrderNamesAndBuilders)
{
    std::set<std::string> names;
    for (int i = 0; i < 128; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        // An assertion that ends the test at once: with a shifted table all later comparisons
        // would fail too and bury the cause.
        ASSERT_EQ(row.index, i);
        EXPECT_EQ(catalogue()[i].getProgramName(), row.name) << i;
        EXPECT_TRUE(Factory::factoryBuilder(i) == row.builder) << who(i) << ": builder out of order";
        // insert() returns false in its second member when the name is already in the set, which
        // is how a duplicate shows up.
        EXPECT_TRUE(names.insert(row.name).second) << who(i) << ": name used twice";
        // A new object per program, so that nothing written by the previous builder can leak in
        // and hide a field that this builder fails to set.
        SynthProgram fresh;
        (fresh.*row.builder)();
        EXPECT_EQ(fresh.getProgramName(), row.name);
        // Compares raw bytes and is therefore stricter than comparing numbers: 0.0 and -0.0 would
        // count as different, and any padding inside the record takes part.
        EXPECT_EQ(std::memcmp(&fresh.getSynthProgram(), &record(i), sizeof(KXSynthProgram)), 0) << who(i);
        // rfind with a start position of 0 can match at the very beginning or not at all, so this
        // is a "starts with" test. For program 6 the text must begin with "Oldschool Hip-Hop - ".
        EXPECT_EQ(catalogue()[i].getDescription().rfind(std::string(row.genre) + " - ", 0), 0u)
            << who(i) << ": description \"" << catalogue()[i].getDescription() << "\" lacks its genre label";
    }
}

// Pins the full wording of eight descriptions. DescriptionForm checks the shape of all of them but
// would not notice a changed word, so editing one of these texts means editing it here as well.
TEST(FactoryPrograms, QuotedDescriptions)
{
    const std::pair<int, const char*> quoted[] = {
        {0, "Minimal and Smooth - Clean sine-wave thump with a smooth pitch drop and warm low-end weight."},
        {24, "Rawstyle - Coarse, detuned layers and heavy fuzz create a snarling kick with a solid bass foundation."},
        {43, "KraxWerke Hardcore - Thick pulse-led crunch and firm limiting give this kick a dense, forceful punch."},
        {74, "Classic Drum & Bass - Dark, detuned, rolling bass."},
        {91, "Warm Ambient - Detuned saw layers rise through a gradual filter swell like a glowing evening horizon."},
        {98, "Chiptune Rave - Bold pulse layers with a hollow, bright tone for punchy electronic melodies."},
        {118, "Happy Rave - Bright chord-like pulse layers with a sharp pluck and cheerful echoing accents."},
        {123, "Chiptune - Bright pulse lead climbing a sixteenth-note major arpeggio with animated filtering."},
    };
    for (const auto& [i, text] : quoted)
        EXPECT_EQ(catalogue()[i].getDescription(), text) << who(i);
}

// Checks the settings that give each program its character against the table: base, note mode,
// oscillators and distortion. Names from the table are turned into type numbers and compared with
// the stored fractions.
TEST(FactoryPrograms, CharacteristicSettings)
{
    // Indexed by oscillator number in parallel with kWave and the row's oscillators array, so all
    // three must list the oscillators in the same order.
    constexpr int kOnOff[3] = {Synth::kOsc1OnOff, Synth::kOsc2OnOff, Synth::kOsc3OnOff};
    constexpr int kWave[3] = {Synth::kOscWaveform1, Synth::kOscWaveform2, Synth::kOscWaveform3};
    for (int i = 0; i < 128; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const Factory::Base& base = Factory::factoryProgram(i).base;
        // Translates TableBase into the factory's own enum by position. kFrom comes last and maps
        // to kDerived.
        constexpr Factory::BaseKind kKinds[] = {Factory::BaseKind::kCommon, Factory::BaseKind::kPad,
            Factory::BaseKind::kLegacy, Factory::BaseKind::kDerived};
        EXPECT_TRUE(base.kind == kKinds[row.base.kind]) << who(i) << ": base";
        // The base program is compared for derived entries alone, since the -1 in the other rows
        // is a placeholder.
        if (row.base.kind == kFrom) {
            EXPECT_EQ(base.program, row.base.program) << who(i) << ": base program";
        }

        // Turns the stored fraction back into an index. Adding 0.5 before floor rounds to the
        // nearest whole number, so a product of 4.9999999 still reads as 5 and does not drop to 4.
        EXPECT_EQ(std::floor(14.0 * value(i, Synth::kNoteTransposeMode) + 0.5), row.noteMode) << who(i) << ": kickTransposeMode";
        for (int osc = 0; osc < 3; ++osc) {
            const char* name = row.oscillators[osc];
            // The switch must be exactly 1.0 or 0.0; a value in between fails even if the synth
            // would treat it as on.
            EXPECT_EQ(value(i, kOnOff[osc]), name ? 1.0 : 0.0) << who(i) << ": " << codeName(kOnOff[osc]);
            // The waveform of a switched-off oscillator is left unconstrained here.
            // FullProgramsAreExact still covers it for the programs it lists.
            if (name == nullptr)
                continue;
            const Types::eWaveform type = WaveformProvider::getWaveformType(name);
            // Round trip from name to type and back to name. A misspelt name in the table would
            // not come back unchanged, so the mistake is reported as one of the table and not as
            // one of the program.
            ASSERT_STREQ(WaveformProvider::getWaveformText(type), name) << "test table: unknown waveform";
            // Exact equality works because the expected value is formed by the same division as
            // the stored one. "Pulse" is type 3, for example, so program 98 must hold 3.0 / 42.
            EXPECT_EQ(value(i, kWave[osc]), static_cast<int>(type) / 42.0)
                << who(i) << ": " << codeName(kWave[osc]) << " expected " << name << ", actual "
                << WaveformProvider::getWaveformText(value(i, kWave[osc]));
        }
        EXPECT_EQ(value(i, Synth::kDistortionOnOff), row.distortion ? 1.0 : 0.0) << who(i) << ": distortionOnOff";
        // With distortion off, its type and amount are not checked, because the table has no
        // expectation for them.
        if (row.distortion != nullptr) {
            const int type = Distortion::getDistortionType(row.distortion);
            // The same round trip as for waveforms: the looked-up number has to lead back to the
            // very name written in the table before it is used for comparing.
            ASSERT_STREQ(Types::kDistortionTypeNames[type], row.distortion) << "test table: unknown distortion type";
            // Rounds back to a whole type number. Program 24 stores 23.0 / 42, which gives 23, and
            // that must be the type found for "Hardcore-Fuzz4".
            EXPECT_EQ(std::floor(42.0 * value(i, Synth::kDistortionType) + 0.5), type) << who(i) << ": distortionType";
            EXPECT_EQ(value(i, Synth::kDistortion), row.amount) << who(i) << ": distortion";
        }
    }
}

namespace {

// Describes a complete record as a reference plus the fields that differ from it. Fields not
// listed are thereby claimed to equal the reference, so the list has to be exhaustive.
struct FullProgram {
    int index;
    // A function and not a finished record, so the reference is made when the test asks for it.
    // This lets programs 123 and 124 name the built record of program 98 as their reference.
    std::function<KXSynthProgram()> reference;
    // Expected differences in stored form. An entry whose value equals the reference is an error,
    // not harmless extra detail.
    std::vector<Expect> fields;
};

// The value-initialised record, which serves as the reference for programs that do not start from
// the pad settings or from another program.
KXSynthProgram defaultRecord()
{
    return KXSynthProgram();
}

// The reference for pad programs: a default SynthProgram with the pad settings applied on top. The
// record is returned by value because the object it lives in ends with this function.
KXSynthProgram padRecord()
{
    SynthProgram p;
    p.initPadParams();
    return p.getSynthProgram();
}

// The full tables: every field that differs from the reference, with its value.
const std::vector<FullProgram>& fullPrograms()
{
    // Selector values are written as index / highest index, such as 5.0 / 9 or 8.0 / 13, so that
    // the division yields the same double as the stored one; a shortened decimal would fail the
    // exact comparison. The oscillators' filterCutOff is a 0..1 fraction, whereas the main
    // filterCutoff is in hertz, as in the 500 of program 24.
    static const std::vector<FullProgram> programs = {
        {0, defaultRecord,
            {{"osc1params.volume", 0.7079457843841379}, {"osc1params.lfoTempoSync", 5.0 / 9},
                {"osc2params.lfoTempoSync", 5.0 / 9}, {"osc3params.lfoTempoSync", 5.0 / 9}, {"volumeEnv.attack", 0},
                {"volumeEnv.decay", 0.4}, {"volumeEnv.sustain", 0}, {"volumeEnv.release", 0.01}, {"filterEnv.attack", 0},
                {"filterEnv.decay", 0.4}, {"filterEnv.sustain", 0}, {"filterEnv.release", 0.01}, {"adsrShape", 0.5},
                {"bassLayerClick", 0.05}, {"pitchAmount", 0.2}, {"pitchDuration", 0.25}, {"pitchPower", 0.75},
                {"bassAmount", 0.52}, {"filterMode2", 8.0 / 13}, {"limiterMode", 0}}},
        {24, defaultRecord,
            {{"osc1params.waveform", 2.0 / 42}, {"osc1params.filterCutOff", 0.3656366710026855},
                {"osc1params.filterResonance", 0.8}, {"osc1params.filterTypeL", 2.0 / 11},
                {"osc1params.filterTypeR", 1.0 / 11}, {"osc1params.lfoTempoSync", 4.0 / 9}, {"osc1params.lfoToVolume", 0.7},
                {"osc1params.lfoToFilter", 0.5}, {"osc2params.onOff", 1}, {"osc2params.waveform", 8.0 / 42},
                {"osc2params.startPhase", 0.25}, {"osc2params.volume", 0.85}, {"osc2params.pan", 0.4},
                {"osc2params.filterCutOff", 0.4659800028906792}, {"osc2params.filterResonance", 0.5},
                {"osc2params.filterTypeL", 2.0 / 11}, {"osc2params.lfoTempoSync", 4.0 / 9}, {"osc2params.lfoMode", 1},
                {"osc2params.lfoToVolume", 0.6}, {"osc2params.lfoToFilter", 0.5}, {"osc2params.lfoToPan", 0.2},
                {"osc3params.onOff", 1}, {"osc3params.waveform", 7.0 / 42}, {"osc3params.startPhase", 0},
                {"osc3params.freq", 0.485}, {"osc3params.volume", 0.7}, {"osc3params.pan", 0.6},
                {"osc3params.filterBalance", 0.2}, {"osc3params.filterCutOff", 0.4659800028906792},
                {"osc3params.filterResonance", 0.25}, {"osc3params.lfoTempoSync", 3.0 / 9}, {"osc3params.lfoToFilter", 0.5},
                {"volumeEnv.attack", 0}, {"volumeEnv.sustain", 0}, {"volumeEnv.release", 0.025}, {"filterEnv.attack", 0},
                {"filterEnv.sustain", 0}, {"filterEnv.release", 0.025}, {"adsrShape", 0.85}, {"bassLayerAmount", 1},
                {"bassLayerClick", 1}, {"pitchAmount", 0.5}, {"pitchDuration", 0.25}, {"pitchPower", 0.825},
                {"fmAmount", 0.25}, {"bassAmount", 0.542}, {"distortion", 0.5}, {"distortionType", 23.0 / 42},
                {"dynShaperInvert", 1}, {"filterInputDrive", 0.5}, {"filterType", 0.1}, {"filterCutoff", 500},
                {"filterRezo", 0.7}, {"filterMode1", 2.0 / 13}, {"filterMode2", 1.0 / 13}, {"filterTransition", 0},
                {"limiterLevel", 0.7079457843841379}}},
        {91, padRecord,
            {{"osc1params.waveform", 6.0 / 42}, {"osc1params.freq", 0.49}, {"osc1params.volume", 0.28},
                {"osc1params.pan", 0.38}, {"osc1params.filterCutOff", 0.2329900014453396},
                {"osc1params.filterResonance", 0.1}, {"osc1params.lfoFreq", 0.0035499999999999998},
                {"osc1params.lfoToFreq", 0.007}, {"osc1params.lfoToFilter", 0.055}, {"osc2params.waveform", 6.0 / 42},
                {"osc2params.freq", 0.51}, {"osc2params.volume", 0.25}, {"osc2params.pan", 0.62},
                {"osc2params.filterBalance", 0.1}, {"osc2params.filterCutOff", 0.2652933391146918},
                {"osc2params.filterResonance", 0.12}, {"osc2params.filterTypeR", 7.0 / 11}, {"osc2params.lfoFreq", 0.00485},
                {"osc2params.lfoToFreq", 0.009}, {"osc2params.lfoToFilter", 0.07}, {"osc3params.waveform", 1.0 / 42},
                {"osc3params.volume", 0.13}, {"osc3params.filterCutOff", 0.38204267855941265},
                {"osc3params.filterResonance", 0.03}, {"osc3params.lfoFreq", 0.00265}, {"osc3params.lfoToFreq", 0},
                {"osc3params.lfoToFilter", 0.02}, {"osc3params.lfoToPan", 0}, {"volumeEnv.attack", 0.22},
                {"volumeEnv.decay", 0.4}, {"volumeEnv.sustain", 0.82}, {"volumeEnv.release", 0.58},
                {"filterEnv.attack", 0.3}, {"filterEnv.decay", 0.55}, {"filterEnv.sustain", 0.72},
                {"filterEnv.release", 0.75}, {"phaser.depth", 0.1}, {"phaser.feedback", 0.12}, {"phaser.rate", 0.002},
                {"tempoDelayAmount", 0.1}, {"tempoDelayFeedback", 0.22}, {"tempoDelayDump", 0.35},
                {"tempoDelaySpread", 0.64}, {"outVolume", 0.46}}},
        {98, defaultRecord,
            {{"osc1params.waveform", 3.0 / 42}, {"osc1params.volume", 0.5011872336272722},
                {"osc1params.lfoTempoSync", 4.0 / 9}, {"osc2params.waveform", 3.0 / 42}, {"osc2params.volume", 0},
                {"osc2params.lfoTempoSync", 4.0 / 9}, {"osc3params.waveform", 3.0 / 42}, {"osc3params.volume", 0},
                {"osc3params.lfoTempoSync", 4.0 / 9}, {"volumeEnv.attack", 0.002}, {"volumeEnv.decay", 0.15},
                {"volumeEnv.sustain", 0.9}, {"volumeEnv.release", 0.08}, {"filterEnv.attack", 0},
                {"filterEnv.decay", 0.25}, {"filterEnv.sustain", 0.5}, {"filterEnv.release", 0.1},
                {"kickTransposeMode", 0}, {"filterMode2", 8.0 / 13}, {"tempoDelayAmount", 0.075},
                {"tempoDelayFeedback", 0.5}, {"tempoDelaySpread", 0.625}, {"limiterMode", 0}, {"limiterLevel", 1}}},
        {118, defaultRecord,
            {{"osc1params.waveform", 4.0 / 42}, {"osc1params.volume", 0.251188643150958}, {"osc1params.pitch", 1},
                {"osc1params.lfoFreq", 0.4}, {"osc1params.lfoTempoSync", 5.0 / 9}, {"osc1params.lfoToFreq", 0.05},
                {"osc2params.onOff", 1}, {"osc2params.waveform", 24.0 / 42}, {"osc2params.volume", 0.251188643150958},
                {"osc2params.pan", 0.3}, {"osc2params.lfoTempoSync", 5.0 / 9}, {"osc2params.lfoMode", 1},
                {"osc2params.lfoToFreq", 0.1}, {"osc3params.onOff", 1}, {"osc3params.waveform", 3.0 / 42},
                {"osc3params.volume", 0.251188643150958}, {"osc3params.pan", 0.7}, {"osc3params.lfoTempoSync", 5.0 / 9},
                {"osc3params.lfoMode", 1}, {"osc3params.lfoWaveWidth", 0.15}, {"osc3params.lfoToFreq", 0.05},
                {"volumeEnv.attack", 0}, {"volumeEnv.decay", 0.20180805}, {"volumeEnv.sustain", 0},
                {"volumeEnv.duration", 0.20180805}, {"filterEnv.attack", 0}, {"filterEnv.decay", 0.20180805},
                {"filterEnv.sustain", 0}, {"kickTransposeMode", 10.0 / 14}, {"pitchPower", 1}, {"unisonVoices", 1},
                {"unisonDetune", 0.25}, {"filterMode2", 8.0 / 13}, {"tempoDelayAmount", 0.5}, {"tempoDelayFeedback", 0.5},
                {"tempoDelayDump", 0.5}, {"tempoDelaySpread", 0.35}, {"limiterMode", 0},
                {"outVolume", 0.5011872336272722}, {"limiterLevel", 1}}},
        {123, [] { return record(98); },
            {{"osc1params.lfoTempoSync", 1.0 / 9}, {"osc1params.lfoToFilter", 0.5}, {"kickTransposeMode", 13.0 / 14}}},
        {124, [] { return record(98); },
            {{"osc1params.lfoTempoSync", 1.0 / 9}, {"osc1params.lfoToFilter", 0.5}, {"kickTransposeMode", 14.0 / 14}}},
    };
    return programs;
}

} // namespace

// Checks each listed record in both directions: all listed fields hold their value and differ from
// the reference, and no unlisted field differs from it. Together this fixes the whole record.
TEST(FactoryPrograms, FullProgramsAreExact)
{
    // Expected table sizes, in the order of fullPrograms(). They catch a row lost from the table
    // itself. A program added there needs its count added here, because n advances once per
    // program and indexes this array without a bounds check.
    const std::size_t kRowCounts[] = {20, 57, 44, 24, 40, 3, 3};
    std::size_t n = 0;
    for (const FullProgram& full : fullPrograms()) {
        EXPECT_EQ(full.fields.size(), kRowCounts[n++]) << "test table of " << who(full.index);
        // A working copy of the real differences, keyed by tag. The loop below strikes out each
        // one that the table explains.
        std::map<int, double> changed = changedFields(full.reference(), record(full.index));
        for (const Expect& e : full.fields) {
            EXPECT_EQ(value(full.index, e.tag), e.value) << who(full.index) << ": " << codeName(e.tag);
            // erase() returns how many entries it removed. A result of 0 means that the field does
            // not differ from the reference, or that the table lists the same field twice and the
            // first row has already removed it.
            EXPECT_EQ(changed.erase(e.tag), 1u) << who(full.index) << ": " << codeName(e.tag) << " equals its reference";
        }
        // Whatever is left was changed by the program but is not in the table. The message lists
        // those fields.
        EXPECT_TRUE(changed.empty()) << who(full.index) << " also changed" << describeFields(changed);
    }
}

// Covers values of program 110 that come from a formula instead of a plain literal. They are
// compared with the same expression, so a rounded decimal in the program data would be noticed.
TEST(FactoryPrograms, MetalRipperComputedValues)
{
    EXPECT_EQ(value(110, Synth::kBassAmount), 26.0 / 48.0);
    EXPECT_EQ(value(110, Synth::kMidAmount), 22.0 / 48.0);
    EXPECT_EQ(value(110, Synth::kHighAmount), 27.0 / 48.0);
    // ln 8 / ln 2204 is about 0.27013; half of that added to 0.5 gives about 0.63506.
    EXPECT_EQ(value(110, Synth::kDumpExpand), 0.5 + 0.5 * (std::log(8.0) / std::log(2204.0)));
    // Anchors the result to a fixed number as well, so that a change made to the formula in both
    // places would still fail. The tolerance of 1e-15 leaves room for a few units in the last
    // place, since logarithms may round differently between math libraries.
    EXPECT_NEAR(value(110, Synth::kDumpExpand), 0.6350632412325702, 1e-15);
}

// The helpers used to write program data must yield the stored literals down to the last bit,
// because the other tests compare these doubles exactly.
TEST(FactoryPrograms, ValueHelpersKeepTheLiterals)
{
    using namespace Factory;
    // The hertz values follow ln(f / 20) / ln(1000): for 100 Hz that is ln 5 / ln 1000, about
    // 0.23299. The -18 dB literal stops after 15 decimals, so a gain worked out with pow() could
    // differ from it in the final digits.
    const std::pair<Value, double> cases[] = {{hz(100), 0.2329900014453396}, {hz(125), 0.2652933391146918},
        {hz(250), 0.3656366710026855}, {hz(280), 0.38204267855941265}, {hz(500), 0.4659800028906792},
        {dB(-18), 0.125892541179416}};
    // The helpers return a Value, not a number, so storedValue() has to resolve it before it can
    // be compared. The message prints the number the helper carries.
    for (const auto& [helper, expected] : cases)
        EXPECT_EQ(storedValue(helper), expected) << helper.number;
}

// Replays an entry on a scratch program in three stages, base first, then blocks, then rows, and
// looks at the record around each step. A step without effect is reported, which keeps the entries
// minimal.
TEST(FactoryPrograms, EntriesWriteOnlyWhatDiffers)
{
    // Each step must change something the steps before it left; no block is
    // listed twice and no field gets two rows.
    for (int i = 0; i < 128; ++i) {
        const Factory::FactoryProgram& entry = Factory::factoryProgram(i);
        SynthProgram scratch;
        // The base comes first because the differences are measured from what it leaves behind. A
        // block or row that merely repeats a base value therefore counts as having no effect.
        Factory::applyBase(scratch, entry.base);
        std::vector<std::pair<Factory::BlockKind, int>> blocks;
        for (const Factory::Block& block : entry.blocks) {
            // This has to be a copy. applyBlock() changes scratch in place, so a reference would
            // show the new state on both sides and no difference would ever be found.
            const KXSynthProgram before = scratch.getSynthProgram();
            Factory::applyBlock(scratch, block);
            EXPECT_FALSE(changedFields(before, scratch.getSynthProgram()).empty())
                << who(i) << ": block " << int(block.kind) << " changes nothing";
            // Compares the kind alone, so the same kind with a different argument also counts as a
            // repeat.
            for (const auto& [kind, first] : blocks)
                EXPECT_FALSE(kind == block.kind) << who(i) << ": block " << int(block.kind) << " listed twice";
            // Recorded after the search above; otherwise the block would find itself and be
            // reported as a duplicate.
            blocks.emplace_back(block.kind, block.first);
        }
        // Tracks the rows alone. A row may overwrite a field that a block has already written, as
        // long as the value really changes.
        std::set<int> tags;
        for (const Factory::Row& row : entry.rows) {
            EXPECT_TRUE(tags.insert(row.tag).second) << who(i) << ": " << codeName(row.tag) << " has two rows";
            // Read before the row is applied, and taken from scratch instead of the finished
            // catalogue record, so that it shows the state at this very step.
            const double before = field(scratch.getSynthProgram(), row.tag);
            Factory::applyRow(scratch, row);
            EXPECT_NE(field(scratch.getSynthProgram(), row.tag), before)
                << who(i) << ": row " << codeName(row.tag) << " restates " << before;
        }
    }
}

namespace {

// Expands spans with both ends included into a flat list: {{97, 98}, {123, 126}} becomes 97, 98,
// 123, 124, 125, 126. A single program is written as a span with equal ends, such as {12, 12}, and
// a span that runs backwards adds nothing.
std::vector<int> programs(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<int> v;
    for (const auto& [first, last] : spans)
        for (int i = first; i <= last; ++i)
            v.push_back(i);
    return v;
}

// One shared settings block together with the programs expected to carry its values in their
// finished record.
struct SharedSetting {
    const char* block;
    std::function<void(SynthProgram&)> run;
    // The complete list, not a sample: a program that holds the block's values without being
    // listed is a failure too. What counts is the final values, not whether the program called the
    // block.
    std::vector<int> holders;
};

// What a block writes: the fields it changes on a record of markers.
std::map<int, double> writtenBy(const std::function<void(SynthProgram&)>& run)
{
    SynthProgram p;
    // The marker must be a value that no block writes, since a field set to the marker itself
    // would look untouched. -7 lies outside all the ranges that ValueScales accepts. The marker
    // goes in before the snapshot, so that filling the record is not counted as a change.
    p.getSynthProgram() = filledRecord(-7.0);
    const KXSynthProgram before = p.getSynthProgram();
    run(p);
    return changedFields(before, p.getSynthProgram());
}

} // namespace

// For each shared block, first finds out which fields it writes and with what values, then checks
// that exactly the listed programs end up with all of them. This exposes a program that drifted
// from a shared setting as well as one that duplicates it unnoticed.
TEST(FactoryPrograms, SharedSettings)
{
    using P = SynthProgram;
    const auto limiter = [](int type) {
        // Captures the type by value, because the returned function is stored in the table and
        // called long after the parameter is gone.
        return [type](P& p) { p.initLimiterParams(P::eLimiterProgramType(type)); };
    };
    // Derived programs count as holders through inheritance. Program 123 differs from 98 in three
    // fields, none of them an envelope field, so it still carries the punchy lead values and is
    // listed. A program that overrides even one of the written fields is not a holder.
    const SharedSetting table[] = {
        {"initADSRForKick1(true)", [](P& p) { p.initADSRForKick1(true); }, {0, 3, 12}},
        {"initADSRForKick2(true)", [](P& p) { p.initADSRForKick2(true); }, {1, 42}},
        {"initADSRForKick2(false)", [](P& p) { p.initADSRForKick2(false); }, {30, 36, 37, 52}},
        {"initADSRForKick3(true)", [](P& p) { p.initADSRForKick3(true); }, {14, 22, 25}},
        {"initADSRForKick3(false)", [](P& p) { p.initADSRForKick3(false); }, {15, 26, 32, 38}},
        {"initADSRForKick4(true)", [](P& p) { p.initADSRForKick4(true); }, {19, 24, 51}},
        {"initADSRForKick4(false)", [](P& p) { p.initADSRForKick4(false); }, {16, 18, 20, 23, 27, 39, 46, 47, 50}},
        {"initADSRForKick5(true)", [](P& p) { p.initADSRForKick5(true); }, {29, 33, 41, 43}},
        {"initADSRForKick5(false)", [](P& p) { p.initADSRForKick5(false); }, {13, 40, 49}},
        {"initADSRForKick6", [](P& p) { p.initADSRForKick6(); }, {17, 31, 34, 44, 45}},
        {"initADSRForKick8", [](P& p) { p.initADSRForKick8(); }, {11}},
        {"initADSRForKick9", [](P& p) { p.initADSRForKick9(); }, {10}},
        {"initADSRForLead", [](P& p) { p.initADSRForLead(); }, {96, 101, 104}},
        {"initADSRForPunchyLead", [](P& p) { p.initADSRForPunchyLead(); }, programs({{97, 98}, {123, 126}})},
        {"initADSRForSynthLead", [](P& p) { p.initADSRForSynthLead(); }, {99, 103}},
        {"initADSRForSmoothLead", [](P& p) { p.initADSRForSmoothLead(); }, {100, 102, 107, 111}},
        {"initADSRForRaveLead", [](P& p) { p.initADSRForRaveLead(); }, {105, 106, 110}},
        {"initADSRForVibes", [](P& p) { p.initADSRForVibes(); }, {115}},
        {"initADSRForBells", [](P& p) { p.initADSRForBells(); }, {116}},
        {"initADSRForDigitalBells", [](P& p) { p.initADSRForDigitalBells(); }, {117}},
        {"initLimiterParams(0)", limiter(0),
            programs({{7, 8}, {55, 55}, {60, 61}, {63, 67}, {77, 104}, {106, 109}, {111, 119}, {121, 121}, {123, 127}})},
        {"initLimiterParams(1)", limiter(1), {6, 9, 10, 68, 69, 105, 110, 120, 122}},
        {"initLimiterParams(3)", limiter(3), programs({{12, 12}, {15, 34}, {36, 40}, {46, 47}, {53, 53}, {72, 73}, {76, 76}})},
        {"initLimiterParams(4)", limiter(4), programs({{35, 35}, {41, 45}, {48, 52}})},
        {"initDelayForKicks", [](P& p) { p.initDelayForKicks(); }, {14, 46}},
        {"initDelayForBass", [](P& p) { p.initDelayForBass(); }, {67}},
        {"initDelayForDnB", [](P& p) { p.initDelayForDnB(); }, {69, 70, 74, 75, 76}},
        {"initDelayForHardDnB", [](P& p) { p.initDelayForHardDnB(); }, {71, 72, 73}},
        {"initDelayForStrings", [](P& p) { p.initDelayForStrings(); }, {79, 80, 89}},
        {"initDelayForFx", [](P& p) { p.initDelayForFx(); }, {60, 61, 113, 114, 118}},
        {"initDelayForLead1", [](P& p) { p.initDelayForLead1(); },
            programs({{96, 98}, {102, 104}, {106, 106}, {110, 110}, {112, 112}, {120, 120}, {123, 127}})},
        {"initDelayForLead2", [](P& p) { p.initDelayForLead2(); }, {99, 100, 105, 108, 121}},
        {"initDelayForLead3", [](P& p) { p.initDelayForLead3(); }, {101, 107, 109, 122}},
        {"initDelayForVibes1", [](P& p) { p.initDelayForVibes1(); }, {115}},
        {"initDelayForVibes2", [](P& p) { p.initDelayForVibes2(); }, {116, 117}},
        {"initBassParams(false)", [](P& p) { p.initBassParams(false); }, programs({{64, 76}, {110, 111}, {114, 114}})},
    };
    // Guards against a row being dropped by accident; adding a block means raising this number.
    ASSERT_EQ(std::size(table), 36u);
    const std::vector<int> finished = allPrograms();
    for (const SharedSetting& s : table) {
        const std::map<int, double> written = writtenBy(s.run);
        // An empty set of writes would be "held" by all programs, as the loop below would have
        // nothing to disprove. Stopping here gives one clear message in place of a long series of
        // misleading ones.
        ASSERT_FALSE(written.empty()) << s.block;
        for (const int i : finished) {
            bool holdsAll = true;
            for (const auto& [tag, v] : written)
                holdsAll = holdsAll && value(i, tag) == v;
            const bool listed = std::find(s.holders.begin(), s.holders.end(), i) != s.holders.end();
            // Fails in both directions, and the message tells a missing value from an unexpected
            // match.
            EXPECT_EQ(holdsAll, listed) << who(i) << (listed ? " lacks" : " unexpectedly holds") << " the values of "
                                        << s.block << ":" << describeFields(written);
        }
    }
}

// Counts how far each derived program has moved from its base, so that an edit to a base, or to
// what builds on it, shows up as a changed number.
TEST(FactoryPrograms, DerivedProgramsChangeTheirCountOfFields)
{
    // Number of fields that differ from the base program's finished record. The 3 for programs 123
    // and 124 agrees with their three-row tables in fullPrograms().
    const std::pair<int, std::size_t> counts[] = {{97, 22}, {101, 24}, {102, 23}, {106, 38}, {108, 22}, {109, 24},
        {111, 25}, {112, 33}, {123, 3}, {124, 3}, {125, 27}, {126, 27}};
    for (const int i : allPrograms()) {
        const CatalogueRow& row = kCatalogue[i];
        if (row.base.kind != kFrom)
            continue;
        const auto* count = std::find_if(std::begin(counts), std::end(counts), [i](const auto& c) { return c.first == i; });
        // Must come before the pointer is used, since find_if returns the end of the array when
        // there is no match. It also forces a new derived program to be given a count.
        ASSERT_NE(count, std::end(counts)) << who(i) << " is derived but has no count";
        // Compares the two finished records, so this is the net difference: a field written
        // several times counts once, and one set back to the base's value does not count.
        const std::map<int, double> changed = changedFields(record(row.base.program), record(i));
        EXPECT_EQ(changed.size(), count->second) << who(i) << " differs from " << row.base.program << " in"
                                                 << describeFields(changed);
    }
}

// Some parameters stay neutral in most of the catalogue. Each rule names one of them and the full
// list of programs that are allowed, and also required, to move it.
TEST(FactoryPrograms, FieldsOnlySomeProgramsMove)
{
    struct Rule {
        const char* label;
        int tag;
        // Decides from the stored value whether the program has moved the parameter away from
        // neutral. The neutral value differs per rule, being 1 for the sample rate, 0.5 for the
        // transposition and 0 for the ring modulation.
        std::function<bool(double)> moved;
        // Exact membership: listed programs must satisfy the predicate and all others must not.
        std::vector<int> programs;
    };
    // Named separately because of its length. The gaps are deliberate expectations too: programs
    // 64 to 66, for example, must have a delay amount of 0.
    std::vector<int> delayed = programs({{14, 14}, {46, 46}, {60, 63}, {67, 77}, {79, 80}, {82, 83}, {88, 127}});
    const Rule rules[] = {
        {"quantization < 1", Synth::kQuantization, [](double v) { return v < 1; }, {28}},
        {"sampleRate < 1", Synth::kSampleRate, [](double v) { return v < 1; }, {113}},
        {"ringMod.amount > 0", Synth::kRingModulationAmount, [](double v) { return v > 0; }, {29, 32, 34, 46, 113}},
        {"modulationOnOff 1", Synth::kModulationOnOff, [](double v) { return v == 1; },
            programs({{32, 32}, {77, 77}, {88, 95}, {106, 106}})},
        {"phaser.depth > 0", Synth::kPhaserDepth, [](double v) { return v > 0; },
            programs({{61, 61}, {77, 77}, {87, 95}, {106, 106}, {112, 112}})},
        {"dynShaper > 0", Synth::kDynShaper, [](double v) { return v > 0; }, {20, 29, 32, 33, 34, 36, 41, 46, 52, 53}},
        {"tempoDelayAmount > 0", Synth::kTempoDelayAmount, [](double v) { return v > 0; }, delayed},
        {"filterOnOff 0", Synth::kFilterOnOff, [](double v) { return v == 0; },
            programs({{82, 82}, {96, 97}, {101, 104}, {106, 106}, {108, 109}, {111, 112}, {125, 127}})},
        {"globalTranspose not 0.5", Synth::kGlobalTranspose, [](double v) { return v != 0.5; }, {55, 62}},
        {"outSaturation > 0", Synth::kSaturation, [](double v) { return v > 0; }, {63}},
        {"osc1params.onOff 0", Synth::kOsc1OnOff, [](double v) { return v == 0; }, {86}},
    };
    const std::vector<int> finished = allPrograms();
    for (const Rule& rule : rules)
        for (const int i : finished) {
            const bool listed = std::find(rule.programs.begin(), rule.programs.end(), i) != rule.programs.end();
            // Comparing two booleans catches both cases with one check, a listed program that did
            // not move the parameter and an unlisted one that did.
            EXPECT_EQ(rule.moved(value(i, rule.tag)), listed) << who(i) << ": " << rule.label << " is "
                                                              << (listed ? "expected" : "not expected") << ", "
                                                              << codeName(rule.tag) << " = " << value(i, rule.tag);
        }
    // The rules above show just that these programs moved the parameter, so the values themselves
    // are pinned here.
    const std::pair<int, std::pair<int, double>> exact[] = {
        {55, {Synth::kGlobalTranspose, 0.69}}, {62, {Synth::kGlobalTranspose, 1.0}}, {63, {Synth::kSaturation, 0.2}}};
    for (const auto& [i, expected] : exact)
        EXPECT_EQ(value(i, expected.first), expected.second) << who(i) << ": " << codeName(expected.first);
}

namespace {

// Allows 1e-9 of error because multiplying a stored fraction back, such as (5.0 / 9) * 9, need not
// give a perfectly whole double.
bool isWhole(double x)
{
    return std::fabs(x - std::round(x)) <= 1e-9;
}

// The accepted spellings of decibel gains: 0, -1, -2, -3, -6, -9, -10, -12, -15 and -18 dB. They
// are matched exactly, so a new level has to be entered here with the same digits as in the
// program data.
constexpr double kLevelLiterals[] = {1.0, 0.8912509381337456, 0.7943282347242815, 0.7079457843841379,
    0.5011872336272722, 0.35481338923357547, 0.31622776601683794, 0.251188643150958, 0.1778279410038923,
    0.125892541179416};

// Empty when the level is acceptable, else why not.
std::string levelFault(double v)
{
    // Written as a negated range check so that NaN is rejected as well: both comparisons are false
    // for NaN, which makes the whole condition true.
    if (!(v >= 0.0 && v <= 1.0))
        return "outside 0..1";
    // This has to come before the decibel loop. Each literal lies within 1e-6 of the gain it
    // stands for, so the loop would report all of them as computed values.
    if (std::find(std::begin(kLevelLiterals), std::end(kLevelLiterals), v) != std::end(kLevelLiterals))
        return {};
    // Looks for whole-decibel gains that are close to a power of ten but not spelled like a known
    // literal. As it precedes the three-decimal test, a plain 0.1 is reported too, because it
    // equals -20 dB.
    for (int dB = -60; dB <= 0; ++dB)
        if (std::fabs(v - std::pow(10.0, dB / 20.0)) < 1e-6)
            return "a computed " + std::to_string(dB) + " dB gain, not its literal";
    // Accepts a value that survives rounding to three decimals unchanged. 0.28 gives 280 / 1000
    // and passes; 0.2805 gives 281 / 1000 and is reported.
    if (std::round(v * 1000.0) / 1000.0 != v)
        return "neither a decibel literal nor a fraction of three decimals";
    return {};
}

// Recognises an oscillator cutoff by working forwards from the known frequencies. Going back from
// the fraction to hertz would need a tolerance, whereas this way the doubles can be compared
// exactly.
bool isFactoryCutoff(double v)
{
    // Frequencies in hertz that the catalogue may use. A program with a new cutoff fails
    // ValueScales until its frequency is added here.
    constexpr int kHz[] = {40, 46, 49, 50, 92, 100, 120, 125, 130, 135, 150, 175, 200, 220, 250, 280, 320, 375, 440,
        500, 650, 850, 909, 1000, 1250, 1500, 1505, 2000, 2500, 3500, 4000, 4004, 4500, 5000, 5005, 5500, 7000, 8000,
        8001, 10000};
    // 1.0 is the top of the scale, which the formula reaches at 20000 Hz, a frequency missing from
    // the list.
    if (v == 1.0)
        return true;
    return std::any_of(std::begin(kHz), std::end(kHz),
        [v](int f) { return v == std::log(f / 20.0) / std::log(1000.0); });
}

} // namespace

// Sorts each parameter into a kind of scale and checks that all 128 programs store a value which
// fits it. A raw index or a percentage written where a fraction belongs is found this way.
TEST(FactoryPrograms, ValueScales)
{
    using namespace Synth;
    const std::set<int> switches = {kOsc1OnOff, kOsc2OnOff, kOsc3OnOff, kOsc1LfoLinkAll, kOsc2LfoLinkAll,
        kOsc3LfoLinkAll, kPitchOnOff, kBassLayerSolo, kBassLayerToFilter, kBassLayerToFm, kDistortionOnOff, kFilterOnOff,
        kModulationOnOff, kLimiterMode, kDynShaperInvert, kBypassFX, kUnisonVoices};
    // Maps a selector to its highest index, by which the stored value is divided. A selector with
    // 42 here has 43 positions, 0 to 42.
    const std::map<int, double> selectors = {{kOscWaveform1, 42}, {kOscWaveform2, 42}, {kOscWaveform3, 42},
        {kNoteTransposeMode, 14}, {kOsc1LfoTempoSync, 9}, {kOsc2LfoTempoSync, 9}, {kOsc3LfoTempoSync, 9},
        {kOsc1LfoMode, 4}, {kOsc2LfoMode, 4}, {kOsc3LfoMode, 4}, {kOscFilterType1Left, 11}, {kOscFilterType1Right, 11},
        {kOscFilterType2Left, 11}, {kOscFilterType2Right, 11}, {kOscFilterType3Left, 11}, {kOscFilterType3Right, 11},
        {kFilterMode1, 13}, {kFilterMode2, 13}, {kDistortionType, 42}, {kPhaserTempoSync, 9}, {kPitchBendRange, 6}};
    const std::set<int> levels = {kOscVolume1, kOscVolume2, kOscVolume3, kBassLayerAmount, kVolume, kLimiterLevel};
    const std::set<int> cutoffs = {kOscFilterCutoff1, kOscFilterCutoff2, kOscFilterCutoff3};
    for (const int i : allPrograms())
        for (int tag = 0; tag < kNumUsedParams; ++tag) {
            const double v = value(i, tag);
            // Built for each value whether or not a check fails. std::to_string prints six
            // decimals, so a value that misses by less than that looks correct in the message.
            const std::string where = who(i) + ": " + codeName(tag) + " = " + std::to_string(v);
            // The first matching branch decides, so a tag should appear in just one of the sets.
            // Anything in none of them ends up in the plain 0..1 check at the bottom.
            if (switches.count(tag)) {
                EXPECT_TRUE(v == 0.0 || v == 1.0) << where << " is no switch value";
            } else if (const auto s = selectors.find(tag); s != selectors.end()) {
                // Both parts are needed: 10.0 / 9 is a whole number of steps but beyond the last
                // position, and 0.5 is in range but falls between two steps of a nine-step
                // selector.
                EXPECT_TRUE(isWhole(v * s->second) && v >= 0 && v <= 1) << where << " is no index / " << s->second;
            } else if (levels.count(tag)) {
                const std::string fault = levelFault(v);
                EXPECT_TRUE(fault.empty()) << where << ": " << fault;
            } else if (cutoffs.count(tag)) {
                EXPECT_TRUE(isFactoryCutoff(v)) << where << " is no factory cutoff";
            } else if (tag == kFilterCutoff) {
                // The main filter cutoff is stored in hertz, unlike the oscillator cutoffs. Apart
                // from the range up to 16000, the single value 21000 is accepted.
                EXPECT_TRUE((v >= 20.0 && v <= 16000.0) || v == 21000.0) << where << " Hz";
            } else if (tag == kEnvDuration || tag == kFilterDuration) {
                // Durations have a lower bound of 0.1, so a zero length is not accepted.
                EXPECT_TRUE(v >= 0.1 && v <= 1.0) << where;
            } else {
                // Fallback for all parameters not named above. A new parameter on another scale
                // needs a set or branch of its own, or it will fail here.
                EXPECT_TRUE(v >= 0.0 && v <= 1.0) << where;
            }
        }
}

// Rules shared by whole index ranges: 0 to 53 need a pitch sweep, and 15 to 53 must also be
// layered and distorted. Moving a program to another index therefore changes which rules apply to
// it.
TEST(FactoryPrograms, GroupRules)
{
    for (const int i : allPrograms()) {
        if (i <= 53) {
            EXPECT_EQ(value(i, Synth::kPitchOnOff), 1.0) << who(i) << ": pitchOnOff";
            EXPECT_GT(value(i, Synth::kPitchAmount), 0.0) << who(i) << ": pitchAmount";
        }
        if (i >= 15 && i <= 53) {
            EXPECT_GT(value(i, Synth::kBassLayerAmount), 0.0) << who(i) << ": bassLayerAmount";
            // The switches are stored as 0.0 or 1.0, which ValueScales checks, so their sum is the
            // number of oscillators that are on.
            const double on = value(i, Synth::kOsc1OnOff) + value(i, Synth::kOsc2OnOff) + value(i, Synth::kOsc3OnOff);
            EXPECT_GE(on, 2.0) << who(i) << ": oscillators on";
            EXPECT_EQ(value(i, Synth::kDistortionOnOff), 1.0) << who(i) << ": distortionOnOff";
            EXPECT_NE(value(i, Synth::kDistortionType), 0.0) << who(i) << ": distortionType";
            EXPECT_GE(value(i, Synth::kDistortion), 0.4) << who(i) << ": distortion";
        }
        // A negative start value means that there is no expectation. Real amounts are never below
        // 0, so it cannot be confused with one.
        double bass = -1.0;
        if (i <= 14 || i == 62)
            bass = 0.52;
        else if (i <= 53)
            bass = 0.542;
        // Percussion programs with individual amounts. Their indices lie outside the ranges above,
        // so nothing set there is overridden.
        const std::pair<int, double> drums[] = {{55, 0.058}, {56, 0.2}, {57, 0.2}, {58, 0.3}};
        for (const auto& [d, amount] : drums)
            if (i == d)
                bass = amount;
        // Programs without a rule, such as 54 or 59, keep the negative marker and are skipped.
        if (bass >= 0.0) {
            EXPECT_EQ(value(i, Synth::kBassAmount), bass) << who(i) << ": bassAmount";
        }
    }
}

// Splits each description into genre label and sentence, then checks the form of the sentence and
// that no two programs share one.
TEST(FactoryPrograms, DescriptionForm)
{
    std::set<std::string> sentences;
    for (const int i : allPrograms()) {
        const std::string& text = catalogue()[i].getDescription();
        // Finds the first separator. Hyphens inside a label, as in "Lo-Fi Hardcore", have no
        // spaces around them and do not split it.
        const std::size_t dash = text.find(" - ");
        // Stops the test when the separator is missing. Continuing would add 3 to npos, which
        // wraps round to 2, and the checks would run on a meaningless piece of text.
        ASSERT_NE(dash, std::string::npos) << who(i) << ": " << text;
        EXPECT_EQ(text.substr(0, dash), kCatalogue[i].genre) << who(i);
        const std::string sentence = text.substr(dash + 3);
        // The limits of 20 and 110 characters are inclusive and apply to the sentence without its
        // label.
        EXPECT_GE(sentence.size(), 20u) << who(i) << ": " << sentence;
        EXPECT_LE(sentence.size(), 110u) << who(i) << ": " << sentence;
        // Allows printable ASCII, from the space up to the tilde. Bytes of 0x80 and above fail
        // whether char is signed or not: as negative numbers they miss the lower bound, as
        // positive ones the upper.
        EXPECT_TRUE(std::all_of(sentence.begin(), sentence.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
            << who(i) << ": " << sentence;
        // The emptiness test comes first because the length checks above do not stop the test, and
        // front() on an empty string is undefined.
        EXPECT_TRUE(!sentence.empty() && sentence.front() >= 'A' && sentence.front() <= 'Z') << who(i) << ": " << sentence;
        EXPECT_TRUE(!sentence.empty() && sentence.back() == '.') << who(i) << ": " << sentence;
        // A full stop followed by a space would mean a second sentence. The closing full stop has
        // nothing after it and does not match.
        EXPECT_EQ(sentence.find(". "), std::string::npos) << who(i) << ": " << sentence;
        EXPECT_EQ(sentence.find(" - "), std::string::npos) << who(i) << ": " << sentence;
        // Compares sentences without their labels, so the same sentence under two different genres
        // is still a duplicate.
        EXPECT_TRUE(sentences.insert(sentence).second) << who(i) << ": sentence used twice";
    }
}

// Looks for two programs that sound alike under different names. Programs 123 and 124 come close:
// they make the same changes to program 98 except for the note mode, 13.0 / 14 against 14.0 / 14.
TEST(FactoryPrograms, NoTwoRecordsAreEqual)
{
    const std::vector<int> finished = allPrograms();
    for (std::size_t a = 0; a < finished.size(); ++a)
        for (std::size_t b = a + 1; b < finished.size(); ++b)
            EXPECT_FALSE(changedFields(record(finished[a]), record(finished[b])).empty())
                << who(finished[a]) << " equals " << who(finished[b]);
}
