#pragma once

#include "AppWindow.h"
#include "SpawnFixture.h"

#include <filesystem>

// The program in a window on the test's X server, with audio devices that
// are not there, so no audio server is needed.
class WindowSpawnTest : public SpawnTest {
protected:
    void SetUp() override
    {
        SpawnTest::SetUp();
        ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
        ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
        writeSettings(home, "[audio]\nindev=zv-absent-in\noutdev=zv-absent-out\n");
    }
};
