// Program text files: the program part with the configuration section
// after it, and loading one into an object.

#include "CleanOutput.h"
#include "PluginFixture.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "WaveformProvider.h"
#include "WaveformTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace Kraxwerke;

namespace {

// Saves programs as text files, changes single lines and loads them back into the same or a fresh
// plug-in. A file holds the sound first and then a configuration section, and the tests follow
// both, along with the path that is recorded even when a file cannot be read or written. Access
// sets fields directly in the program record and reads back the chains, scope and configuration.
// Two tests go on to process blocks, since bad values and a loaded waveform take effect there.
class ProgramTextFile : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        ASSERT_TRUE(dir.ok());
    }
    TempDir dir;
};

// Within the six significant digits the file keeps.
void expectAsWritten(double loaded, double saved, const std::string& what)
{
    // Six significant digits leave a relative error of up to 5e-6, so 21000 may be off by 0.105.
    // Below 1 the limit stays at 5e-6, which keeps it from shrinking to nothing at zero.
    EXPECT_NEAR(loaded, saved, 5e-6 * std::max(1.0, std::fabs(saved))) << what;
}

constexpr int kNamedTags[] = {1, 23, 45, 106, 122, 123};
constexpr int kLinkAndSyncTags[] = {14, 15, 36, 37, 58, 59, 132};

// Replaces the whole line of a key, so "Pan" with "nan" becomes "Pan = nan;". The text is passed
// by value and the changed copy returned.
std::string replaceLine(std::string text, const std::string& key, const std::string& value)
{
    // The leading newline ties the match to the start of a line, so a longer key that merely ends
    // in this one is not hit. The key itself begins at at + 1.
    const std::size_t at = text.find("\n" + key + " = ");
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, key + " = " + value + ";");
}

} // namespace

TEST_F(ProgramTextFile, SaveWritesTheProgramThenTheSection)
{
    const std::string first = dir.file("first.kx");
    plug().SaveProgAsKX(first);
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), first);
    const std::string text = readText(first);
    // Splits the text, so that the name and curve are looked for only in the program part before
    // the section.
    const std::size_t section = text.find("[ZorbVexor_Config]\n");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(text.substr(0, section).find("Basic Bass Drum 1"), std::string::npos);
    EXPECT_NE(text.substr(0, section).find("DistortionCurveData = "), std::string::npos);
    EXPECT_NE(text.find("Config.LastSelectedProgramFile = ;\n", section), std::string::npos)
        << "the path chosen before this save";

    const std::string second = dir.file("second.kx");
    plug().SaveProgAsKX(second);
    // The path is recorded after the file is written, so each file names the one chosen before it:
    // the second holds the first.
    EXPECT_NE(readText(second).find("Config.LastSelectedProgramFile = " + first + ";\n"), std::string::npos);
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), second);

    const std::string unwritable = dir.file("missing/third.kx");
    plug().SaveProgAsKX(unwritable);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // The choice is remembered although nothing could be written.
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), unwritable);
}

