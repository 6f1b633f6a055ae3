#pragma once

#include "AppLauncher.h"
#include "JackFixtures.h"
#include "ShellFixture.h"

#include <chrono>

// Runs the program itself, with a HOME of its own and its output in a folder
// that is kept when the test fails.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.ok() && output.ok()); }
    void TearDown() override
    {
        if (HasFailure()) {
            output.keep();
            std::printf("output kept in %s\n", output.path().c_str());
        }
    }

    std::unique_ptr<AppLauncher> launch(std::map<std::string, std::string> environment = {})
    {
        environment.emplace("HOME", home.path());
        environment.emplace("LSAN_OPTIONS", "suppressions=" ZV_LSAN_SUPPRESSIONS);
        return std::make_unique<AppLauncher>(ZV_APP_PATH, environment, output.path());
    }

    // SIGTERM ends the program with exit code 0 and no sanitizer report. The
    // wait only fails a hang: the sanitizers' exit checks take seconds on a
    // busy machine.
    void expectCleanExit(AppLauncher& app)
    {
        app.signal(SIGTERM);
        EXPECT_EQ(app.waitForExit(kProgramCeiling), std::optional<int>(0));
        const std::string report = sanitizerReport(app.err());
        EXPECT_TRUE(report.empty()) << report;
    }

    TempDir home;
    TempDir output;
};
