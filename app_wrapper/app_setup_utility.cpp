/*
 * Tries an ordered list of command lines for an external audio and MIDI set-up utility and stops
 * at the first that starts; a message box appears only when none does.
 */
#include "app_dialog.h"

#include "PrivateProfile.h"
#include "Spawn.h"
#include "app_main.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kSetupSection[] = "linux";
constexpr char kSetupKey[] = "setuputility";
constexpr int kSetupValueSize = 1024;

// The configured command, else the utilities of the audio service in use.
std::vector<std::vector<std::string>> setupCandidates()
{
    // A configured command becomes the sole candidate, so if it fails to start, the built-in
    // utilities are not tried. A value that yields no words falls through to them.
    if (gINIPath[0]) {
        char value[kSetupValueSize] = "";
        GetPrivateProfileString(kSetupSection, kSetupKey, "", value, kSetupValueSize, gINIPath);
        auto words = OsSpawn::splitAtBlanks(value);
        if (!words.empty())
            return {words};
    }
    // Order is preference: under JACK, pavucontrol is tried only after qjackctl fails. Without an
    // audio object, pavucontrol is the one choice.
    if (gDAC && gDAC->getCurrentApi() == RtAudio::UNIX_JACK)
        return {{"qjackctl"}, {"pavucontrol"}};
    return {{"pavucontrol"}};
}

} // namespace

void OpenSetupUtility(HWND owner)
{
    OsSpawn::reapChildren();
    for (const auto& arguments : setupCandidates()) {
        const auto started = OsSpawn::spawnDetached(arguments);
        if (started.pid > 0) {
            std::printf("starting audio and MIDI set-up utility: %s\n", arguments.front().c_str());
            return;
        }
        // The error is an errno value; the loop then goes on to the next candidate.
        std::printf("cannot start \"%s\": %s\n", arguments.front().c_str(), std::strerror(started.error));
    }
    // A button that only printed would look dead.
    const std::string where = gINIPath[0] ? std::string(gINIPath) : std::string("the settings file");
    const std::string text = "No audio and MIDI set-up utility could be started.\nInstall qjackctl or pavucontrol, "
                             "or set setuputility in the [linux] section of " +
                             where + ".";
    MessageBox(owner, text.c_str(), kProductName, MB_OK);
}
