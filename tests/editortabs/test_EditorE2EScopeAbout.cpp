// The scope and about tabs in the running program: a kick played into its
// virtual MIDI input over and over, watched on its window on a private X
// server, with the JACK dummy server for audio.

#include "AppWindow.h"
#include "SpawnFixture.h"
#include "XScreen.h"
#include "ZorbVexorLinks.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr uint8_t kNote = 36;
// The scope display's lanes, the zoom text and the buttons, in editor pixels.
struct Area {
    int L, T, R, B;
};
constexpr Area kLanes{130, 95, 1130, 696};
constexpr Area kZoomText{996, 711, 1091, 727};
constexpr int kScopeTabX = 627, kAboutTabX = 712, kTabY = 805;
constexpr int kFreezeX = 175, kFreezeY = 715;
constexpr int kPlusX = 1107, kPlusY = 717;
constexpr int kLeftHoleX = 531, kHoleY = 223;
constexpr int kSiteIconX = 1000, kSiteIconY = 710;
constexpr lice::Color kOutputWhite{255, 250, 250, 255};
constexpr const char* kVirtualInput = "RtMidi Input Client:To ZorbVexor";

std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

// Children of the process: all of them, or those that ended and were not
// reaped.
int childrenOf(pid_t parent, bool endedOnly)
{
    int children = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(text.substr(text.rfind(')') + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        children += ppid == parent && (!endedOnly || state == "Z");
    }
    return children;
}

// Plays the note over and over from a thread of its own until stopped,
// each message held by the source until its connection is in the graph. The
// pace is the thread's; what the test asserts depends on none of it.
class KickLoop
{
public:
    explicit KickLoop(JackTest::MidiSource& keys)
        : mThread([this, &keys] {
              while (!mStop) {
                  keys.send({0x90, kNote, 127});
                  std::this_thread::sleep_for(200ms);
                  keys.send({0x80, kNote, 0});
                  std::this_thread::sleep_for(50ms);
              }
          })
    {
    }
    ~KickLoop() { stop(); }
    void stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

using EditorE2EScopeAbout = SpawnTest;

} // namespace

TEST_F(EditorE2EScopeAbout, ScopeFollowsTheKickAboutTabGlowsAndLinkOpens)
{
    ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
    ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    // A browser stand-in first on the program's PATH: it writes the address.
    TempDir bin;
    ASSERT_TRUE(bin.ok());
    const std::string opened = bin.file("opened.txt");
    std::ofstream(bin.file("xdg-open")) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".tmp'\nmv '" << opened
                                        << ".tmp' '" << opened << "'\n";
    ASSERT_EQ(chmod(bin.file("xdg-open").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    writeSettings(home, "[midi]\nindev=virtual input\n");
    auto app = launch({{"PATH", bin.path() + ":" + (path ? path : "/usr/bin:/bin")}});
    ASSERT_TRUE(app->started());
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);
    auto click = [&](int x, int y) {
        movePointer(origin.x + x, origin.y + y);
        xdotool({"click", "1"});
        // Away from the controls, so no tip shows over what is looked at.
        movePointer(origin.x + 5, origin.y + 5);
    };
    auto rect = [&](const Area& a) { return lice::Rect{origin.x + a.L, origin.y + a.T, origin.x + a.R, origin.y + a.B}; };
    const lice::Rect lanes = rect(kLanes);
    const lice::Rect zoomText = rect(kZoomText);
    const lice::Rect freeze = rect({kFreezeX - 30, kFreezeY - 8, kFreezeX + 30, kFreezeY + 8});
    const lice::Rect hole = rect({kLeftHoleX, kHoleY, kLeftHoleX + 1, kHoleY + 1});
    auto whiteIn = [&](const lice::Surface& screen) {
        long white = 0;
        for (int y = lanes.t; y < lanes.b; ++y)
            for (int x = lanes.l; x < lanes.r; ++x)
                white += screen.pixel(x, y) == kOutputWhite;
        return white;
    };
    auto changedFrom = [](const lice::Surface& before, const lice::Rect& area) {
        return [&before, area](const lice::Surface& screen) { return xscreen::changedPixels(before, screen, area) > 0; };
    };

    JackTest::Client probe;
    ASSERT_TRUE(JackTest::waitFor([&] { return probe.portExists(kVirtualInput); }, xscreen::kCeiling)) << app->out();
    JackTest::MidiSource keys("zv-keys");
    ASSERT_TRUE(keys.ok());
    ASSERT_TRUE(keys.connectTo(kVirtualInput));
    KickLoop kicks(keys);

    // Scope: the kick drawn across the lanes, and moving on.
    click(kScopeTabX, kTabY);
    const xscreen::Sight running1 =
        xscreen::screenWhen([&](const lice::Surface& screen) { return whiteIn(screen) >= 200; }, lanes);
    xscreen::keepScreen(artefact("scope_running_1.png"));
    EXPECT_TRUE(running1.seen) << whiteIn(running1.screen) << " pixels of the output's white in the lanes";
    const xscreen::Sight running2 = xscreen::screenWhen(changedFrom(running1.screen, lanes), lanes);
    xscreen::keepScreen(artefact("scope_running_2.png"));
    EXPECT_TRUE(running2.seen) << "the scope does not move";

    // Freeze: once its button shows it on, the lanes hold while the program
    // plays two more kicks.
    const auto unfrozen = xscreen::grab(freeze);
    ASSERT_TRUE(unfrozen.has_value());
    click(kFreezeX, kFreezeY);
    const xscreen::Sight frozen1 = xscreen::screenWhen(changedFrom(*unfrozen, freeze), lice::Rect{0, 0, 1400, 900});
    xscreen::keepScreen(artefact("scope_frozen_1.png"));
    ASSERT_TRUE(frozen1.seen) << "the freeze button does not light";
    const int sentBefore = keys.sent();
    ASSERT_TRUE(JackTest::waitFor([&] { return keys.sent() >= sentBefore + 4; }, xscreen::kCeiling));
    const auto frozen2 = xscreen::grab();
    ASSERT_TRUE(frozen2.has_value());
    xscreen::keep(*frozen2, artefact("scope_frozen_2.png"));
    EXPECT_EQ(xscreen::changedPixels(frozen1.screen, *frozen2, lanes), 0);

    // Released: its button off again, the lanes move on.
    click(kFreezeX, kFreezeY);
    const xscreen::Sight released1 = xscreen::screenWhen(
        [&](const lice::Surface& screen) { return xscreen::changedPixels(*unfrozen, screen, freeze) == 0; },
        lice::Rect{0, 0, 1400, 900});
    xscreen::keepScreen(artefact("scope_released_1.png"));
    ASSERT_TRUE(released1.seen) << "the freeze button stays lit";
    const xscreen::Sight released2 = xscreen::screenWhen(changedFrom(released1.screen, lanes), lanes);
    xscreen::keepScreen(artefact("scope_released_2.png"));
    EXPECT_TRUE(released2.seen) << "the scope stays frozen";

    // Zoom: its text changes.
    const auto unzoomed = xscreen::grab(zoomText);
    ASSERT_TRUE(unzoomed.has_value());
    click(kPlusX, kPlusY);
    const xscreen::Sight zoomed = xscreen::screenWhen(changedFrom(*unzoomed, zoomText), zoomText);
    xscreen::keepScreen(artefact("scope_zoomed.png"));
    EXPECT_TRUE(zoomed.seen) << "the zoom text does not change";

    // About: the eyes glow with the kick, and go dark after it.
    click(kAboutTabX, kTabY);
    const xscreen::Sight playing =
        xscreen::screenWhen([&](const lice::Surface& screen) { return screen.pixel(hole.l, hole.t).r > 100; }, hole);
    xscreen::keepScreen(artefact("about_playing.png"));
    EXPECT_TRUE(playing.seen) << "the eyes do not glow";
    kicks.stop();
    const xscreen::Sight quiet =
        xscreen::screenWhen([&](const lice::Surface& screen) { return screen.pixel(hole.l, hole.t).r < 10; }, hole);
    xscreen::keepScreen(artefact("about_quiet.png"));
    EXPECT_TRUE(quiet.seen) << "the eyes stay lit: red " << int(quiet.screen.pixel(hole.l, hole.t).r);

    // The site link starts the browser with its address, which ends and is
    // reaped.
    const int childrenBefore = childrenOf(app->pid(), false);
    click(kSiteIconX, kSiteIconY);
    ASSERT_TRUE(JackTest::waitFor([&] { return std::filesystem::exists(opened); }, xscreen::kCeiling));
    EXPECT_EQ(readText(opened), ZorbVexorLinks::kSiteAddress);
    EXPECT_TRUE(JackTest::waitFor([&] { return childrenOf(app->pid(), false) <= childrenBefore; }, xscreen::kCeiling))
        << childrenOf(app->pid(), true) << " children ended unreaped";
    EXPECT_TRUE(app->running());
    expectCleanExit(*app);
}
