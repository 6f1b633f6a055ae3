#include "JackShellFixture.h"

namespace {

using SettingsDefaultsJack = JackShellTest;

// The server of scripts/with-jackd.sh runs 44100 Hz in periods of 512 frames,
// with 2 capture and 2 playback ports. What it refuses is named once the
// devices are known, the stream plays on the defaults, and the start writes
// them; the buffer size is the server's, and the setting stays for a device
// that takes it.
TEST_F(SettingsDefaultsJack, WhatTheServerRefusesIsNamedAndTheFileHoldsTheDefaults)
{
    writeSettings(home, "[audio]\nindev=system\noutdev=system\nin1=2\nout2=3\nsr=12345\niovs=256\n[midi]\n"
                        "indev=off\noutdev=off\n");
    ASSERT_EQ(load(), 0);
    std::string printed;
    {
        StdoutCapture out;
        Init(makeTestPlug);
        printed = out.text();
    }
    const std::string prefix = "\nsetting ";
    const std::string of = " in [audio] of " + settingsPath(home) + ": ";
    for (const std::string& line : {
             "in1" + of + "2 needs input channels 2 and 3 of \"system\", which has 2; using 1\n",
             "out2" + of + "3 needs output channel 3 of \"system\", which has 2; using 2\n",
             "sr" + of + "12345 is not a rate that \"system\" runs (44100); using 44100\n",
             "iovs" + of + "the audio server runs buffers of 512 frames, not 256\n",
         })
        EXPECT_NE(("\n" + printed).find(prefix + line), std::string::npos) << line << "printed:\n" << printed;
    ASSERT_TRUE(gDAC->isStreamRunning()) << printed;
    EXPECT_EQ(gDAC->getStreamSampleRate(), 44100u);
    EXPECT_EQ(gIOVS, 512u);
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"RestorePreset(0)", "Reset(32, 44100)", "OnActivate(true)"}));

    const std::string file = readText(settingsPath(home));
    for (const char* line : {"\nin1=1\n", "\nout2=2\n", "\nsr=44100\n", "\niovs=256\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << "in:\n" << file;
}

} // namespace