TEST_F(ProgramTextFile, LoadIntoAFreshObject)
{
    // The saved record: every field off its factory value, the two fields on
    // their own scales at both ends.
    const struct {
        // Tag 83 is the record's bassLayerAmount and tag 120 its filterCutoff. Both are compared
        // by value, not by normalized position.
        int tag;
        double value;
    } own[] = {{83, 0.5}, {120, 1000}};
    Access::edit(plug(), [this](KXSynthProgram& record) {
        for (int tag = 0; tag < Synth::kNumUsedParams; ++tag) {
            // Waveforms, the distortion type and the filter modes are written
            // by name: they keep their factory values.
            if (std::find(std::begin(kNamedTags), std::end(kNamedTags), tag) != std::end(kNamedTags))
                continue;
            // No LFO link or tempo sync: their handlers rewrite the rates.
            if (std::find(std::begin(kLinkAndSyncTags), std::end(kLinkAndSyncTags), tag) != std::end(kLinkAndSyncTags)) {
                *record.getParamField(tag) = 0.0;
                continue;
            }
            // A value the parameter can hold, on its steps.
            IParam param = *plug().GetParam(tag);
            // Shifts the position by 0.13 and wraps it, so 0.95 becomes 0.08 and stays in range.
            double v = std::fmod(param.GetNormalized() + 0.13, 1.0);
            // A parameter running from 0 to 1 would round to its step anyway, so the record gets
            // the rounded value: with a step of 0.01, 0.637 becomes 0.64.
            if (param.GetMin() == 0.0 && param.GetMax() == 1.0)
                v = std::round(v / param.GetStep()) * param.GetStep();
            param.SetNormalized(v);
            // For the three cutoffs the record keeps the normalized position, for the rest the
            // parameter's value.
            const bool cutoff = tag == 9 || tag == 31 || tag == 53;
            *record.getParamField(tag) = cutoff ? param.GetNormalized() : param.Value();
        }
        // Has to follow the loop, which has just written values on the wrong scale into these two
        // fields.
        record.bassLayerAmount = 0.5;
        record.filterCutoff = 1000;
    });
    // Noise moves the curve off its factory shape, so a load that skipped the curve would be
    // noticed.
    Access::distoFxUnit(plug()).applyCurveAction(Types::kDistoCurveAddNoise);
    // A copy of the record, unlike savedCurve below, which refers to the live curve inside the
    // plug-in.
    const KXSynthProgram saved = Access::program(plug());
    const Distortion& savedCurve = Access::distoFxUnit(plug()).getDisplayChain().getDistortion();
    const std::string path = dir.file("sound.kx");
    plug().ModifyCurrentPreset("My Sound");
    plug().SaveProgAsKX(path);

    const auto fresh = Access::make();
    fresh->LoadProgFromKX(path);
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag) {
        if (tag == 83 || tag == 120)
            continue;
        expectAsWritten(fresh->GetParam(tag)->GetNormalized(), *saved.getParamField(tag), "tag " + std::to_string(tag));
    }
    for (const auto& row : own)
        expectAsWritten(fresh->GetParam(row.tag)->Value(), row.value, "own scale " + std::to_string(row.tag));
    const Distortion& curve = Access::distoFxUnit(*fresh).getDisplayChain().getDistortion();
    const Distortion& audio = Access::distoFxUnit(*fresh).getAudioChain().getDistortion();
    for (int i = 0; i < 512; ++i) {
        // Allows half a unit in the tenth decimal place for the text form. The audio chain gets no
        // such margin against the display chain, as both must hold the same loaded values.
        ASSERT_NEAR(curve.getLutValue(i), savedCurve.getLutValue(i), 5e-11) << i;
        ASSERT_EQ(audio.getLutValue(i), curve.getLutValue(i)) << i;
    }

    // The current slot holds the loaded sound under the loaded name.
    const Bytes loaded = stateOf(*fresh);
    EXPECT_STREQ(fresh->GetPresetName(0), "My Sound");
    // Going to slot 1 first replaces the live sound, so what returns with slot 0 must have been
    // stored there.
    ASSERT_TRUE(fresh->RestorePreset(1));
    ASSERT_TRUE(fresh->RestorePreset(0));
    // The sound, that is: the path is recorded after the slot is written.
    const Bytes restored = stateOf(*fresh);
    EXPECT_TRUE(std::equal(loaded.begin() + ChunkAt::kCount, loaded.end(), restored.begin() + ChunkAt::kCount))
        << "first difference at byte " << firstDifference(restored, loaded);

    // The other ends of the two own scales.
    Access::edit(plug(), [](KXSynthProgram& record) {
        record.bassLayerAmount = 1.259;
        record.filterCutoff = 21000;
    });
    plug().SaveProgAsKX(path);
    // Loads over an object that already holds the first sound, so the old values have to give way.
    fresh->LoadProgFromKX(path);
    expectAsWritten(fresh->GetParam(83)->Value(), 1.259, "tag 83 at its maximum");
    expectAsWritten(fresh->GetParam(120)->Value(), 21000, "tag 120 at its maximum");
}

TEST_F(ProgramTextFile, ConfigurationSectionOfALoadedFile)
{
    const std::string other = dir.file("other.kx");
    // The stored path is only preferred if it exists; a single byte is enough for that.
    writeFile(other, {'x'});
    const std::string path = dir.file("tabs.kx");
    plug().SaveProgAsKX(path);
    const std::string text = readText(path);
    // The inner call sets the tab, the outer one the path, each on its own line of the section.
    const std::string withConfig = replaceLine(
        replaceLine(text, "UiConfig.VisibleTab", "1"), "Config.LastSelectedProgramFile", other);
    writeFile(path, std::vector<unsigned char>(withConfig.begin(), withConfig.end()));

    // Scope points that the scope tab's switch clears.
    plug().SetBlockSize(32);
    plug().SetSampleRate(44100);
    plug().Reset();
    Access::config(plug()).setVisibleTab(kScopeTab);
    std::vector<double> left(32), right(32);
    double* out[2] = {left.data(), right.data()};
    for (int b = 0; b < 100; ++b)
        plug().LockMutexAndProcessDoubleReplacing(nullptr, out, 32);
    const auto& points = Access::scope(plug()).points();
    // The write position is where the next point goes, so the newest is one before it. Adding
    // capacity - 1 avoids a negative index: with capacity 8 and position 0 it gives 7, with
    // position 5 it gives 4.
    const uint16_t last = static_cast<uint16_t>((points.writePosition() + points.capacity() - 1) % points.capacity());
    // Must still be uncleared here, or the check after loading would prove nothing.
    ASSERT_FALSE(points.at(last).cleared);
    Access::config(plug()).setVisibleTab(kPlugTab);

    plug().LoadProgFromKX(path);
    // The tab number comes from the edited line, not from the tab chosen just before loading.
    EXPECT_EQ(Access::config(plug()).visibleTab.load(), 1.0);
    EXPECT_TRUE(points.at(last).cleared) << "the scope tab was shown";
    EXPECT_EQ(plug().GetLastSelectedProgramFile(), other) << "a stored path that exists wins";
}

