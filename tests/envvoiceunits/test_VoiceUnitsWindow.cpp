// The note-mode menu used in the program's window, compared with the same
// state rendered offscreen.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "SpawnFixture.h"

#include <filesystem>

using namespace editor;

namespace {

using namespace std::chrono_literals;

// The note-mode menu under the global transpose knob.
const IRECT kMenu(543, 726, 673, 746);

long differingPixels(const lice::Surface &screen, ScreenPoint origin,
                     const lice::Surface &render, std::string *first) {
  long count = 0;
  for (int y = kMenu.T; y < kMenu.B; ++y)
    for (int x = kMenu.L; x < kMenu.R; ++x) {
      const lice::Color seen = screen.pixel(origin.x + x, origin.y + y);
      const lice::Color drawn = render.pixel(x, y);
      if (!near(seen, drawn, 2) && count++ == 0)
        *first = '(' + std::to_string(x) + ", " + std::to_string(y) +
                 ") shows " + describe(seen) + ", rendered " + describe(drawn);
    }
  return count;
}

class VoiceUnitsWindow : public SpawnTest {
protected:
  void SetUp() override {
    SpawnTest::SetUp();
    ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
    ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
    writeSettings(home, "[audio]\nindev=zv-absent-in\noutdev=zv-absent-out\n");
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
  }

  std::unique_ptr<AppLauncher> start() {
    return launch(
        {{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
         {"JACK_NO_START_SERVER", "1"},
         {"PULSE_SERVER", "unix:/nonexistent"}});
  }
};

TEST_F(VoiceUnitsWindow, ChosenNoteModeLooksAsRendered) {
  const auto reference = makeEditorPlug();
  startAsTheProgramDoes(*reference);
  reference->SetParameterFromGUI(89, 10.0 / 14.0);
  IGraphics &g = *Access::graphics(*reference);
  g.RenderAll();

  auto app = start();
  const auto main =
      waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
  ASSERT_TRUE(main.has_value()) << app->out();
  const ScreenPoint origin = editorOrigin(main->geometry);
  // Away from every control with a tooltip.
  const ScreenPoint rest{origin.x + 1250, origin.y + 400};
  const ScreenPoint menu{origin.x + kMenu.MW(), origin.y + kMenu.MH()};

  // The kicks' submenu open, for a person to look at: its title and the
  // items with "/" stay whole.
  ASSERT_TRUE(movePointer(menu.x, menu.y));
  ASSERT_TRUE(xdotool({"click", "1"}));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(xdotool(
      {"key", "--delay", "150", "Down", "Down", "Down", "Down", "Right"}));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(
      screenshot(std::string(ZV_GUI_OUTPUT_DIR) + "/kicks_submenu_open.png")
          .has_value());
  ASSERT_TRUE(xdotool({"key", "--delay", "150", "Escape", "Escape"}));
  std::this_thread::sleep_for(300ms);

  // Main menu: three modes, then the kicks, the chords and the
  // arpeggiators; the chords' first item is the major chord.
  ASSERT_TRUE(movePointer(menu.x, menu.y));
  ASSERT_TRUE(xdotool({"click", "1"}));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(xdotool({"key", "--delay", "150", "Down", "Down", "Down", "Down",
                       "Down", "Right", "Return"}));
  movePointer(rest.x, rest.y);
  // One redraw tick.
  std::this_thread::sleep_for(100ms);

  const std::string path =
      std::string(ZV_GUI_OUTPUT_DIR) + "/voice_units_window.png";
  const auto end = std::chrono::steady_clock::now() + 10s;
  long differing = -1;
  std::string first;
  do {
    const auto screen = screenshot(path);
    ASSERT_TRUE(screen.has_value()) << "no screenshot";
    differing = differingPixels(*screen, origin, g.GetSurface(), &first);
    if (differing == 0)
      break;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < end);
  EXPECT_EQ(differing, 0) << "first " << first << "; see " << path;
  expectCleanExit(*app);
}

} // namespace
