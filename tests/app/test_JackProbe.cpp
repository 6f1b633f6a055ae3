/*
 * Runs the JACK test helpers against the running server and checks their answers. The first case
 * hands the probe's wait command a table of conditions and compares its exit code and error text
 * with what each row expects. The second takes the ports of two held clients away and brings them
 * back, following the server's list of ports and clients. Both cases stop at once with the reason
 * when the server has a problem.
 */
#include "JackProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// A wait for what never comes ends on the probe's own ceiling, with its own
// exit code and the conditions that did not hold, and not by the test's
// kill, which a hang alone meets.
TEST(JackProbe, AWaitEndsOnItsOwnCeilingNamingWhatDidNotHold)
{
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;
    const std::string nowhere = JackTest::uniqueName("zv-nowhere") + ":out";
    const std::string present = JackTest::listed("system:playback_1");
    // The port is there but nobody makes 1000 connections to it, so this condition fails on its
    // count and not on its name.
    const std::string crowded = JackTest::connected("system:playback_1", 1000);
    // A port with one connection, for the counts.
    const JackTest::HeldClient sink = JackTest::HeldClient::inputs("zv-probe-sink");
    ASSERT_TRUE(sink.ok());
    const std::string once = sink.name() + ":in_1";
    ASSERT_TRUE(JackTest::connectPorts("system:capture_1", once));
    // The connection must be listed before the rows run: a probe that still saw no connection
    // would find the count of 0 reached, and the row "a count passed" would fail.
    ASSERT_TRUE(JackTest::waitForPorts({JackTest::connected(once)}));
    const struct {
        const char* name;
        std::vector<std::string> conditions;
        // 0 when every condition held in time, 1 when the ceiling came first.
        std::optional<int> exitCode;
        // The conditions the error text must name; empty where the wait holds and nothing may be
        // printed.
        std::vector<std::string> missing;
    } rows[] = {
        {"all hold", {present}, 0, {}},
        {"a port never listed", {JackTest::listed(nowhere)}, 1, {JackTest::listed(nowhere)}},
        {"connections never made", {crowded}, 1, {crowded}},
        {"one of two", {present, JackTest::listed(nowhere)}, 1, {JackTest::listed(nowhere)}},
        {"a port never listed is unlisted", {JackTest::unlisted(nowhere)}, 0, {}},
        {"a listed port never goes", {JackTest::unlisted("system:playback_1")}, 1,
         {JackTest::unlisted("system:playback_1")}},
        {"a count reached", {JackTest::connectedExactly(once, 1)}, 0, {}},
        {"a count passed", {JackTest::connectedExactly(once, 0)}, 1, {JackTest::connectedExactly(once, 0)}},
        {"no count for a port never listed", {JackTest::connectedExactly(nowhere, 0)}, 1,
         {JackTest::connectedExactly(nowhere, 0)}},
    };
    const std::chrono::milliseconds ceiling = 300ms;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args{"wait", JackTest::millisecondsText(ceiling)};
        args.insert(args.end(), row.conditions.begin(), row.conditions.end());
        const JackTest::ProbeResult result = JackTest::runProbe(args, {}, ceiling);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
        if (row.missing.empty()) {
            EXPECT_EQ(result.err, "");
            continue;
        }
        // A match at 0 means the text begins so. The 300 is spelled out and has to follow the
        // ceiling above.
        EXPECT_EQ(result.err.rfind("not within 300 ms:", 0), 0u) << result.err;
        for (const std::string& condition : row.conditions) {
            // Checked both ways: in "one of two" the port never listed must be named and the one
            // present must not.
            const bool missing = std::count(row.missing.begin(), row.missing.end(), condition) > 0;
            EXPECT_EQ(result.err.find("\"" + condition + "\"") != std::string::npos, missing)
                << condition << " in: " << result.err;
        }
    }
}

// A replugging device's ports leave and come back under their names, as
// often as asked, while its client stays open.
TEST(JackProbe, AReplugClientsPortsLeaveAndComeBackWhileItStays)
{
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;
    JackTest::HeldClient audio = JackTest::HeldClient::replugAudio("zv-replug");
    JackTest::HeldClient midi = JackTest::HeldClient::replugMidiOutput("zv-replug-keys", "keys");
    ASSERT_TRUE(audio.ok() && midi.ok());
    // The keyboard's name is a whole port name, the audio client's is the client alone. From
    // "x:keys" this keeps "x", which the client conditions below need.
    const std::string midiClient = midi.name().substr(0, midi.name().find(':'));
    EXPECT_EQ(midi.name(), midiClient + ":keys");
    const std::vector<std::string> ports{audio.name() + ":in_1", audio.name() + ":in_2", audio.name() + ":out_1",
                                         audio.name() + ":out_2", midi.name()};
    const auto listed = [&ports](bool yes) {
        std::vector<std::string> conditions;
        for (const std::string& port : ports)
            conditions.push_back(yes ? JackTest::listed(port) : JackTest::unlisted(port));
        return JackTest::waitForPorts(conditions);
    };
    ASSERT_TRUE(listed(true));
    // The second round shows that ports which came back can leave again.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        ASSERT_TRUE(audio.unplug() && midi.unplug());
        EXPECT_TRUE(listed(false));
        // With the ports gone, the listed clients tell an unplugged device from one whose client
        // quit.
        EXPECT_TRUE(
            JackTest::waitForPorts({JackTest::clientListed(audio.name()), JackTest::clientListed(midiClient)}));
        ASSERT_TRUE(audio.plug() && midi.plug());
        EXPECT_TRUE(listed(true));
    }
    // A wait for a client that is not there ends on its ceiling.
    EXPECT_FALSE(JackTest::waitForPorts({JackTest::clientListed(JackTest::uniqueName("zv-nowhere"))}, {}, 300ms));
}

} // namespace