TEST_F(ProgramTextFile, AFileThatCannotBeReadOnlyRecordsThePath)
{
    // This tab reads back as 2.0, which must still hold after each failed load.
    Access::config(plug()).setVisibleTab(kAboutTab);
    const Bytes before = stateOf(plug());
    const std::string fifo = dir.file("pipe.kx");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer must not block the load.
    for (const std::string& path : {dir.file("missing.kx"), fifo, dir.path()}) {
        plug().LoadProgFromKX(path);
        EXPECT_EQ(plug().GetLastSelectedProgramFile(), path);
        Bytes after = stateOf(plug());
        // Only the recorded path differs.
        std::copy_n(before.begin() + ChunkAt::kProgramFile, 1024, after.begin() + ChunkAt::kProgramFile);
        EXPECT_EQ(after, before) << path << ": first difference at byte " << firstDifference(after, before);
        EXPECT_EQ(Access::config(plug()).visibleTab.load(), 2.0) << "no tab switched";
    }
}

TEST_F(ProgramTextFile, ValuesThatAreNotFinite)
{
    const std::string path = dir.file("broken.kx");
    plug().SaveProgAsKX(path);
    std::string text = readText(path);
    text = replaceLine(text, "OscVolume1", "nan");
    text = replaceLine(text, "Pan", "nan");
    text = replaceLine(text, "OscSat1", "inf");
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    plug().LoadProgFromKX(path);
    // Used only to turn the keys of the text file into parameter tags.
    SynthProgram names;
    for (const char* key : {"OscVolume1", "Pan", "OscSat1"}) {
        const int tag = names.getParameterTag(key);
        ASSERT_LT(tag, 157) << key;
        // Infinity also ends at 0 and is not clamped to the upper end.
        EXPECT_EQ(plug().GetParam(tag)->GetNormalized(), 0.0) << key;
    }
    plug().SetBlockSize(32);
    plug().SetSampleRate(44100);
    plug().Reset();
    std::vector<double> left(32), right(32);
    double* out[2] = {left.data(), right.data()};
    // A note-on for note 40 at full velocity, so the replaced values take part in sound generation
    // and not just in silence.
    IMidiMsg on(0, 0x90, 40, 127);
    plug().ProcessMidiMsg(&on);
    // 400 blocks of 32 samples are 12800 samples, about 0.29 seconds at 44100 Hz, each block
    // checked separately.
    for (int b = 0; b < 400; ++b) {
        plug().LockMutexAndProcessDoubleReplacing(nullptr, out, 32);
        ASSERT_TRUE(isCleanOutput(left.data(), right.data(), 32)) << b;
    }
    IMidiMsg off(0, 0x80, 40, 0);
    plug().ProcessMidiMsg(&off);
}

TEST_F(ProgramTextFile, UserWaveformOfOscillator1)
{
    const std::string raw = dir.file("user.raw");
    std::vector<double> cycle(Waveforms::kTableLength);
    // One sine period. Dividing by the length, not the length less one, keeps the starting point
    // from being repeated at the end.
    for (std::size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = std::sin(2.0 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(cycle.size()));
    // The file is the doubles as they lie in memory, without a header.
    const auto* bytes = reinterpret_cast<const unsigned char*>(cycle.data());
    writeFile(raw, std::vector<unsigned char>(bytes, bytes + cycle.size() * sizeof(double)));
    WaveformProvider& waveforms = Access::waveforms(plug());

    // With a built-in waveform selected there is no user slot to fill, so the load must be
    // ignored.
    Access::edit(plug(), [](KXSynthProgram& record) { record.osc1params.waveform = WaveformProvider::getWaveformSel(Types::kWaveSine); });
    EXPECT_FALSE(plug().CanLoadWaveform());
    plug().LoadWaveform(raw);
    EXPECT_FALSE(waveforms.isWaveformPending()) << "no user slot, no load";

    Access::edit(plug(), [](KXSynthProgram& record) { record.osc1params.waveform = WaveformProvider::getWaveformSel(Types::kWaveUser1); });
    EXPECT_TRUE(plug().CanLoadWaveform());
    plug().LoadWaveform(raw);
    // Loading only leaves the waveform waiting; the oscillator's tables change when a block is
    // processed.
    EXPECT_TRUE(waveforms.isWaveformPending());
    // The next block takes it over.
    plug().SetBlockSize(32);
    plug().Reset();
    std::vector<double> left(32), right(32);
    double* out[2] = {left.data(), right.data()};
    plug().LockMutexAndProcessDoubleReplacing(nullptr, out, 32);
    EXPECT_FALSE(waveforms.isWaveformPending());
}
