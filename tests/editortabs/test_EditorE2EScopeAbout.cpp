// The scope and about tabs in the running program: a kick played into its
// virtual MIDI input every 250 ms, watched through screenshots of its
// window on a private X server, with the JACK dummy server for audio.

#include "AppWindow.h"
#include "SpawnFixture.h"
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

std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

// Children of the process that ended and were not reaped.
int zombieChildrenOf(pid_t parent)
{
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(text.substr(text.rfind(')') + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        zombies += ppid == parent && state == "Z";
    }
    return zombies;
}

// Plays the note every 250 ms from a thread of its own until stopped.
class KickLoop
{
public:
    explicit KickLoop(JackTest::MidiSender& sender)
        : mThread([this, &sender] {
              while (!mStop) {
                  sender.send({0x90, kNote, 127});
                  std::this_thread::sleep_for(200ms);
                  sender.send({0x80, kNote, 0});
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
        // Away from the controls, so no highlight shows in the screenshots.
        movePointer(origin.x + 5, origin.y + 5);
        std::this_thread::sleep_for(300ms);
    };
    auto shot = [&](const std::string& name) {
        auto s = screenshot(artefact(name));
        EXPECT_TRUE(s.has_value()) << name;
        return s ? std::move(*s) : lice::Surface();
    };
    auto differ = [&](const lice::Surface& a, const lice::Surface& b, const Area& area) {
        long n = 0;
        for (int y = area.T; y < area.B; ++y)
            for (int x = area.L; x < area.R; ++x)
                n += a.pixel(origin.x + x, origin.y + y) != b.pixel(origin.x + x, origin.y + y);
        return n;
    };

    JackTest::MidiSender sender;
    ASSERT_TRUE(JackTest::waitFor([&] { return sender.connectTo("To ZorbVexor"); }, 60s)) << app->out();
    KickLoop kicks(sender);

    // Scope: the kick moves across the lanes, and freeze holds it.
    click(kScopeTabX, kTabY);
    std::this_thread::sleep_for(1500ms);
    const lice::Surface running1 = shot("scope_running_1.png");
    std::this_thread::sleep_for(300ms);
    const lice::Surface running2 = shot("scope_running_2.png");
    long white = 0;
    for (int y = kLanes.T; y < kLanes.B; ++y)
        for (int x = kLanes.L; x < kLanes.R; ++x)
            white += running2.pixel(origin.x + x, origin.y + y) == kOutputWhite;
    EXPECT_GE(white, 200);
    EXPECT_GT(differ(running1, running2, kLanes), 0);

    click(kFreezeX, kFreezeY);
    const lice::Surface frozen1 = shot("scope_frozen_1.png");
    std::this_thread::sleep_for(300ms);
    const lice::Surface frozen2 = shot("scope_frozen_2.png");
    EXPECT_EQ(differ(frozen1, frozen2, kLanes), 0);
    click(kFreezeX, kFreezeY);
    std::this_thread::sleep_for(300ms);
    const lice::Surface released1 = shot("scope_released_1.png");
    std::this_thread::sleep_for(300ms);
    const lice::Surface released2 = shot("scope_released_2.png");
    EXPECT_GT(differ(released1, released2, kLanes), 0);

    click(kPlusX, kPlusY);
    const lice::Surface zoomed = shot("scope_zoomed.png");
    EXPECT_GT(differ(released2, zoomed, kZoomText), 0);

    // About: the eyes glow with the kick, and go dark after it.
    click(kAboutTabX, kTabY);
    // A screenshot catches the glow at any point of its decay, so look until one
    // finds it near its peak; a loaded machine may need many.
    int brightest = 0;
    const auto lookUntil = std::chrono::steady_clock::now() + 15s;
    for (int i = 0; brightest <= 100 && std::chrono::steady_clock::now() < lookUntil; ++i) {
        const lice::Surface s = shot("about_playing_" + std::to_string(i % 5) + ".png");
        brightest = std::max<int>(brightest, s.pixel(origin.x + kLeftHoleX, origin.y + kHoleY).r);
        std::this_thread::sleep_for(70ms);
    }
    EXPECT_GT(brightest, 100);
    kicks.stop();
    std::this_thread::sleep_for(3s);
    const lice::Surface quiet = shot("about_quiet.png");
    EXPECT_LT(quiet.pixel(origin.x + kLeftHoleX, origin.y + kHoleY).r, 10);

    // The site link starts the browser with its address, which ends and is reaped.
    click(kSiteIconX, kSiteIconY);
    ASSERT_TRUE(JackTest::waitFor([&] { return std::filesystem::exists(opened); }, 10s));
    EXPECT_EQ(readText(opened), ZorbVexorLinks::kSiteAddress);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(app->running());
    EXPECT_EQ(zombieChildrenOf(app->pid()), 0);
    expectCleanExit(*app);
}
