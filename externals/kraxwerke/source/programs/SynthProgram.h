#pragma once

#include "KXSynthProgram.h"
#include "Note.h"
#include "ParameterTags.h"
#include "PresetMenuGroup.h"

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

namespace Kraxwerke {

class Distortion;

// One entry of a program's parameter map.
struct Parameter {
    double value = 0.0; // never read
    std::string name;   // the tag's file key
    Synth::eParameterTags tag = Synth::kNumParams;
};

// One program: its record, name, description and the map from file keys to
// tags. Runs on the main thread only and may allocate.
class SynthProgram {
public:
    // The ranges the editor gives the two parameters whose record values
    // are not normalised.
    static constexpr double kBassLayerAmountMax = 1.259;
    static constexpr double kFilterCutoffMinHz = 20.0;
    static constexpr double kFilterCutoffMaxHz = 21000.0;
    static constexpr double kFilterCutoffShape = 5.0;

    // Names are cut to this many bytes when a file is read.
    static constexpr std::size_t kMaxNameBytes = 32;

    // The default program, "Basic Bass Drum".
    SynthProgram();
    virtual ~SynthProgram() = default;

    // One entry per tag, the three oscillators' like parameters side by side.
    void initParamMap();

    // The file key of a tag, owned by this object; null when no entry has it.
    const char* getParameterNameText(Synth::eParameterTags tag) const;
    // The tag whose file key equals the text exactly; kNumParams when none.
    Synth::eParameterTags getParameterTag(const std::string& name) const;
    // The record path of tags 0..143; "Unknown" for every other value.
    const char* getParameterCodeName(Synth::eParameterTags tag) const;

    const std::vector<Parameter>& getParamMap() const { return mParamMap; }

    // A null pointer leaves the text as it was.
    void setProgramName(const char* name);
    const std::string& getProgramName() const { return mProgramName; }
    void setDescription(const char* description);
    const std::string& getDescription() const { return mDescription; }

    KXSynthProgram& getSynthProgram() { return mProgram; }
    const KXSynthProgram& getSynthProgram() const { return mProgram; }

    // The stored value of tags 0..143, or with normalized false the value in
    // display units; 0.0 for every other tag.
    double getParameterValue(Synth::eParameterTags tag, bool normalized) const;
    // Stores the value held to 0..1 (anything not finite as 0) in the tag's
    // field; other tags are ignored.
    void setParameterValue(Synth::eParameterTags tag, double value);

    // The catalogue curve of the program's distortion type, then the stored
    // value of every tag 0..156: what a factory preset is built from.
    std::vector<double> getDataVector(const Distortion& distortion) const;

    // The program as a source snippet that creates a preset.
    void saveWdlProgram(std::FILE* file) const;

    // --- Program text files (SynthProgramFile.cpp).
    // Writes the program section; true only when the whole file was written.
    bool saveProgram(const std::string& path, const std::string& curveText, const std::string& waveText) const;
    // Appends the program section to out.
    void writeProgram(std::string& out, const std::string& curveText, const std::string& waveText) const;
    // False, with nothing changed, for a file that cannot be opened, is
    // larger than File::kMaxFileBytes or holds nothing of a program; anything
    // but a regular file is refused without being waited on. Lines longer
    // than File::kMaxLineBytes are skipped. curveText receives the curve
    // line, if any.
    bool loadProgram(const std::string& path, std::string& curveText);
    bool readProgram(std::istream& in, std::string& curveText);

    // --- Building blocks of the factory programs (SynthProgramBlocks.cpp).
    // Each writes a fixed group of record fields and nothing else.
    enum eEqProgramType : int { kEqDefault = 0, kEq1dB = 1, kEq2dB = 2 };
    enum eLimiterProgramType : int {
        kLimiterOff = 0,
        kLimiterMinus1dB = 1,
        kLimiterMinus2dB = 2,
        kLimiterMinus3dB = 3,
        kLimiterMinus6dB = 4,
        kLimiterMinus6dBAlt = 5,
    };
    using Builder = void (SynthProgram::*)();

    // Whole-record bases: each resets the record first.
    void initCommonParams();
    void initLegacySynthParams();
    void initPadParams();

    void initKickParams(eNoteMode mode, eEqProgramType eq);
    void initInstrumentParams(eNoteMode mode);
    void initBassParams(bool instrument);
    void initLimiterParams(eLimiterProgramType type);

    void initADSRForKick1(bool longFilter);
    void initADSRForKick2(bool longFilter);
    void initADSRForKick3(bool longFilter);
    void initADSRForKick4(bool longFilter);
    void initADSRForKick5(bool longFilter);
    void initADSRForKick6();
    void initADSRForKick7();
    void initADSRForKick8();
    void initADSRForKick9();

    void initADSRForLead();
    void initADSRForPunchyLead();
    void initADSRForSynthLead();
    void initADSRForSmoothLead();
    void initADSRForRaveLead();
    void initADSRForPad1();
    void initADSRForPad2();
    void initADSRForVibes();
    void initADSRForBells();
    void initADSRForDigitalBells();

    void initDelayForBass();
    void initDelayForLead1();
    void initDelayForLead2();
    void initDelayForLead3();
    void initDelayForDnB();
    void initDelayForHardDnB();
    void initDelayForStrings();
    void initDelayForFx();
    void initDelayForVibes1();
    void initDelayForVibes2();
    void initDelayForKicks();

    // Runs another program's builder here, keeping this object's name and
    // description.
    void initParametersFromProgram(Builder builder);

