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
// The recorder sees the stream's first connection; the program's main
// thread makes the other three before the stream runs. So on a loaded
// machine the first sound comes a few cycles later than 51 periods after the
// connection (measured with three times as many busy processes as cores: up
// to 52 with the synchronous server of scripts/with-jackd.sh, up to 56 with
// an asynchronous one), and the recorder may see the connection late
// (measured: 49).
constexpr int64_t kStartLateSlack = 4;
constexpr int64_t kStartEarlySlack = 2;
// Cycles to wait after connecting the sender before its first message.
constexpr int64_t kGraphSettlePeriods = 3;
constexpr double kShellScale = 0.25;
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
    writeSettings(home, "[audio]\nindev=system\noutdev=" + recorder.name() + "\n[midi]\nindev=virtual input\n");
    auto app = launch();
    ASSERT_TRUE(app->started());

    // Phase A: the note is sent as soon as the port exists, before the
    // stream has played its silent buffers.
    JackTest::MidiSender sender;
    ASSERT_TRUE(JackTest::waitFor([&] { return sender.connectTo("To ZorbVexor"); }, 60s)) << app->out();
    // The server takes a new connection into its graph at a later cycle; a
    // message sent before that is dropped at the sender's port (measured: one
    // note in ten or more lost when sent at once).
    const int64_t connectedAt = recorder.frame();
    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.frame() >= connectedAt + kGraphSettlePeriods * kPeriod; }, 10s));
    sender.send({0x90, kNote, kVelocity});
    const int64_t sentA = recorder.frame();
    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.connectionFrame() >= 0; }, 30s)) << app->out();
    const int64_t c = recorder.connectionFrame();
    EXPECT_LT(sentA, c + 40 * kPeriod);

    auto at = [&](double s) {
        return JackTest::waitFor([&] { return recorder.frame() >= c + seconds(s); }, 30s);
    };
    ASSERT_TRUE(at(1.0));
    sender.send({0x80, kNote, 0});
    const int64_t sentOffA = recorder.frame();
    ASSERT_TRUE(at(3.5));
    const int64_t sentB = recorder.frame();
    const auto cpuBeforeB = app->cpuSeconds();
    sender.send({0x90, kNote, kVelocity});
    ASSERT_TRUE(at(4.0));
    sender.send({0x80, kNote, 0});
    const int64_t sentOffB = recorder.frame();
    const auto cpuAfterB = app->cpuSeconds();
    ASSERT_TRUE(at(7.0));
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
    ASSERT_GE(int64_t(recording.size()), c + seconds(7.0));

    // Phase A: silent up to the first sound, which comes within the 52nd
    // buffer.
    const int64_t firstA = firstAbove(recording, c, 0.0);
    ASSERT_GE(firstA, c + (kSilentBuffers - kStartEarlySlack) * kPeriod);
    EXPECT_LT(firstA, c + (kSilentBuffers + kStartLateSlack + 1) * kPeriod);

    // Silence between the phases, and at the end.
    EXPECT_LT(peakOf(recording, c + seconds(3.0), sentB), kSilence);
    EXPECT_LT(peakOf(recording, c + seconds(6.0), c + seconds(7.0)), kSilence);

    // The plug-in's first block is the buffer that sounds first.
    const int64_t plugStart = firstA - firstA % kPeriod;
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
         {std::string("audio API: Jack\n"), std::string("trying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\n"),
          std::string(":system\noutdev = "), std::string(":" + recorder.name() + "\n")})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in:\n" << out;

    const std::string settings = readText(settingsPath(home));
    EXPECT_EQ(settings, "[audio]\nindev=system\noutdev=" + recorder.name() +
                            "\ndriver=0\nin1=1\nin2=2\nout1=1\nout2=2\nmonoinput=0\niovs=512\nsigvs=32\nsr=44100\n"
                            "[midi]\nindev=virtual input\noutdev=off\ninchan=0\noutchan=0\n");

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
