#include "UrlOpener.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A folder whose only program is a fake xdg-open that writes each of its
// arguments on a line of its own into args.txt beside it.
class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        const std::string script = dir.file("xdg-open");
        // Shell built-ins only: PATH holds nothing but this folder.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << dir.file("args.txt") << "'\n";
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }

    // Waits for every opener to end, as the host's timer would collect them.
    static void waitForOpeners()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reapUrlOpeners() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(reapUrlOpeners(), 0);
    }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

} // namespace

TEST_F(OpenUrl, WebAddressReachesTheOpenerAsOneArgument)
{
    ScopedEnvironment path("PATH", dir.path().c_str());
    const std::string url = "https://example.org/a;b c";
    EXPECT_TRUE(openUrlInBrowser(url));
    waitForOpeners();
    EXPECT_EQ(readText(dir.file("args.txt")), url + "\n");
    // Nothing the shell would have made of ";" or the space.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"args.txt", "xdg-open"}));
}

TEST_F(OpenUrl, OtherAddressesAreRefused)
{
    ScopedEnvironment path("PATH", dir.path().c_str());
    for (const char* url : {"file:///etc/passwd", "javascript:x", "", "http:/x"})
        EXPECT_FALSE(openUrlInBrowser(url)) << url;
    waitForOpeners();
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"xdg-open"});
}

TEST_F(OpenUrl, MissingOpenerGivesFalse)
{
    TempDir empty;
    ScopedEnvironment path("PATH", empty.path().c_str());
    EXPECT_FALSE(openUrlInBrowser("https://example.org/"));
    EXPECT_EQ(reapUrlOpeners(), 0);
}
