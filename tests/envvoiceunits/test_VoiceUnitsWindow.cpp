// The note-mode menu used in the program's window, compared with the same
// state rendered offscreen.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "SpawnFixture.h"
#include "XScreen.h"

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
  // items with "/" stay whole. Each key is taken before the next.
  ASSERT_TRUE(movePointer(menu.x, menu.y));
  ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); }))
      << "no menu opened";
  ASSERT_TRUE(xscreen::menuKeys({"Down", "Down", "Down", "Down", "Right"}));
  ASSERT_TRUE(xscreen::keepScreen(std::string(ZV_GUI_OUTPUT_DIR) +
                                  "/kicks_submenu_open.png"));
  ASSERT_TRUE(xscreen::closeMenus());

  // Main menu: three modes, then the kicks, the chords and the
  // arpeggiators; the chords' first item is the major chord.
  ASSERT_TRUE(movePointer(menu.x, menu.y));
  ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); }))
      << "no menu opened";
  ASSERT_TRUE(xscreen::menuKeys(
      {"Down", "Down", "Down", "Down", "Down", "Right", "Return"}));
  ASSERT_TRUE(xscreen::waitForNoPopups());
  movePointer(rest.x, rest.y);

  // Until the next redraw tick has shown the choice.
  const std::string path =
      std::string(ZV_GUI_OUTPUT_DIR) + "/voice_units_window.png";
  std::string first;
  const xscreen::Sight shown = xscreen::screenWhen(
      [&](const lice::Surface &screen) {
        return differingPixels(screen, origin, g.GetSurface(), &first) == 0;
      },
      lice::Rect{origin.x + kMenu.L, origin.y + kMenu.T, origin.x + kMenu.R,
                 origin.y + kMenu.B});
  xscreen::keepScreen(path);
  EXPECT_TRUE(shown.seen)
      << differingPixels(shown.screen, origin, g.GetSurface(), &first)
      << " pixels differ, first " << first << "; see " << path;
  expectCleanExit(*app);
}

} // namespace
