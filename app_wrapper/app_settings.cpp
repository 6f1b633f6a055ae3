#include "app_main.h"

#include "PrivateProfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

static_assert(alignof(uint16_t) >= std::atomic_ref<uint16_t>::required_alignment,
              "the shared settings fields need their own alignment");

namespace {

constexpr char kSettingsFileName[] = "settings.ini";
constexpr int kMaxNumber = 65535;
constexpr int kMaxMidiChannel = 16;

// One key of the file: where it lives in the record and what a missing key
// reads as. The order is the order of writing.
struct SettingKey {
    const char* section;
    const char* key;
    uint16_t AppState::*number;
    char (AppState::*text)[kStateTextSize];
    int numberDefault;
    const char* textDefault;
    int numberMax;
};

constexpr SettingKey kNumber(const char* section, const char* key, uint16_t AppState::*field, int missing,
                             int highest = kMaxNumber)
{
    return {section, key, field, nullptr, missing, nullptr, highest};
}

constexpr SettingKey kText(const char* section, const char* key, char (AppState::*field)[kStateTextSize],
                           const char* missing)
{
    return {section, key, nullptr, field, 0, missing, 0};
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
    kText(kMidiSection, "indev", &AppState::midiInputDevice, kMissingMidiInput),
    kText(kMidiSection, "outdev", &AppState::midiOutputDevice, kMissingMidiOutput),
    kNumber(kMidiSection, "inchan", &AppState::midiInputChannel, 0, kMaxMidiChannel),
    kNumber(kMidiSection, "outchan", &AppState::midiOutputChannel, 0, kMaxMidiChannel),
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

// Creates each missing folder of the path in turn; false, with errno set,
// when one cannot be made or a part of the path is not a folder.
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
            if (!S_ISDIR(info.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            continue;
        }
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A stored number: a missing or empty key reads as the default, a value that
// is not a whole number within the key's range is named and read as the
// default too, never wrapped into 16 bits.
uint16_t readNumber(const SettingKey& key, const char* path)
{
    char text[kStateTextSize] = "";
    GetPrivateProfileString(key.section, key.key, "", text, static_cast<int>(kStateTextSize), path);
    if (!*text)
        return static_cast<uint16_t>(key.numberDefault);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && errno == 0 && value >= 0 && value <= key.numberMax)
        return static_cast<uint16_t>(value);
    std::printf("%s: \"%s\" is not a number from 0 to %d; using %d\n",
                DescribeSetting(key.section, key.key).c_str(), text, key.numberMax, key.numberDefault);
    return static_cast<uint16_t>(key.numberDefault);
}

void readSettings(AppState& state, const char* path)
{
    for (const auto& key : kSettingKeys) {
        if (key.number) {
            SharedField(state.*key.number).store(readNumber(key, path), std::memory_order_relaxed);
        } else {
            GetPrivateProfileString(key.section, key.key, key.textDefault, state.*key.text,
                                    static_cast<int>(kStateTextSize), path);
        }
    }
}

// Why a write to the settings file failed, from the error it left: as at
// start-up, something else than a file at its name is "not a regular file".
std::string writeFailure(const char* path, int error)
{
    struct stat info {};
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
        return "not a regular file";
    return std::strerror(error);
}

void replaceRecord(AppState*& record)
{
    delete record;
    record = new AppState();
}

} // namespace

bool AudioSettingsInStateAreEqual(const AppState& a, const AppState& b) { return sectionEqual(a, b, kAudioSection); }

bool MIDISettingsInStateAreEqual(const AppState& a, const AppState& b) { return sectionEqual(a, b, kMidiSection); }

std::string DescribeSetting(const char* section, const char* key)
{
    std::string text = std::string("setting ") + key + " in [" + section + "]";
    if (hasSettingsFile())
        text += std::string(" of ") + gINIPath;
    return text;
}

int LoadSettings()
{
    replaceRecord(gState);
    replaceRecord(gTempState);
    replaceRecord(gActiveState);
    noSettingsFile();
    auto runOnDefaults = [](const std::string& reason) {
        std::printf("settings file: %s; running on the defaults\n", reason.c_str());
        return 1;
    };

    homeDir = std::getenv("HOME");
    if (!homeDir || !*homeDir)
        return runOnDefaults("none (HOME is not set)");
    const std::string folder = std::string(homeDir) + "/Library/Application Support/" + kProductName + "/";
    const std::string file = folder + kSettingsFileName;
    if (file.size() > kINIPathSize - 1)
        return runOnDefaults(file + " is a longer path than " + std::to_string(kINIPathSize - 1) + " bytes");

    struct stat info {};
    const bool folderExisted = stat(folder.c_str(), &info) == 0;
    if (folderExisted && !S_ISDIR(info.st_mode))
        errno = ENOTDIR;
    if (folderExisted ? !S_ISDIR(info.st_mode) : !makeFolders(folder.c_str()))
        return runOnDefaults("cannot create " + folder + ": " + std::strerror(errno));
    // One that cannot be read is left alone rather than written over.
    const bool fileExists = folderExisted && stat(file.c_str(), &info) == 0;
    if (fileExists && !S_ISREG(info.st_mode))
        return runOnDefaults("cannot read " + file + ": not a regular file");
    if (fileExists && access(file.c_str(), R_OK) != 0)
        return runOnDefaults("cannot read " + file + ": " + std::strerror(errno));
    file.copy(gINIPath, kINIPathSize - 1);
    gINIPath[file.size()] = '\0';

    if (fileExists)
        readSettings(*gState, gINIPath);
    UpdateINI();
    return 0;
}

void UpdateINI()
{
    if (!hasSettingsFile() || !gState)
        return;
    // One write with every key, so the file is replaced once, not per key.
    constexpr std::size_t kKeys = std::size(kSettingKeys);
    char numbers[kKeys][16];
    PrivateProfileEntry entries[kKeys];
    for (std::size_t i = 0; i < kKeys; ++i) {
        const auto& key = kSettingKeys[i];
        const char* value = numbers[i];
        if (key.number)
            std::snprintf(numbers[i], sizeof numbers[i], "%u", static_cast<unsigned>(numberOf(*gState, key)));
        else
            value = (*gState).*key.text;
        entries[i] = {.section = key.section, .key = key.key, .value = value};
    }
    // The record stays as it is, so the choices hold for this run; the file
    // is tried again at the next write.
    if (!WritePrivateProfileStrings(entries, gINIPath)) {
        const int error = errno;
        std::printf("settings file: cannot write %s: %s\n", gINIPath, writeFailure(gINIPath, error).c_str());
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
