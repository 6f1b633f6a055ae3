#include "PrefsAfterLossFixture.h"
#include "ZorbVexor.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace SwellDriver;
using namespace std::chrono_literals;

// A bass whose note sounds until its note-off.
constexpr int kSustainedProgram = 74;
constexpr char kProgramOutput[] = "RtApiJack:outport 0";
constexpr char kVirtualInputPort[] = "RtMidi Input Client:To ZorbVexor";
constexpr char kSettings[] = "[audio]\nindev=system\noutdev=system\n";

// The synthesizer itself on a sustained program, in the shell on the test's
// own server, and what its output does while a keyboard holds a key down.
class MidiPortsJackHeldNotes : public PrefsAfterLoss {
protected:
    // The launched program, its stream playing on the test's server and the
    // synthesizer on the sustained program, its MIDI input as the settings
    // name it.
    void launchSustained(const std::string& midiInput)
    {
        writeSettings(home, std::string(kSettings) + "[midi]\nindev=" + midiInput + "\n");
        ASSERT_EQ(load(), 0);
        gPlugFactory = []() -> IPlugStandalone* { return MakePlug(nullptr, nullptr, false); };
        {
            StdoutCapture quiet;
            ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        }
        ASSERT_TRUE(server->waitUntilPlaying());
        gPluginInstance->RestorePreset(kSustainedProgram);
    }

    // The keyboard chosen in the preferences, as a user does, once it runs.
    void choose(const std::string& port)
    {
        said += preferences({pickNamed(kMidiInputCombo, port), click(IDOK)});
        ASSERT_TRUE(connectionsReach(port, 1)) << said;
    }

    // The level condition comes to hold of the program's output while the
    // program ticks, as its window does.
    ::testing::AssertionResult outputBecomes(const std::string& condition)
    {
        JackTest::LevelWatch watch(kProgramOutput, condition, server->name());
        while (!watch.ended()) {
            StdoutCapture out;
            AudioWatchdogTick();
            said += out.text();
            std::this_thread::sleep_for(20ms);
        }
        if (watch.held())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "output not " << condition << ": " << watch.why() << "\nsaid:\n"
                                             << said;
    }

    std::string said;
};

// A key held down when its source goes sounds no more: its note is released
// as its note-off would release it, whichever way the source went.
TEST_F(MidiPortsJackHeldNotes, AKeyHeldWhenItsSourceGoesIsReleased)
{
    struct Row {
        const char* name;
        // The MIDI input at the start: a keyboard's port chosen later, or
        // the virtual input.
        bool virtualInput;
        std::function<JackTest::HeldClient()> keyboard;
        // Takes the source away.
        std::function<void(std::optional<JackTest::HeldClient>&)> go;
    };
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    const std::string name = server->name();
    const Row rows[] = {
        {"the keyboard's client quits", false,
         [name] { return JackTest::HeldClient::heldKey("zv-quitting-keys", "keys", name); },
         [](std::optional<JackTest::HeldClient>& keyboard) { keyboard.reset(); }},
        {"only the keyboard's port goes", false,
         [name] { return JackTest::HeldClient::replugKey("zv-unplugged-keys", "keys", name); },
         [](std::optional<JackTest::HeldClient>& keyboard) { ASSERT_TRUE(keyboard->unplug()); }},
        {"the keyboard is disconnected from the virtual input", true,
         [name] { return JackTest::HeldClient::heldKey("zv-virtual-keys", "keys", name, kVirtualInputPort); },
         [name](std::optional<JackTest::HeldClient>& keyboard) {
             ASSERT_TRUE(JackTest::disconnectPorts(keyboard->name(), kVirtualInputPort, name));
         }},
        {"the server stops; it runs again and Apply restarts the stream", false,
         [name] { return JackTest::HeldClient::heldKey("zv-lost-keys", "keys", name); },
         [this](std::optional<JackTest::HeldClient>&) {
             server->stop();
             ASSERT_TRUE(tickUntilSaid(kStopped, said)) << said;
             server->start();
             ASSERT_TRUE(server->waitUntilUp());
             said += preferences({click(kApplyButton), close()});
             ASSERT_TRUE(server->waitUntilPlaying()) << said;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        said.clear();
        ASSERT_NO_FATAL_FAILURE(launchSustained(row.virtualInput ? "virtual input" : "off"));
        std::optional<JackTest::HeldClient> keyboard(row.keyboard());
        ASSERT_TRUE(keyboard->ok());
        if (!row.virtualInput) {
            ASSERT_NO_FATAL_FAILURE(choose(keyboard->name()));
        }
        ASSERT_TRUE(outputBecomes("loud"));
        ASSERT_NO_FATAL_FAILURE(row.go(keyboard));
        EXPECT_TRUE(outputBecomes("quiet"));
        keyboard.reset();
        quitQuietly();
    }
}

// Nothing else lets a held key go: on a keyboard that stays, it sounds on
// through a program change and an Apply.
TEST_F(MidiPortsJackHeldNotes, AKeyHeldOnAKeyboardThatStaysSoundsOn)
{
    ASSERT_NO_FATAL_FAILURE(startOwnServer());
    ASSERT_NO_FATAL_FAILURE(launchSustained("off"));
    JackTest::HeldClient keyboard = JackTest::HeldClient::heldKey("zv-staying-keys", "keys", server->name());
    ASSERT_TRUE(keyboard.ok());
    ASSERT_NO_FATAL_FAILURE(choose(keyboard.name()));
    ASSERT_TRUE(outputBecomes("loud"));
    gPluginInstance->RestorePreset(kSustainedProgram);
    said += preferences({click(kApplyButton), close()});
    // The restarted stream is silent for its first buffers, then the key
    // sounds again, and on.
    EXPECT_TRUE(outputBecomes("loud"));
    EXPECT_TRUE(outputBecomes("stays-loud:3000"));
}

} // namespace
