#include "SpawnFixture.h"
#include "app_resource.h"
#include "AppWindow.h"
#include "EndWatcher.h"
#include "XScreen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

using namespace std::chrono_literals;

constexpr int64_t kPeriod = 512;
constexpr int64_t kSilentBuffers = 51;
constexpr const char* kVirtualInput = "RtMidi Input Client:To ZorbVexor";
constexpr uint8_t kNote = 36;
constexpr double kSilence = 2.5e-5;
// The editor's information strip, whose texts follow the stream.
constexpr int kInformationStripRow = 745;

// The artefacts a person looks at afterwards.
std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

double peakOf(const std::vector<double>& x, int64_t from, int64_t to)
{
    double peak = 0.0;
    for (int64_t i = std::max<int64_t>(from, 0); i < to && i < int64_t(x.size()); ++i)
        peak = std::max(peak, std::fabs(x[static_cast<std::size_t>(i)]));
    return peak;
}

int64_t firstAtLeast(const std::vector<double>& x, int64_t from, double threshold)
{
    for (int64_t i = std::max<int64_t>(from, 0); i < int64_t(x.size()); ++i)
        if (std::fabs(x[static_cast<std::size_t>(i)]) >= threshold)
            return i;
    return -1;
}

std::optional<unsigned int> buffersPlayed(const std::string& out)
{
    const auto line = out.find("\naudio: ");
    unsigned int buffers = 0;
    if (line == std::string::npos || std::sscanf(out.c_str() + line, "\naudio: %u buffers", &buffers) != 1)
        return std::nullopt;
    return buffers;
}

// The names of the JACK devices as the program will list them, in order.
std::vector<std::string> probeOutputDevices()
{
    RtAudio audio(RtAudio::UNIX_JACK);
    std::vector<std::string> names;
    for (unsigned int i = 0; i < audio.getDeviceCount(); ++i) {
        const auto info = audio.getDeviceInfo(i);
        if (info.probed && info.outputChannels > 0)
            names.push_back(info.name);
    }
    return names;
}

// Clicks at a point of a window.
bool clickAt(const WindowGeometry& window, int x, int y)
{
    return movePointer(window.x + x, window.y + y) && xdotool({"click", "1"});
}

// Opens the menu (or the list of a combo) at a point of a window with a
// click, then presses the keys, each taken before the next.
bool chooseWithKeys(const WindowGeometry& window, int x, int y, const std::vector<std::string>& keys)
{
    return xscreen::openPopup([&] { return clickAt(window, x, y); }) && xscreen::menuKeys(keys) &&
           xscreen::waitForNoPopups();
}

// Pixels of the screen area that differ from a colour.
long pixelsOtherThan(const lice::Surface& screen, int left, int top, int width, int height, lice::Color colour)
{
    long count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const lice::Color c = screen.pixel(x, y);
            count += c.r != colour.r || c.g != colour.g || c.b != colour.b;
        }
    return count;
}

const std::string kFirstStartSettings = "[audio]\ndriver=0\nindev=Built-in Input\noutdev=Built-in Output\nin1=1\nin2=2\n"
                                        "out1=1\nout2=2\nmonoinput=0\niovs=512\nsigvs=32\nsr=44100\n[midi]\nindev=off\n"
                                        "outdev=off\ninchan=0\noutchan=0\n";

using AppWindowEndToEnd = SpawnTest;

