#pragma once

#include "KXSynthProgram.h"
#include "SignalLevels.h"
#include "VoiceEngineRig.h"
#include "WaveFile.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// How a factory program is played for its sound checks and review files:
// applied as the plug-in core applies it, then three notes in a fixed
// sequence, each taken as the output stage mixes main bus and bass layer.
namespace ProgramRender {

inline constexpr int kVelocity = 127;
inline constexpr int kMiddleKey = 60; // C5 in this system's naming
inline constexpr double kLeadInSeconds = 1.0;
inline constexpr double kMiddleHoldSeconds = 1.0;
inline constexpr double kMiddleLengthSeconds = 3.0;
inline constexpr double kEdgeHoldSeconds = 0.5;
inline constexpr double kEdgeLengthSeconds = 1.5;
inline constexpr double kMaxTailSeconds = 10.0;
// The application scales the output by this before the device sees it.
inline constexpr double kDeviceScale = 0.25;

struct Note {
    int key;
    double holdSeconds;
    double lengthSeconds;
};

// Segments A (key 60), B (lowest key of the program) and C (highest).
struct Takes {
    SignalLevels::Stereo segment[3];
};

inline void applyProgramToEngine(const Kraxwerke::KXSynthProgram& record, TestMasterSynth& host, VoiceManager& voices)
{
    host.program = record;
    pushRecordToVoices(host, voices);
}

// n samples in blocks of at most the rig's size; the bass layer enters at
// its amount on both channels, or alone when soloed.
inline void render(VoiceEngineRig& rig, std::size_t n, SignalLevels::Stereo* into)
{
    const std::size_t block = rig.left.size();
    const double amount = rig.host.program.bassLayerAmount;
    const bool solo = rig.host.program.bassLayerSolo == 1.0;
    for (std::size_t done = 0; done < n;) {
        const std::size_t m = std::min(block, n - done);
        rig.renderBlock(static_cast<int>(m));
        if (into != nullptr)
            for (std::size_t i = 0; i < m; ++i) {
                const double bass = amount * rig.bass[i];
                into->left.push_back(solo ? bass : rig.left[i] + bass);
                into->right.push_back(solo ? bass : rig.right[i] + bass);
            }
        done += m;
    }
}

inline bool anyVoicePlays(const VoiceEngineRig& rig)
{
    for (int i = 0; i < VoiceManager::kNumVoices; ++i)
        if (rig.voices->getVoice(i).isPlaying())
            return true;
    return false;
}

// Where a program is played: the voice engine alone, or the whole plug-in.
enum class Level { Engine, Plugin };

// What the takes are played on, so that one sequence and one set of checks
// serve both levels.
class Player {
public:
    virtual ~Player() = default;
    virtual Level level() const = 0;
    virtual double sampleRate() const = 0;
    virtual std::size_t blockSize() const = 0;
    // Makes factory program `index` (its record given) the sound; false when
    // the program cannot be chosen.
    virtual bool choose(int index, const Kraxwerke::KXSynthProgram& record) = 0;
    // Takes the bass layer's click out of the chosen sound.
    virtual void removeClick() = 0;
    virtual void noteOn(int key, int velocity) = 0;
    virtual void noteOff(int key) = 0;
    // n samples of output, appended to `into` when given.
    virtual void render(std::size_t n, SignalLevels::Stereo* into) = 0;
    // Whether the last note still sounds.
    virtual bool stillSounds() = 0;
};

class EnginePlayer final : public Player {
public:
    explicit EnginePlayer(VoiceEngineRig& rig) : mRig(rig) {}
    Level level() const override { return Level::Engine; }
    double sampleRate() const override { return mRig.sampleRate; }
    std::size_t blockSize() const override { return mRig.left.size(); }
    bool choose(int, const Kraxwerke::KXSynthProgram& record) override
    {
        applyProgramToEngine(record, mRig.host, *mRig.voices);
        return true;
    }
    void removeClick() override
    {
        Kraxwerke::KXSynthProgram clickless = mRig.host.program;
        clickless.bassLayerClick = 0.0;
        applyProgramToEngine(clickless, mRig.host, *mRig.voices);
    }
    void noteOn(int key, int velocity) override { mRig.noteOn(key, velocity); }
    void noteOff(int key) override { mRig.noteOff(key); }
    void render(std::size_t n, SignalLevels::Stereo* into) override { ProgramRender::render(mRig, n, into); }
    bool stillSounds() override { return anyVoicePlays(mRig); }

private:
    VoiceEngineRig& mRig;
};

// Unanalysed silence until the last note has ended.
inline void renderTail(Player& player)
{
    const auto limit = static_cast<std::size_t>(kMaxTailSeconds * player.sampleRate());
    const std::size_t block = player.blockSize();
    for (std::size_t done = 0; done < limit && player.stillSounds(); done += block)
        player.render(block, nullptr);
}

// The key is released within the take, at its end at the latest (a drum
// held as long as it is rendered), so no note outlives its segment.
inline SignalLevels::Stereo playNote(Player& player, const Note& note)
{
    const auto samples = [&](double seconds) {
        return static_cast<std::size_t>(seconds * player.sampleRate() + 0.5);
    };
    const std::size_t length = samples(note.lengthSeconds);
    const std::size_t hold = std::min(samples(note.holdSeconds), length);
    SignalLevels::Stereo take;
    take.left.reserve(length);
    take.right.reserve(length);
    player.noteOn(note.key, kVelocity);
    player.render(hold, &take);
    player.noteOff(note.key);
    player.render(length - hold, &take);
    renderTail(player);
    return take;
}

inline Note middleNote(double holdSeconds)
{
    return {kMiddleKey, holdSeconds, kMiddleLengthSeconds};
}

// Chooses the program, lets a second of silence pass, then plays A, B and C;
// no takes when the program cannot be chosen.
inline std::optional<Takes> playProgram(Player& player, int index, const Kraxwerke::KXSynthProgram& record,
                                        int lowKey, int highKey, double middleHoldSeconds)
{
    if (!player.choose(index, record))
        return std::nullopt;
    player.render(static_cast<std::size_t>(kLeadInSeconds * player.sampleRate()), nullptr);
    Takes takes;
    takes.segment[0] = playNote(player, middleNote(middleHoldSeconds));
    takes.segment[1] = playNote(player, {lowKey, kEdgeHoldSeconds, kEdgeLengthSeconds});
    takes.segment[2] = playNote(player, {highKey, kEdgeHoldSeconds, kEdgeLengthSeconds});
    return takes;
}

inline std::vector<double> mono(const SignalLevels::Stereo& s)
{
    std::vector<double> m(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        m[i] = 0.5 * (s.left[i] + s.right[i]);
    return m;
}

// The takes back to back at the device's scale, as a 24-bit stereo file.
inline bool writeWave(const std::string& path, double rate, std::initializer_list<const SignalLevels::Stereo*> takes)
{
    std::vector<double> left, right;
    for (const SignalLevels::Stereo* t : takes)
        for (std::size_t i = 0; i < t->size(); ++i) {
            left.push_back(kDeviceScale * t->left[i]);
            right.push_back(kDeviceScale * t->right[i]);
        }
    Kraxwerke::WaveFile wave(path, 2);
    wave.setSampleRate(rate);
    wave.setBitDepth(Kraxwerke::kKxWave24Bit);
    wave.setData(left.data(), right.data(), static_cast<int>(left.size()));
    return wave.saveData();
}

} // namespace ProgramRender
