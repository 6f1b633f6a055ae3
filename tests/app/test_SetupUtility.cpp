/*
 * Checks the button in the preferences dialog that starts an external audio and MIDI set-up
 * program, by running real child processes. Each test stores a command under setuputility in
 * [linux], or leaves the key out, clicks the button through a scripted dialog and captures what is
 * printed. The spawn_child helper writes its arguments, signal state, descriptors and process
 * group to the file named by ZV_CHILD_REPORT, which the fixture reads back. The child runs on its
 * own time, so its effects are polled for before they are compared.
 */
#include "PrefsFixture.h"
#include "PrivateProfile.h"
#include "RunLoop.h"
#include "Spawn.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace SwellDriver;

// The program's own signal state for the test's span: termination signals
// blocked, SIGPIPE ignored, and one descriptor open without close-on-exec.
class ProgramSignals {
public:
    ProgramSignals()
    {
        // The mask is read before blockTerminationSignals() changes it, so the destructor can put
        // back exactly what the test began with.
        sigprocmask(SIG_BLOCK, nullptr, &mMask);
        mPipe = std::signal(SIGPIPE, SIG_IGN);
        OsRunLoop::blockTerminationSignals();
        // Without O_CLOEXEC a child would inherit this descriptor, so it is missing from the
        // child's list only if the spawning code closes it.
        mExtra = open("/dev/null", O_RDONLY);
    }
    ~ProgramSignals()
    {
        close(mExtra);
        std::signal(SIGPIPE, mPipe);
        sigprocmask(SIG_SETMASK, &mMask, nullptr);
    }

private:
    sigset_t mMask{};
    void (*mPipe)(int) = nullptr;
    int mExtra = -1;
};

// Until the condition holds. The ceiling only fails a hang: a sanitizer
// build's child takes seconds to start on a loaded machine.
template <class Condition>
bool waitUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Splits at newlines; a final newline adds no empty entry. "a\nb\n" and "a\nb" both give "a", "b":
// with no newline left, the oversized count makes substr stop at the end of the text.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        result.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

class SetupUtility : public PrefsTest {
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        ASSERT_TRUE(scratch.ok());
        reportPath = scratch.file("report");
    }

    void setUtility(const std::string& value)
    {
        ASSERT_TRUE(WritePrivateProfileString("linux", "setuputility", value.c_str(), gINIPath));
    }

    // Clicks the button in the dialog; what was printed.
    std::string clickSetup()
    {
        // Set before the click so that the child inherits it, and put back when this function
        // returns.
        ScopedEnvironment report("ZV_CHILD_REPORT", reportPath.c_str());
        StdoutCapture out;
        EXPECT_EQ(runDialog({click(kSetupUtilityButton), close()}), IDCANCEL);
        return out.text();
    }

    // The child's report, once complete.
    std::vector<std::string> report()
    {
        // "own group" stands in the report's last line, so finding it means the lines before it
        // are there too. After a timeout the caller gets an empty list.
        if (waitUntil([&] { return readText(reportPath).find("own group") != std::string::npos; }))
            return lines(readText(reportPath));
        ADD_FAILURE() << "the child wrote no report";
        return {};
    }

    TempDir scratch;
    std::string reportPath;
};

bool isZombie(pid_t pid)
{
    // The state letter follows the name's closing parenthesis and a blank: in "42 (spawn_child) Z
    // 7" the parenthesis is at 15 and Z at 17. The search runs from the right because a process
    // name may itself hold parentheses.
    const std::string stat = readProcessText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

TEST_F(SetupUtility, ArgumentsAreSplitAtBlanksAndNothingElse)
{
    // A shell would expand $HOME, join 'b c' and run touch; here the quotes and the semicolon must
    // reach the child as plain characters.
    setUtility(std::string(ZV_SPAWN_CHILD_PATH) + " a 'b c' $HOME;touch " + scratch.file("x"));
    const std::string out = clickSetup();
    EXPECT_NE(out.find("starting audio and MIDI set-up utility: " ZV_SPAWN_CHILD_PATH), std::string::npos) << out;
    const auto facts = report();
    // The min keeps the range valid when the report is short or empty, so the comparison fails
    // instead of reading past the end.
    const std::vector<std::string> args(facts.begin(), facts.begin() + std::min<std::size_t>(6, facts.size()));
    EXPECT_EQ(args, (std::vector<std::string>{"arg " ZV_SPAWN_CHILD_PATH, "arg a", "arg 'b", "arg c'",
                                              "arg $HOME;touch", "arg " + scratch.file("x")}));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("x")));
    EXPECT_TRUE(backend().messageBoxes.empty());
}

