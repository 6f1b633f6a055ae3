/*
 * Starts the program without a display and expects it to give up by itself: exit code 1, one line
 * of output, no sanitizer report and a home folder still empty.
 */
#include "SpawnFixture.h"

#include <filesystem>

namespace {

using namespace std::chrono_literals;

using AppNoDisplay = SpawnTest;

TEST_F(AppNoDisplay, SaysWhyAndTouchesNothing)
{
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    auto app = launch();
    ASSERT_TRUE(app->started());
    EXPECT_EQ(app->waitForExit(kProgramCeiling), std::optional<int>(1));
    EXPECT_EQ(app->out(), "cannot open display \"\": ZorbVexor needs a graphical session\n");
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    const std::string report = sanitizerReport(app->err());
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
