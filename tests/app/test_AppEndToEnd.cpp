#include "MidiFileWriter.h"
#include "SpawnFixture.h"
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;

constexpr int64_t kRate = 44100;
constexpr int64_t kPeriod = 512;
// The shell runs the plug-in in blocks of this many frames.
constexpr int64_t kBlock = 32;
constexpr int64_t kSilentBuffers = 51;
// A message reaches the shell's MIDI input in the cycle that carries it, and
// the plug-in at the latest in the stream's next buffer.
constexpr int64_t kDeliveryPeriods = 2;
constexpr double kShellScale = 0.25;
// What the server's float samples may differ by from the double ones.
constexpr double kFloatRounding = 1e-6;
// The plug-in's release bound (1e-4 within 2 s of a note-off) after the
// shell's scaling.
constexpr double kSilence = 1e-4 * kShellScale;
// Note mode 5 ends the kick's falling pitch on F#1.
constexpr double kKickEndPeriodSeconds = 1.0 / 46.25;
constexpr uint8_t kNote = 36;
constexpr uint8_t kVelocity = 127;
// The reference file's clock: 441 ticks per quarter at 6000 beats per
// minute is one tick per frame at 44100 Hz.
constexpr uint16_t kTicksPerQuarter = 441;
constexpr double kFramesAsTicksTempo = 6000.0;
constexpr double kReferenceTailSeconds = 2.0;

int64_t seconds(double s) { return static_cast<int64_t>(std::llround(s * kRate)); }