TEST_F(SetupUtility, TheChildHoldsNothingOfTheProgramAndIsReaped)
{
    ProgramSignals programSignals;
    setUtility(ZV_SPAWN_CHILD_PATH);
    clickSetup();
    const auto facts = report();
    ASSERT_EQ(facts.size(), 5u);
    EXPECT_EQ(facts[1], "blocked");
    // The added blanks make the match cover a whole number, so 13 is not found inside a longer
    // one.
    EXPECT_EQ((facts[2] + " ").find(" " + std::to_string(SIGPIPE) + " "), std::string::npos) << facts[2];
    EXPECT_EQ(facts[3], "fds 0 1 2");
    EXPECT_EQ(facts[4], "own group 1");

    // The child has ended; the tick's reaping collects it.
    pid_t child = -1;
    // The click does not return the child's pid, so it is looked up as the process named
    // spawn_child whose parent is this one.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = readProcessText(entry.path().string() + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // The parent's pid starts four characters after the parenthesis, past the blank, the state
        // letter and another blank.
        const int parent = std::atoi(stat.c_str() + close + 4);
        if (parent == getpid() && stat.find("(spawn_child)") != std::string::npos)
            child = std::stoi(name);
    }
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitUntil([&] { return isZombie(child); }));
    OsSpawn::reapChildren();
    errno = 0;
    // ECHILD shows that the child was already collected; one still running would give 0, and an
    // uncollected zombie its pid.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(SetupUtility, AMissingProgramSaysWhereToSetAnother)
{
    setUtility("no-such-program-zv");
    const std::string out = clickSetup();
    EXPECT_NE(out.find("cannot start \"no-such-program-zv\": No such file or directory"), std::string::npos) << out;
    ASSERT_EQ(backend().messageBoxes.size(), 1u);
    EXPECT_EQ(backend().messageBoxes[0].title, "ZorbVexor");
    EXPECT_EQ(backend().messageBoxes[0].text,
              "No audio and MIDI set-up utility could be started.\nInstall qjackctl or pavucontrol, or set "
              "setuputility in the [linux] section of " +
                  std::string(gINIPath) + ".");
    EXPECT_NE(backend().messageBoxes[0].owner, nullptr);
    EXPECT_EQ(out.find("starting"), std::string::npos);
}

TEST_F(SetupUtility, WithoutTheKeyJackTriesQjackctlThenPavucontrol)
{
    gDAC = new RtAudio(RtAudio::UNIX_JACK);
    TempDir fakes;
    const std::string record = fakes.file("started");
    const auto makeFake = [&](const std::string& name) {
        const std::string path = fakes.file(name);
        const std::string script = "#!/bin/sh\necho " + name + " >> " + record + "\n";
        writeFile(path, std::vector<unsigned char>(script.begin(), script.end()));
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    // PATH holds only the fakes' directory, so programs installed on the machine cannot be found.
    // The scripts still run, as they name /bin/sh in full and echo is built into the shell.
    ScopedEnvironment path("PATH", fakes.path().c_str());
    const auto waitForRecord = [&] {
        waitUntil([&] { return !readText(record).empty(); });
        return readText(record);
    };

    makeFake("pavucontrol");
    std::string out = clickSetup();
    EXPECT_NE(out.find("cannot start \"qjackctl\""), std::string::npos) << out;
    EXPECT_NE(out.find("starting audio and MIDI set-up utility: pavucontrol"), std::string::npos) << out;
    EXPECT_EQ(waitForRecord(), "pavucontrol\n");

    // The fakes append to the record, and an old line would end the next wait at once.
    std::filesystem::remove(record);
    // Both fakes now exist, so a record of qjackctl alone shows that the second is not started
    // after the first succeeds.
    makeFake("qjackctl");
    out = clickSetup();
    EXPECT_NE(out.find("starting audio and MIDI set-up utility: qjackctl"), std::string::npos) << out;
    EXPECT_EQ(waitForRecord(), "qjackctl\n");
    EXPECT_TRUE(backend().messageBoxes.empty());
}

} // namespace
