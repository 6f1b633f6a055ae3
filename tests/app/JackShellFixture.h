#pragma once

#include "JackFixtures.h"
#include "ShellFixture.h"
#include "StdoutCapture.h"

// A shell test against the server of scripts/with-jackd.sh. Without a
// reachable server it fails and says how to run it.
class JackShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::string problem = JackTest::serverProblem();
        ASSERT_TRUE(problem.empty()) << problem;
    }

    // Message 1 with the given settings file, then the audio object and the
    // device lists.
    void loadWithAudio(const std::string& settings)
    {
        writeSettings(home, settings);
        ASSERT_EQ(load(), 0);
        StdoutCapture quiet;
        ASSERT_TRUE(TryToChangeAudioDriverType());
        ASSERT_EQ(gDAC->getCurrentApi(), RtAudio::UNIX_JACK);
        ProbeAudioIO();
    }

    // The plug-in's calls other than blocks, from a mark of the log on.
    static std::vector<std::string> lifecycle(std::size_t from = 0) { return testLog().lifecycle(from); }
};

inline constexpr const char* kVirtualInputPort = "RtMidi Input Client:To ZorbVexor";
inline constexpr const char* kVirtualOutputPort = "RtMidi Output Client:From ZorbVexor";