TEST_F(AppWindowEndToEnd, ChoosesADeviceInThePreferencesAndPlays)
{
    ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
    ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    JackTest::Recorder recorder(60.0);
    ASSERT_TRUE(recorder.ok());
    // The program lists the clients present now; the picks count from here.
    const auto outputs = probeOutputDevices();
    ASSERT_GE(outputs.size(), 2u);
    ASSERT_EQ(outputs[0], "system");
    const auto recorderAt = std::find(outputs.begin(), outputs.end(), recorder.name());
    ASSERT_NE(recorderAt, outputs.end());
    const int downs = static_cast<int>(recorderAt - outputs.begin());

    const auto launched = std::chrono::steady_clock::now();
    auto app = launch();
    ASSERT_TRUE(app->started());
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    std::printf("the window appeared %.2f s after the start\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count());
    EXPECT_EQ((std::array{main->geometry.x, main->geometry.y}), (std::array{70, 20}));
    ASSERT_TRUE(app->waitForOutput("outdev = 0:system\n", kProgramCeiling)) << app->out();
    const std::string firstOut = app->out();
    for (const char* line :
         {"audio API: Jack\n", "audio input device \"Built-in Input\": using the default input device \"system\"\n",
          "audio output device \"Built-in Output\": using the default output device \"system\"\n",
          "trying to start audio stream @ 44100 sr, 512 iovs, 32 sigvs\nindev = 0:system\noutdev = 0:system\n"})
        EXPECT_NE(firstOut.find(line), std::string::npos) << line << " in:\n" << firstOut;
    EXPECT_EQ(readText(settingsPath(home)), kFirstStartSettings);

    // The editor, when the plug-in has one, against its own render.
    const std::string reference = artefact("editor_reference.png");
    AppLauncher snapshot(ZV_SNAPSHOT_PATH, {}, output.path(), {"-p", "0", reference});
    const auto snapshotExit = snapshot.waitForExit(kProgramCeiling);
    ASSERT_TRUE(snapshotExit.has_value());
    movePointer(1399, 899);
    if (*snapshotExit == 4) {
        xscreen::keepScreen(artefact("main_window.png"));
        // The audio thread's lines may come between them.
        const std::string out = app->out();
        std::size_t count = 0;
        for (std::size_t pos = 0; (pos = out.find("couldn't attach gui\n", pos)) != std::string::npos; ++pos)
            ++count;
        EXPECT_EQ(count, 2u) << out;
    } else {
        ASSERT_EQ(*snapshotExit, 0);
        const auto editor = lice::loadPng(reference);
        ASSERT_TRUE(editor.has_value());
        const ScreenPoint origin = editorOrigin(main->geometry);
        const auto off = [&](const lice::Surface& screen) {
            long count = 0;
            for (int y = 0; y < kInformationStripRow; ++y)
                for (int x = 0; x < editor->width(); ++x) {
                    const lice::Color a = screen.pixel(origin.x + x, origin.y + y);
                    const lice::Color b = editor->pixel(x, y);
                    count += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
                }
            return count;
        };
        // Until the window has drawn the editor.
        const xscreen::Sight shown = xscreen::screenWhen(
            [&](const lice::Surface& screen) { return off(screen) == 0; },
            lice::Rect{origin.x, origin.y, origin.x + editor->width(), origin.y + kInformationStripRow});
        xscreen::keepScreen(artefact("main_window.png"));
        EXPECT_EQ(off(shown.screen), 0);
    }

    // File -> Preferences...: centred on the main window.
    ASSERT_TRUE(chooseWithKeys(main->geometry, 20, 12, {"Down", "Return"}));
    const auto prefs = waitForWindow("Preferences", 320, 420);
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ((std::array{prefs->geometry.x, prefs->geometry.y}), (std::array{540, 240}));
    movePointer(prefs->geometry.x + 300, prefs->geometry.y + 250);
    // Until every control is drawn.
    const auto undrawn = [&](const lice::Surface& screen) {
        const lice::Color background = screen.pixel(prefs->geometry.x + 2, prefs->geometry.y + 415);
        std::vector<std::string> missing;
        for (const auto& control : kPreferencesDialogResource.controls) {
            const bool short20 = control.kind == ControlKind::combo || control.kind == ControlKind::checkBox;
            if (pixelsOtherThan(screen, prefs->geometry.x + control.x, prefs->geometry.y + control.y, control.width,
                                short20 ? 20 : control.height, background) == 0)
                missing.push_back(std::string(control.text) + " " + std::to_string(control.id));
        }
        return missing;
    };
    const lice::Rect dialogArea{prefs->geometry.x, prefs->geometry.y, prefs->geometry.x + prefs->geometry.w,
                                prefs->geometry.y + prefs->geometry.h};
    const xscreen::Sight dialogShown =
        xscreen::screenWhen([&](const lice::Surface& screen) { return undrawn(screen).empty(); }, dialogArea);
    xscreen::keepScreen(artefact("preferences.png"));
    for (const std::string& control : undrawn(dialogShown.screen))
        ADD_FAILURE() << control << " shows nothing";

    // The recorder as output device, "virtual input" as MIDI input.
    std::vector<std::string> down(static_cast<std::size_t>(downs), "Down");
    down.push_back("Return");
    ASSERT_TRUE(chooseWithKeys(prefs->geometry, 95, 140, down));
    ASSERT_TRUE(chooseWithKeys(prefs->geometry, 95, 303, {"Down", "Return"}));
    EXPECT_TRUE(JackTest::waitForPorts({JackTest::listed(kVirtualInput)}));
    ASSERT_TRUE(waitForWindow("Preferences", 320, 420).has_value());

    // OK: the stream moves to the recorder and the choices are written.
    const std::size_t outBeforeOk = app->out().size();
    ASSERT_TRUE(clickAt(prefs->geometry, 217, 393));
    EXPECT_TRUE(waitForWindowGone("Preferences", 320, 420));
    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.connectionFrame() >= 0; }, JackTest::kGuardTime))
        << app->out();
    const int64_t c = recorder.connectionFrame();
    EXPECT_NE(app->out().find("\noutdev = " + std::to_string(downs) + ":" + recorder.name() + "\n", outBeforeOk),
              std::string::npos)
        << app->out();
    const std::string chosen = "[audio]\ndriver=0\nindev=Built-in Input\noutdev=" + recorder.name() +
                               "\nin1=1\nin2=2\nout1=1\nout2=2\nmonoinput=0\niovs=512\nsigvs=32\nsr=44100\n[midi]\n"
                               "indev=virtual input\noutdev=off\ninchan=0\noutchan=0\n";
    EXPECT_EQ(readText(settingsPath(home)), chosen);

    // A note into the virtual port, timed by the recorder's frames. The
    // source sends it in the first cycle of its connection after it is
    // given, and says which cycle that was.
    JackTest::MidiSource sender;
    ASSERT_TRUE(sender.ok());
    ASSERT_TRUE(sender.connectTo(kVirtualInput));
    const auto sendAt = [&](int64_t frame, std::vector<unsigned char> bytes) {
        if (!JackTest::waitFor([&] { return recorder.frame() >= frame; }, JackTest::kGuardTime))
            return int64_t(-1);
        const int before = sender.sent();
        sender.send(bytes);
        int64_t sent = -1;
        // The recorder runs beside the source, not after it: it may take
        // that cycle a little later.
        JackTest::waitFor(
            [&] { return sender.sent() > before && (sent = recorder.frameOfCycle(sender.lastSentCycle())) >= 0; },
            JackTest::kGuardTime);
        return sent;
    };
    const int64_t sentOn = sendAt(c + 60 * kPeriod, {0x90, kNote, 127});
    ASSERT_GE(sentOn, 0) << "the note went out in no cycle the recorder took";
    const int64_t sentOff = sendAt(sentOn + 22050, {0x80, kNote, 0});
    ASSERT_GE(sentOff, 0) << "the note-off went out in no cycle the recorder took";
    ASSERT_TRUE(JackTest::waitFor([&] { return recorder.frame() >= sentOff + 3 * 44100; }, JackTest::kGuardTime));
    // The recording ends here: the buffer count below compares with the
    // cycles it saw while the program played.
    recorder.stop();

    // File -> Quit, watched from outside. The watcher looks at its watches
    // in the order of their names, and each is named to come before the one
    // expected to end before it: then two that end in the order expected
    // are never stamped the other way round, however its thread is
    // scheduled between its looks.
    const std::vector<std::string> endOrder{"6 window",    "5 stream stopped", "4 MIDI port",
                                            "3 outport 0", "2 outport 1",      "1 process"};
    EndWatcher watcher;
    watcher.window(endOrder[0], main->id);
    watcher.portDisconnected(endOrder[1], recorder.name() + ":in_1");
    watcher.portGone(endOrder[2], kVirtualInput);
    watcher.portGone(endOrder[3], "RtApiJack:outport 0");
    watcher.portGone(endOrder[4], "RtApiJack:outport 1");
    watcher.processEnded(endOrder[5], app->pid());
    watcher.start();
    const auto quitAt = EndWatcher::Clock::now();
    ASSERT_TRUE(xscreen::openPopup([&] { return clickAt(main->geometry, 20, 12); }));
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Down", "Return"}));
    // The watcher sees the process end before it is reaped here: it reads
    // the process's state meanwhile.
    EXPECT_TRUE(JackTest::waitFor([&] { return watcher.endOf(endOrder.back()).has_value(); }, kProgramCeiling));
    watcher.stop();
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(0));
    std::vector<EndWatcher::Clock::time_point> order;
    for (const std::string& name : endOrder) {
        const auto at = watcher.endOf(name);
        ASSERT_TRUE(at.has_value()) << name;
        EXPECT_LT(*at - quitAt, kProgramCeiling) << name;
        if (!order.empty()) {
            EXPECT_LE(order.back(), *at) << name;
        }
        order.push_back(*at);
    }

    const std::string out = app->out();
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_EQ(readText(settingsPath(home)), chosen);

    std::vector<double> recording;
    const auto left = recorder.channel(0);
    const auto right = recorder.channel(1);
    for (std::size_t i = 0; i < left.size(); ++i)
        recording.push_back(std::fabs(left[i]) > std::fabs(right[i]) ? left[i] : right[i]);
    {
        std::string wave = artefact("recording.raw");
        std::FILE* file = std::fopen(wave.c_str(), "wb");
        if (file) {
            std::fwrite(recording.data(), sizeof(double), recording.size(), file);
            std::fclose(file);
        }
    }
    EXPECT_EQ(peakOf(recording, c, c + 49 * kPeriod), 0.0);
    EXPECT_LT(peakOf(recording, c + 55 * kPeriod, sentOn), kSilence);
    const int64_t first = firstAtLeast(recording, c, 1e-3);
    ASSERT_GE(first, sentOn);
    EXPECT_LE(first, sentOn + 3 * kPeriod);
    const double peak = peakOf(recording, first, first + 22050);
    EXPECT_GT(peak, 0.05);
    EXPECT_LE(peak, 0.25 * 3.1622777);
    EXPECT_LT(peakOf(recording, sentOff + 2 * 44100 + 22050, sentOff + 3 * 44100), kSilence);

    const auto buffers = buffersPlayed(out);
    ASSERT_TRUE(buffers.has_value()) << out;
    const int64_t firstSound = firstAtLeast(recording, c, 1e-12);
    ASSERT_GE(firstSound, 0);
    EXPECT_GE(int64_t(*buffers), kSilentBuffers + (int64_t(recording.size()) - firstSound) / kPeriod) << out;
}

} // namespace