    // --- The factory catalogue (FactoryCatalogue.cpp).
    // The 128 factory programs in catalogue order; a non-null groups list is
    // emptied, then receives the 12 menu groups.
    static std::vector<SynthProgram> getFreePrograms(std::vector<PresetMenuGroup>* groups);
    // Builds catalogue entry index (0..127) on this object.
    void buildFactoryProgram(int index);

    // The factory program builders, in catalogue order.
    void Init_Basic_Bassdrum1();
    void Init_Basic_Bassdrum2();
    void Init_Basic_Bassdrum3();
    void Init_Basic_Kickdrum1();
    void Init_Basic_Kickdrum2();
    void Init_Tight_Kick();
    void Init_HipHop_Beat();
    void Init_808_Sub_Thumper();
    void Init_909_Click_Punch();
    void Init_909_Machine_Stomp();
    void Init_Trap_Kick();
    void Init_ElectronicKick();
    void Init_DrumAndBassStomp();
    void Init_Pulse_Beat();
    void Init_LaserKick();
    void Init_OldschoolBassdrum1();
    void Init_OldschoolBassdrum2();
    void Init_OldschoolBassdrum3();
    void Init_StraightHardcoreKick();
    void Init_Mainstream1();
    void Init_Mainstream2();
    void Init_NextMillennium();
    void Init_Darkcore();
    void Init_Darkcore2();
    void Init_Rawstyle();
    void Init_RAVLOK_Bassdrum();
    void Init_RAVLOK_KickDrum();
    void Init_PlexiDrum();
    void Init_LowQBassdrum();
    void Init_Reborn();
    void Init_GabberKick();
    void Init_IndustrialBassdrum();
    void Init_FoundryCollapseKick();
    void Init_DeepUndergroundBeat();
    void Init_BassMegastructure();
    void Init_KillerBeat();
    void Init_FrenchcoreKick();
    void Init_BounceKick();
    void Init_VarnoviaKickdrum();
    void Init_PelvarKickdrum1();
    void Init_PelvarKickdrum2();
    void Init_DaZorbPusher();
    void Init_HighPerformanceBeat();
    void Init_KraxWerkeKickdrum1();
    void Init_KraxWerkeKickdrum2();
    void Init_ZorbVexer();
    void Init_DarkMatterDetector();
    void Init_IndustrialCrunch();
    void Init_NVolteBassdrum1();
    void Init_NVolteBassdrum2();
    void Init_DirtyBeat();
    void Init_TerrorcoreBeat();
    void Init_SpeedcoreKick();
    void Init_UptempoPunisher();
    void Init_Drum_Body();
    void Init_Ride_Cymbal();
    void Init_Closed_Hihat();
    void Init_Open_Hihat();
    void Init_SnareDrumSoft();
    void Init_SnareDrum();
    void Init_ACoderAteMyPigeon();
    void Init_SilverSubmarine();
    void Init_LaserFx();
    void Init_OceanWaves();
    void Init_RawBassground();
    void Init_FusionBass();
    void Init_WaveAlchemy();
    void Init_AcidBass();
    void Init_EventHorizonBass();
    void Init_TheShadowOutOfBass();
    void Init_UndergroundDubBass1();
    void Init_TheSorceryOfBass();
    void Init_DeadlySpellDBBass();
    void Init_TheHolyZorb();
    void Init_ReeseMachine();
    void Init_WobbleReactor();
    void Init_NeuroMutation();
    void Init_ObsidianBow();
    void Init_Guitar();
    void Init_ErichZannViolin();
    void Init_VirtualCello();
    void Init_VirtualBanjo();
    void Init_GlassDuneReed();
    void Init_Chinese_Flute();
    void Init_VirtualHorn();
    void Init_VirtualHarmonica();
    void Init_Harmonica();
    void Init_Dark_Organ();
    void Init_AuroraUndertow();
    void Init_SynthChoir();
    void Init_VelvetHalo();
    void Init_RelicPad();
    void Init_RawStructuredPad();
    void Init_SpaceCutPad();
    void Init_ProphecyPad();
    void Init_DeliriumPad();
    void Init_AlphaSaw();
    void Init_PhaseRunnerSaw();
    void Init_SquareCore_Lead();
    void Init_TwinPulse_Lead();
    void Init_NeonPulse();
    void Init_BeverlySynth();
    void Init_LiquidSawMotion();
    void Init_TranceMotion();
    void Init_HyperSawNova();
    void Init_RaveRenegade();
    void Init_GabberRebellion();
    void Init_DarkShadowPhantom();
    void Init_ExothermicHardstyleLead();
    void Init_EndothermicHardcoreLead();
    void Init_MetalRipper();
    void Init_CyberRealizm();
    void Init_HighAboveTheSky();
    void Init_AYSynth();
    void Init_BigPitcher();
    void Init_Vibes();
    void Init_TubularBells();
    void Init_CelestialEcho();
    void Init_JorrysHappyChord();
    void Init_Positive_Dub_Madness();
    void Init_RaveAccelerator();
    void Init_RaveInjection();
    void Init_ClubAnnihilator();
    void Init_ChiptuneVexorD16();
    void Init_ChiptuneVexorM16();
    void Init_8BitRetroMajor();
    void Init_8BitRetroMinor();
    void Init_1980GameNation();

private:
    // floor(42 v + 0.5) of a distortion type selector; -1 when v is not finite.
    static int distortionTypeIndex(double v);
    // The limits of setParameterValue, on any record.
    static void storeLimited(KXSynthProgram& record, Synth::eParameterTags tag, double value);

    KXSynthProgram mProgram;
    std::string mProgramName;
    std::string mDescription;
    std::vector<Parameter> mParamMap;
};

} // namespace Kraxwerke
