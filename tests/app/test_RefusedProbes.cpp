#include "PrefsAfterLossFixture.h"
#include "app_jack_clients.h"

#include <atomic>
#include <optional>
#include <string>

namespace {

// A CTest entry of its own: no entry outlasts its timeout on a loaded machine.
using PrefsAfterLossProbes = PrefsAfterLoss;

using namespace SwellDriver;

// The clients of the audio library's device listing: its count of the
// devices, and its look at each.
constexpr char kCountClient[] = "RtApiJackCount";
constexpr char kInfoClient[] = "RtApiJackInfo";

// The server takes no client of that name for a while, as one that runs but
// does not answer in time (a busy machine, another client changing its
// ports without pause): the first ones it is asked for are refused.
class ScopedRefusedOpens {
public:
    ScopedRefusedOpens(const char* name, int count)
    {
        sName = name;
        sLeft = count;
        gJackClientOpenFilter = [](const char* opening) {
            return std::string(opening) != sName || sLeft.fetch_sub(1) <= 0;
        };
    }
    ~ScopedRefusedOpens() { gJackClientOpenFilter = nullptr; }
    ScopedRefusedOpens(const ScopedRefusedOpens&) = delete;
    ScopedRefusedOpens& operator=(const ScopedRefusedOpens&) = delete;

private:
    static inline const char* sName = nullptr;
    static inline std::atomic<int> sLeft{0};
};

// A device whose probe the server did not answer is no missing device: the
// dialog's listing and Apply's keep it, once answered or as listed before,
// nothing says it is not found, no stand-in takes its place in the record or
// the file, and it plays.
TEST_F(PrefsAfterLossProbes, AProbeTheServerDidNotAnswerIsNoMissingDevice)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const struct {
        const char* name;
        const char* client;
        int refused;
        bool listedBefore;
    } rows[] = {
        {"a device's probe refused once", kInfoClient, 1, false},
        {"the count refused once", kCountClient, 1, false},
        {"every probe refused", kInfoClient, 1000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const JackTest::HeldClient sink = JackTest::HeldClient::inputs("zv-probed", server->name());
        ASSERT_TRUE(sink.ok());
        const std::string name = sink.name();
        ASSERT_NO_FATAL_FAILURE(launchPlayingOn(name));
        std::string printed;
        std::string shown;
        {
            const ScopedRefusedOpens refused(row.client, row.refused);
            printed = preferences({run([&](HWND dialog) { shown = selectedText(dialog, kOutputDeviceCombo); }),
                                   click(kApplyButton), click(IDOK)});
        }
        EXPECT_EQ(shown, name) << printed;
        EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("does not answer"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("the devices listed before stay") != std::string::npos, row.listedBefore) << printed;
        EXPECT_STREQ(gState->audioOutputDevice, name.c_str()) << printed;
        EXPECT_NE(fileText().find("outdev=" + name + "\n"), std::string::npos) << fileText();
        EXPECT_TRUE(connectionsReach(name + ":in_1", 1)) << printed;
        quitQuietly();
    }
}

// Started while the JACK server runs but does not take the clients of the
// audio library's count of its devices, the program waits for it, as for a
// paused one, and plays on it: it never takes another audio system for it.
TEST_F(PrefsAfterLossProbes, AStartOnAJackServerThatDoesNotAnswerInTimeStaysOnJack)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    writeSettings(home, "[audio]\nindev=system\noutdev=system\n");
    ASSERT_EQ(load(), 0);
    gPlugFactory = makeTestPlug;
    std::string printed;
    {
        const ScopedRefusedOpens refused(kCountClient, 3);
        StdoutCapture out;
        ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        printed = out.text();
    }
    EXPECT_TRUE(server->waitUntilPlaying()) << printed;
    ASSERT_NE(gDAC, nullptr);
    EXPECT_EQ(gDAC->getCurrentApi(), RtAudio::UNIX_JACK) << printed;
    EXPECT_EQ(printed.find("no audio devices found"), std::string::npos) << printed;
    EXPECT_EQ(occurrences(printed, "audio API: Jack\n"), 1u) << printed;
}

} // namespace
