#include "app_main.h"

#include "PrivateProfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>

static_assert(alignof(uint16_t) >= std::atomic_ref<uint16_t>::required_alignment,
              "the shared settings fields need their own alignment");

namespace {

constexpr char kAudioSection[] = "audio";
constexpr char kMidiSection[] = "midi";
constexpr char kSettingsFileName[] = "settings.ini";

// One key of the file: where it lives in the record and what a missing key
// reads as. The order is the order of writing.
struct SettingKey {
    const char* section;
    const char* key;
    uint16_t AppState::*number;
    char (AppState::*text)[kStateTextSize];
    int numberDefault;
    const char* textDefault;
};

constexpr SettingKey kNumber(const char* section, const char* key, uint16_t AppState::*field, int missing)
{
    return {section, key, field, nullptr, missing, nullptr};
}

constexpr SettingKey kText(const char* section, const char* key, char (AppState::*field)[kStateTextSize],
                           const char* missing)
{
    return {section, key, nullptr, field, 0, missing};
}

constexpr SettingKey kSettingKeys[] = {
    kNumber(kAudioSection, "driver", &AppState::driver, 0),
    kText(kAudioSection, "indev", &AppState::audioInputDevice, kBuiltInInput),
    kText(kAudioSection, "outdev", &AppState::audioOutputDevice, kBuiltInOutput),
    kNumber(kAudioSection, "in1", &AppState::in1, 1),
    kNumber(kAudioSection, "in2", &AppState::in2, 2),
    kNumber(kAudioSection, "out1", &AppState::out1, 1),
    kNumber(kAudioSection, "out2", &AppState::out2, 2),
    kNumber(kAudioSection, "monoinput", &AppState::monoInput, 0),
    kText(kAudioSection, "iovs", &AppState::ioVectorSize, "512"),
    kText(kAudioSection, "sigvs", &AppState::signalVectorSize, "32"),
    kText(kAudioSection, "sr", &AppState::sampleRate, "44100"),
    // A missing MIDI port name matches no port and becomes "off" when the
    // ports are opened.
    kText(kMidiSection, "indev", &AppState::midiInputDevice, "no input"),
    kText(kMidiSection, "outdev", &AppState::midiOutputDevice, "no output"),
    kNumber(kMidiSection, "inchan", &AppState::midiInputChannel, 0),
    kNumber(kMidiSection, "outchan", &AppState::midiOutputChannel, 0),
};

uint16_t numberOf(const AppState& state, const SettingKey& key)
{
    return SharedField(const_cast<uint16_t&>(state.*key.number)).load(std::memory_order_relaxed);
}

bool sectionEqual(const AppState& a, const AppState& b, const char* section)
{
    for (const auto& key : kSettingKeys) {
        if (std::strcmp(key.section, section) != 0)
            continue;
        const bool equal = key.number ? numberOf(a, key) == numberOf(b, key)
                                      : std::strncmp(a.*key.text, b.*key.text, kStateTextSize) == 0;
        if (!equal)
            return false;
    }
    return true;
}

bool hasSettingsFile() { return gINIPath[0] != '\0'; }

void noSettingsFile() { gINIPath[0] = '\0'; }

// Creates each missing folder of the path in turn; false when one cannot be
// made or a part of the path is not a folder.
bool makeFolders(const char* path)
{
    std::string partial;
    const std::string_view full(path);
    for (std::size_t pos = 1; pos <= full.size(); ++pos) {
        if (pos != full.size() && full[pos] != '/')
            continue;
        partial.assign(full.substr(0, pos));
        struct stat info {};
        if (stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

void readSettings(AppState& state, const char* path)
{
    for (const auto& key : kSettingKeys) {
        if (key.number) {
            const int value = GetPrivateProfileInt(key.section, key.key, key.numberDefault, path);
            SharedField(state.*key.number).store(static_cast<uint16_t>(value), std::memory_order_relaxed);
        } else {
            GetPrivateProfileString(key.section, key.key, key.textDefault, state.*key.text,
                                    static_cast<int>(kStateTextSize), path);
        }
    }
}

void replaceRecord(AppState*& record)
{
    delete record;
    record = new AppState();
}

} // namespace

bool AudioSettingsInStateAreEqual(const AppState& a, const AppState& b) { return sectionEqual(a, b, kAudioSection); }

bool MIDISettingsInStateAreEqual(const AppState& a, const AppState& b) { return sectionEqual(a, b, kMidiSection); }

int LoadSettings()
{
    replaceRecord(gState);
    replaceRecord(gTempState);
    replaceRecord(gActiveState);
    noSettingsFile();

    homeDir = std::getenv("HOME");
    if (!homeDir || !*homeDir)
        return 1;
    const std::string folder = std::string(homeDir) + "/Library/Application Support/" + kProductName + "/";
    const std::string file = folder + kSettingsFileName;
    if (file.size() > kINIPathSize - 1)
        return 1;

    struct stat info {};
    const bool folderExisted = stat(folder.c_str(), &info) == 0;
    if (folderExisted ? !S_ISDIR(info.st_mode) : !makeFolders(folder.c_str()))
        return 1;
    file.copy(gINIPath, kINIPathSize - 1);
    gINIPath[file.size()] = '\0';

    if (folderExisted && stat(gINIPath, &info) == 0)
        readSettings(*gState, gINIPath);
    UpdateINI();
    return 0;
}

void UpdateINI()
{
    if (!hasSettingsFile() || !gState)
        return;
    for (const auto& key : kSettingKeys) {
        char number[16];
        const char* value = number;
        if (key.number)
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(numberOf(*gState, key)));
        else
            value = (*gState).*key.text;
        WritePrivateProfileString(key.section, key.key, value, gINIPath);
    }
}

void AssignAppState(AppState& destination, const AppState& source)
{
    for (const auto& key : kSettingKeys) {
        if (key.number)
            SharedField(destination.*key.number).store(numberOf(source, key), std::memory_order_relaxed);
        else
            std::memcpy(destination.*key.text, source.*key.text, kStateTextSize);
    }
}
