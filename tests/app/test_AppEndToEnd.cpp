#include "MidiFileWriter.h"
#include "SpawnFixture.h"
#include "WaveFile.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr int64_t kRate = 44100;
constexpr int64_t kPeriod = 512;
constexpr int64_t kSilentBuffers = 51;
// Without real-time scheduling the server may run the stream a few cycles
// before the recorder sees the connection, or the first cycles after it
// without the stream. Measured on a loaded machine: 49 to 53 periods.
constexpr int64_t kConnectionSlack = 2;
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

void saveWave(const std::string& path, const std::vector<double>& left, const std::vector<double>& right)
{
    Kraxwerke::WaveFile wave(path, 2);
    wave.setData(left.data(), right.data(), int(left.size()));
    wave.saveData();
}

using AppEndToEnd = SpawnTest;

TEST_F(AppEndToEnd, PlaysTheKickThroughTheServer)
{
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    // The reference: the same note rendered headless, at a block boundary.
    Smf::MidiFileWriter midi(480);
    const int track = midi.addTrack();
    midi.addTempo(track, 0, 120.0);
    midi.addNote(track, 1024, 480, 0, kNote, kVelocity);
    const int64_t referenceOnset = 47040;
    ASSERT_TRUE(midi.save(output.file("ref.mid")));
    {
        AppLauncher render(ZV_RENDER_PATH, {}, output.path(),
                           {"-p", "0", "-r", "44100", "-b", "32", "-t", "2", "-o", output.file("ref.wav"),
                            output.file("ref.mid")});
        ASSERT_EQ(render.waitForExit(120s), std::optional<int>(0)) << render.err();
    }
    Kraxwerke::WaveFile referenceFile(output.file("ref.wav"));
    ASSERT_TRUE(referenceFile.loadData());
    std::vector<double> reference;
    for (const auto& frame : referenceFile.getSamples())
        reference.push_back(kShellScale * frame.left);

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
    ASSERT_TRUE(at(3.5));
    const int64_t sentB = recorder.frame();
    sender.send({0x90, kNote, kVelocity});
    ASSERT_TRUE(at(4.0));
    sender.send({0x80, kNote, 0});
    ASSERT_TRUE(at(7.0));
    recorder.stop();
    expectCleanExit(*app);

    const auto left = recorder.channel(0);
    const auto right = recorder.channel(1);
    std::vector<double> recording(left.size());
    std::vector<double> recordingLeft(left.begin(), left.end()), recordingRight(right.begin(), right.end());
    for (std::size_t i = 0; i < left.size(); ++i)
        recording[i] = 0.5 * (double(left[i]) + double(right[i]));
    ASSERT_GE(int64_t(recording.size()), c + seconds(7.0));

    // Phase A.
    for (int64_t i = c; i < c + (kSilentBuffers - kConnectionSlack) * kPeriod; ++i)
        ASSERT_EQ(recording[i], 0.0) << "frame c + " << i - c;
    const int64_t firstA = firstAbove(recording, c, 0.0);
    EXPECT_GE(firstA, c + (kSilentBuffers - kConnectionSlack) * kPeriod);
    EXPECT_LE(firstA, c + (kSilentBuffers + kConnectionSlack) * kPeriod);

    // Silence between the phases, and at the end.
    EXPECT_LT(peakOf(recording, c + seconds(3.0), sentB), kSilence);
    EXPECT_LT(peakOf(recording, c + seconds(6.0), c + seconds(7.0)), kSilence);

    // Phase B against the reference, both from their onsets.
    const int64_t onsetB = firstAbove(recording, sentB, kSilence);
    ASSERT_GE(onsetB, 0);
    const int64_t onsetRef = firstAbove(reference, referenceOnset - kPeriod, kSilence);
    ASSERT_GE(onsetRef, 0);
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

    const std::string out = app->out();
    for (const std::string& line :
         {std::string("audio API: Jack\n"), std::string("trying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\n"),
          std::string(":system\noutdev = "), std::string(":" + recorder.name() + "\n"), std::string("\naudio: ")})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in:\n" << out;
    const auto underflow = out.find("Stream underflow detected!");
    EXPECT_EQ(underflow, std::string::npos) << "the build does not keep real time: "
                                            << out.substr(underflow, out.find('\n', underflow) - underflow);

    const std::string settings = readText(settingsPath(home));
    EXPECT_EQ(settings, "[audio]\nindev=system\noutdev=" + recorder.name() +
                            "\ndriver=0\nin1=1\nin2=2\nout1=1\nout2=2\nmonoinput=0\niovs=512\nsigvs=32\nsr=44100\n"
                            "[midi]\nindev=virtual input\noutdev=off\ninchan=0\noutchan=0\n");

    if (HasFailure()) {
        saveWave(output.file("recording.wav"), recordingLeft, recordingRight);
        saveWave(output.file("reference.wav"), reference, reference);
    }
}

} // namespace
