#pragma once

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "TestPlug.h"
#include "app_main.h"
#include "app_resource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

// Sets the process's file-creation mask for its lifetime.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : mOld(umask(mask)) {}
    ~ScopedUmask() { umask(mOld); }

private:
    mode_t mOld;
};

// The settings file a test HOME holds.
inline std::string settingsPath(const TempDir& home)
{
    return home.file("Library/Application Support/ZorbVexor/settings.ini");
}

// Writes a settings file into the HOME before the shell loads it.
inline void writeSettings(const TempDir& home, const std::string& text)
{
    std::filesystem::create_directories(home.file("Library/Application Support/ZorbVexor"));
    const std::string path = settingsPath(home);
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// The log every TestPlug of a test process writes to, and the value it
// writes into its outputs.
inline PlugCallLog& testLog()
{
    static auto* log = new PlugCallLog();
    return *log;
}
inline double& testPlugOutput()
{
    static double value = 1.0;
    return value;
}
inline TestPlug::Hook& testPlugHook()
{
    static TestPlug::Hook hook;
    return hook;
}
inline IPlugStandalone* makeTestPlug() { return new TestPlug(testLog(), testPlugOutput(), testPlugHook()); }

// A shell loaded with a HOME of its own; shut down afterwards.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.ok());
        RegisterAppResources();
        testLog().clear();
        testPlugOutput() = 1.0;
        testPlugHook() = {};
    }
    void TearDown() override
    {
        Cleanup();
        gPluginInstance = nullptr;
    }

    // Message 1 with this test's HOME.
    int load()
    {
        ScopedEnvironment env("HOME", home.path().c_str());
        return SWELLAppMain(1, 0, 0);
    }

    TempDir home;
};