// Positive-going zero crossings of x[from, to), as frame positions.
std::vector<double> periodsBetweenCrossings(const std::vector<double>& x, int64_t from, int64_t to)
{
    std::vector<double> crossings;
    for (int64_t i = std::max<int64_t>(from, 1); i < to && i < int64_t(x.size()); ++i)
        if (x[i - 1] < 0.0 && x[i] >= 0.0)
            crossings.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
    std::vector<double> periods;
    for (std::size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    return periods;
}

int64_t firstAbove(const std::vector<double>& x, int64_t from, double threshold)
{
    for (int64_t i = from; i < int64_t(x.size()); ++i)
        if (std::fabs(x[i]) > threshold)
            return i;
    return -1;
}

int64_t lastAbove(const std::vector<double>& x, int64_t from, int64_t to, double threshold)
{
    int64_t last = -1;
    for (int64_t i = from; i < to && i < int64_t(x.size()); ++i)
        if (std::fabs(x[i]) > threshold)
            last = i;
    return last;
}

double peakOf(const std::vector<double>& x, int64_t from, int64_t to)
{
    double peak = 0.0;
    for (int64_t i = from; i < to && i < int64_t(x.size()); ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

// The buffer count of the line the program prints about its stream when it
// quits; empty when the line is missing or malformed.
std::optional<unsigned int> buffersPlayed(const std::string& out)
{
    const auto line = out.find("\naudio: ");
    unsigned int buffers = 0, underflows = 0;
    double worstMs = 0.0, budgetMs = 0.0;
    if (line == std::string::npos ||
        std::sscanf(out.c_str() + line, "\naudio: %u buffers, %u underflows, worst buffer %lf ms of %lf ms",
                    &buffers, &underflows, &worstMs, &budgetMs) != 4)
        return std::nullopt;
    return buffers;
}

// A note as the plug-in received it, in frames of its own time line.
struct PlayedNote {
    int64_t on = 0;
    int64_t off = 0;
};

// Renders the notes headless, through the same render path as zv_render
// users, and returns the mean of both channels after the shell's scaling.
std::vector<double> renderReference(const TempDir& output, const std::vector<PlayedNote>& notes)
{
    Smf::MidiFileWriter midi(kTicksPerQuarter);
    const int track = midi.addTrack();
    midi.addTempo(track, 0, kFramesAsTicksTempo);
    for (const PlayedNote& note : notes)
        midi.addNote(track, uint32_t(note.on), uint32_t(note.off - note.on), 0, kNote, kVelocity);
    if (!midi.save(output.file("ref.mid")))
        return {};
    AppLauncher render(ZV_RENDER_PATH, {}, output.path(),
                       {"-p", "0", "-r", std::to_string(kRate), "-b", std::to_string(kBlock), "-t",
                        std::to_string(kReferenceTailSeconds), "-o", output.file("ref.wav"), output.file("ref.mid")});
    if (render.waitForExit(std::chrono::seconds(120)) != std::optional<int>(0))
        return {};
    Kraxwerke::WaveFile file(output.file("ref.wav"));
    if (!file.loadData())
        return {};
    std::vector<double> reference;
    for (const auto& frame : file.getSamples())
        reference.push_back(kShellScale * frame.left);
    return reference;
}

void saveWave(const std::string& path, const std::vector<double>& left, const std::vector<double>& right)
{
    Kraxwerke::WaveFile wave(path, 2);
    wave.setData(left.data(), right.data(), int(left.size()));
    wave.saveData();
}

// The recording and the reference, written into the output folder when the
// test has failed, whichever check stopped it.
struct TakesKeptOnFailure {
    explicit TakesKeptOnFailure(const TempDir& folder) : output(folder) {}
    ~TakesKeptOnFailure()
    {
        if (!::testing::Test::HasFailure())
            return;
        if (!left.empty())
            saveWave(output.file("recording.wav"), left, right);
        if (!reference.empty())
            saveWave(output.file("reference.wav"), reference, reference);
    }
    TakesKeptOnFailure(const TakesKeptOnFailure&) = delete;
    TakesKeptOnFailure& operator=(const TakesKeptOnFailure&) = delete;

    const TempDir& output;
    std::vector<double> left, right, reference;
};

using AppEndToEnd = SpawnTest;

TEST_F(AppEndToEnd, PlaysTheKickThroughTheServer)
{
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    JackTest::Recorder recorder(60.0);
    ASSERT_TRUE(recorder.ok());
    // The keys are a port of the system's that the program connects to as it
    // starts, before its stream. The note of phase A is given before the
    // program exists: the port sends it in the first cycle of that
    // connection, so it waits in the program while the stream plays its
    // silent buffers, however late this test's thread runs.
    JackTest::MidiSource keys("zv-keys");
    ASSERT_TRUE(keys.ok());
    ASSERT_TRUE(keys.send({0x90, kNote, kVelocity}));
    writeSettings(home, "[audio]\nindev=system\noutdev=" + recorder.name() + "\n[midi]\nindev=" + keys.portName() +
                            "\n");
    auto app = launch();
    ASSERT_TRUE(app->started());

    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.connectionFrame() >= 0; }, JackTest::kGuardTime))
        << app->out();
    const int64_t c = recorder.connectionFrame();
    // Waits until the recorder has taken the frame; false on a hang.
    const auto until = [&](int64_t frame) {
        return JackTest::waitFor([&] { return recorder.frame() >= frame; }, JackTest::kGuardTime);
    };
    // Sends now; the frame the recorder had reached once the message was
    // queued: it acts in the plug-in before kDeliveryPeriods more.
    const auto send = [&](std::vector<unsigned char> bytes) {
        keys.send(bytes);
        return recorder.frame();
    };

    ASSERT_TRUE(until(c + seconds(1.0)));
    ASSERT_EQ(keys.sent(), 1) << "the note of phase A did not reach the program";
    const int64_t sentOffA = send({0x80, kNote, 0});
    ASSERT_TRUE(until(sentOffA + seconds(2.5)));
    // Phase B: the frame before the note is queued, which it cannot precede.
    const int64_t sentB = recorder.frame();
    const auto cpuBeforeB = app->cpuSeconds();
    send({0x90, kNote, kVelocity});
    ASSERT_TRUE(until(sentB + seconds(0.5)));
    const int64_t sentOffB = send({0x80, kNote, 0});
    const auto cpuAfterB = app->cpuSeconds();
    ASSERT_TRUE(until(sentOffB + seconds(3.0)));
    recorder.stop();
    expectCleanExit(*app);

    TakesKeptOnFailure takes(output);
    for (int channel = 0; channel < 2; ++channel) {
        const auto samples = recorder.channel(channel);
        (channel == 0 ? takes.left : takes.right).assign(samples.begin(), samples.end());
    }
    std::vector<double> recording(takes.left.size());
    for (std::size_t i = 0; i < recording.size(); ++i)
        recording[i] = 0.5 * (takes.left[i] + takes.right[i]);
    ASSERT_GE(int64_t(recording.size()), sentOffB + seconds(3.0));

    // Phase A: silent through the silent buffers. The stream counts them from
    // the cycle in which its last connection is made at the earliest; that
    // may be the cycle before the server takes its connections into the
    // graph, where the recorder sees them.
    const int64_t firstA = firstAbove(recording, c, 0.0);
    ASSERT_GE(firstA, c + (kSilentBuffers - 1) * kPeriod);
    // The plug-in's first block is the buffer that sounds first.
    const int64_t plugStart = firstA - firstA % kPeriod;

    // Silence between the phases, and at the end.
    const int64_t releaseEnd = seconds(2.0) + kDeliveryPeriods * kPeriod;
    EXPECT_LT(peakOf(recording, sentOffA + releaseEnd, sentB), kSilence);
    EXPECT_LT(peakOf(recording, sentOffB + releaseEnd, sentOffB + seconds(3.0)), kSilence);
    const std::string out = app->out();

    // The program keeps real time: while it played the kick of phase B, its
    // busiest stretch, it used less processor time than the audio lasted,
    // and it delivered a buffer for every cycle the recorder took from it
    // since its first sound, which was its 52nd buffer. Neither the library's
    // underflow flag nor the callback's wall-clock time measures this: the
    // flag is raised for every xrun of the server, whichever client was
    // late, and without real-time scheduling a loaded machine preempts the
    // audio thread for tens of milliseconds now and then (measured: 49.5 ms).
    ASSERT_TRUE(cpuBeforeB && cpuAfterB);
    const double kickSeconds = double(sentOffB - sentB) / kRate;
    EXPECT_LT(*cpuAfterB - *cpuBeforeB, kickSeconds) << "the build does not keep real time";
    const auto buffers = buffersPlayed(out);
    ASSERT_TRUE(buffers.has_value()) << "no \"audio:\" line in:\n" << out;
    const int64_t cyclesSinceFirstSound = (int64_t(recording.size()) - plugStart) / kPeriod;
    EXPECT_GE(int64_t(*buffers), kSilentBuffers + cyclesSinceFirstSound)
        << "the program stopped delivering audio";

    for (const std::string& line :
         {std::string("audio API: Jack\n"), std::string("MIDI input: \"" + keys.portName() + "\"\n"),
          std::string("trying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\n"),
          std::string(":system\noutdev = "), std::string(":" + recorder.name() + "\n")})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in:\n" << out;

    const std::string settings = readText(settingsPath(home));
    EXPECT_EQ(settings, "[audio]\nindev=system\noutdev=" + recorder.name() +
                            "\ndriver=0\nin1=1\nin2=2\nout1=1\nout2=2\nmonoinput=0\niovs=512\nsigvs=32\nsr=44100\n"
                            "[midi]\nindev=" + keys.portName() + "\noutdev=off\ninchan=0\noutchan=0\n");

    // The reference plays what the plug-in in the program received: the
    // queued phase-A note starts at its first block, phase B with the block
    // that holds its onset. Phase A must be in the reference too: a voice
    // sounds different at its first note, whose level and saturation fade in
    // from 0.
    const int64_t onsetB = firstAbove(recording, sentB, kSilence);
    ASSERT_GE(onsetB, 0);
    const int64_t noteB = (onsetB - plugStart) / kBlock * kBlock;
    const std::vector<PlayedNote> notes{{0, std::max(sentOffA - plugStart, int64_t(1))},
                                        {noteB, std::max(sentOffB - plugStart, noteB + 1)}};
    takes.reference = renderReference(output, notes);
    const std::vector<double>& reference = takes.reference;
    ASSERT_FALSE(reference.empty()) << "the reference render failed; see " << output.path();

    // Phase A against the reference: the note that waited through the
    // silent buffers plays from the stream's first played buffer, which
    // fades in over its length, and at full level after it; the same samples
    // but for the float format of the server.
    double worstA = 0.0;
    int64_t worstAt = 0;
    for (int64_t i = 0; i < 2 * kPeriod; ++i) {
        const double fade = std::min(1.0, double(i + 1) / double(kPeriod));
        const double off = std::fabs(recording[static_cast<std::size_t>(plugStart + i)] -
                                     fade * reference[static_cast<std::size_t>(i)]);
        if (off > worstA) {
            worstA = off;
            worstAt = i;
        }
    }
    EXPECT_LT(worstA, kFloatRounding) << "frame " << worstAt << " of phase A's first two buffers";

    // Phase B against the reference, both from their onsets.
    const int64_t onsetRef = firstAbove(reference, noteB, kSilence);
    ASSERT_GE(onsetRef, 0);
    EXPECT_EQ(onsetRef, onsetB - plugStart) << "the kick starts at another frame of its block";
    const int64_t span = seconds(2.0);
    const double peakB = peakOf(recording, onsetB, onsetB + span);
    const double peakRef = peakOf(reference, onsetRef, onsetRef + span);
    ASSERT_GT(peakRef, 0.0);
    EXPECT_NEAR(20.0 * std::log10(peakB / peakRef), 0.0, 0.2);

    const auto periodsB = periodsBetweenCrossings(recording, onsetB, onsetB + seconds(0.25));
    const auto periodsRef = periodsBetweenCrossings(reference, onsetRef, onsetRef + seconds(0.25));
    ASSERT_GE(periodsRef.size(), 3u);
    EXPECT_EQ(periodsB.size(), periodsRef.size());
    for (std::size_t i = 0; i < std::min(periodsB.size(), periodsRef.size()); ++i)
        EXPECT_NEAR(periodsB[i], periodsRef[i], 0.01 * periodsRef[i]) << "period " << i;
    ASSERT_FALSE(periodsB.empty());
    EXPECT_LT(periodsB.front() / kRate, 0.005);
    EXPECT_NEAR(periodsB.back() / kRate, kKickEndPeriodSeconds, 0.02 * kKickEndPeriodSeconds);

    const int64_t fadedB = lastAbove(recording, onsetB, onsetB + span, peakB * 1e-3) - onsetB;
    const int64_t fadedRef = lastAbove(reference, onsetRef, onsetRef + span, peakRef * 1e-3) - onsetRef;
    EXPECT_NEAR(double(fadedB), double(fadedRef), double(seconds(0.010)));
}

} // namespace
