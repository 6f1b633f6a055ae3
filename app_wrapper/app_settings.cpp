#include "app_main.h"

#include "PrivateProfile.h"
#include "app_resource.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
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
constexpr unsigned int kMaxNumber = 65535;
constexpr unsigned int kMaxMidiChannel = 16;
constexpr unsigned int kDefaultIOVectorSize = 512;
constexpr unsigned int kDefaultSampleRate = 44100;
// Above the fastest rate audio interfaces run; below it the device says
// which rates it runs.
constexpr unsigned int kHighestSampleRate = 384000;

// The number a size option of the preferences stands for.
constexpr unsigned int optionNumber(const char* text)
{
    unsigned int value = 0;
    for (; *text; ++text)
        value = value * 10 + static_cast<unsigned int>(*text - '0');
    return value;
}

// One key of the file: where it lives in the record, what a missing key
// reads as and which values the program can use. A number field and a size
// text (a decimal text, kept as it stands) hold a whole number from lowest
// to highest; a name holds any text. The order is the order of writing.
struct SettingKey {
    const char* section;
    const char* key;
    uint16_t AppState::*number = nullptr;
    char (AppState::*text)[kStateTextSize] = nullptr;
    // A name's default; null for a number or a size text.
    const char* textDefault = nullptr;
    unsigned int numberDefault = 0;
    unsigned int lowest = 0;
    unsigned int highest = 0;
    // Why a value out of the range cannot be used, where "is not a number
    // from LOWEST to HIGHEST" would not say it.
    const char* refusal = nullptr;
    // A key of the same record, earlier in the table, whose value this one
    // may not exceed.
    const char* notAbove = nullptr;

    constexpr bool isName() const { return textDefault != nullptr; }
};

constexpr SettingKey kNumber(const char* section, const char* key, uint16_t AppState::*field, unsigned int missing,
                             unsigned int lowest, unsigned int highest, const char* refusal = nullptr)
{
    return {.section = section, .key = key, .number = field, .numberDefault = missing, .lowest = lowest,
            .highest = highest, .refusal = refusal};
}

constexpr SettingKey kSize(const char* section, const char* key, char (AppState::*field)[kStateTextSize],
                           unsigned int missing, unsigned int lowest, unsigned int highest,
                           const char* notAbove = nullptr)
{
    return {.section = section, .key = key, .text = field, .numberDefault = missing, .lowest = lowest,
            .highest = highest, .notAbove = notAbove};
}

constexpr SettingKey kName(const char* section, const char* key, char (AppState::*field)[kStateTextSize],
                           const char* missing)
{
    return {.section = section, .key = key, .text = field, .textDefault = missing};
}

constexpr SettingKey kSettingKeys[] = {
    kNumber(kAudioSection, "driver", &AppState::driver, 0, 0, 0,
            "is not an audio driver here; the only one is 0, the system's audio service (JACK, PulseAudio or "
            "ALSA)"),
    kName(kAudioSection, "indev", &AppState::audioInputDevice, kBuiltInInput),
    kName(kAudioSection, "outdev", &AppState::audioOutputDevice, kBuiltInOutput),
    // Channels count from 1; how many there are is the device's to say.
    kNumber(kAudioSection, "in1", &AppState::in1, 1, 1, kMaxNumber),
    kNumber(kAudioSection, "in2", &AppState::in2, 2, 1, kMaxNumber),
    kNumber(kAudioSection, "out1", &AppState::out1, 1, 1, kMaxNumber),
    kNumber(kAudioSection, "out2", &AppState::out2, 2, 1, kMaxNumber),
    kNumber(kAudioSection, "monoinput", &AppState::monoInput, 0, 0, 1),
    // The sizes span the preferences' options, and a signal vector never
    // exceeds the IO vector, as the preferences keep it.
    kSize(kAudioSection, "iovs", &AppState::ioVectorSize, kDefaultIOVectorSize, optionNumber(kIOVSOptions.front()),
          optionNumber(kIOVSOptions.back())),
    kSize(kAudioSection, "sigvs", &AppState::signalVectorSize, kDefaultSignalVectorSize,
          optionNumber(kSIGVSOptions.front()), optionNumber(kSIGVSOptions.back()), "iovs"),
    kSize(kAudioSection, "sr", &AppState::sampleRate, kDefaultSampleRate, 1, kHighestSampleRate),
    kName(kMidiSection, "indev", &AppState::midiInputDevice, kMissingMidiInput),
    kName(kMidiSection, "outdev", &AppState::midiOutputDevice, kMissingMidiOutput),
    kNumber(kMidiSection, "inchan", &AppState::midiInputChannel, 0, 0, kMaxMidiChannel),
    kNumber(kMidiSection, "outchan", &AppState::midiOutputChannel, 0, 0, kMaxMidiChannel),
};

// So a signal vector replaced by its default fits every IO vector.
static_assert(kDefaultSignalVectorSize <= optionNumber(kIOVSOptions.front()));

const SettingKey& findKey(const char* section, const char* key)
{
    for (const auto& row : kSettingKeys)
        if (std::strcmp(row.section, section) == 0 && std::strcmp(row.key, key) == 0)
            return row;
    // Only the program's own code names keys: a missing one is its fault.
    std::abort();
}

uint16_t numberOf(const AppState& state, const SettingKey& key)
{
    return SharedField(const_cast<uint16_t&>(state.*key.number)).load(std::memory_order_relaxed);
}

// Digits only, within the key's range, else none.
std::optional<unsigned int> numberIn(const SettingKey& key, std::string_view text)
{
    unsigned int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < key.lowest || value > key.highest)
        return std::nullopt;
    return value;
}

// A key's value as the file writes it.
std::string valueText(const AppState& state, const SettingKey& key)
{
    if (key.number)
        return std::to_string(numberOf(state, key));
    return std::string(state.*key.text, strnlen(state.*key.text, kStateTextSize));
}

std::string defaultText(const SettingKey& key)
{
    return key.isName() ? key.textDefault : std::to_string(key.numberDefault);
}

// A number the key cannot hold is stored as its default.
void storeValue(AppState& state, const SettingKey& key, const std::string& text)
{
    if (key.number)
        SharedField(state.*key.number)
            .store(static_cast<uint16_t>(numberIn(key, text).value_or(key.numberDefault)), std::memory_order_relaxed);
    else
        std::snprintf(state.*key.text, kStateTextSize, "%s", text.c_str());
}

// Why the record cannot hold the text at this key, or empty when it can.
std::string refusalOf(const AppState& state, const SettingKey& key, const std::string& text)
{
    if (key.isName())
        return {};
    const auto value = numberIn(key, text);
    if (!value)
        return key.refusal ? key.refusal
                           : "is not a number from " + std::to_string(key.lowest) + " to " +
                                 std::to_string(key.highest);
    if (key.notAbove) {
        const SettingKey& limit = findKey(key.section, key.notAbove);
        const auto limitValue = numberIn(limit, valueText(state, limit));
        if (limitValue && *value > *limitValue)
            return std::string("is above ") + limit.key + " " + std::to_string(*limitValue);
    }
    return {};
}

// Stores the value and says why in one line: "setting KEY in [SECTION] of
// PATH: REASON; using VALUE".
void replaceValue(AppState& state, const SettingKey& key, const std::string& reason, const std::string& value)
{
    std::printf("%s: %s; using %s\n", DescribeSetting(key.section, key.key).c_str(), reason.c_str(), value.c_str());
    storeValue(state, key, value);
}

void replaceRefused(AppState& state, const SettingKey& key, const std::string& text, const std::string& refusal)
{
    replaceValue(state, key, "\"" + text + "\" " + refusal, defaultText(key));
}

// Stores the text at the key when the record can hold it, else the key's
// default, said in one line.
void storeChecked(AppState& state, const SettingKey& key, const std::string& text)
{
    const std::string refusal = refusalOf(state, key, text);
    if (refusal.empty())
        storeValue(state, key, text);
    else
        replaceRefused(state, key, text, refusal);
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

// Every key of the file through the check of the program's own records,
// in the table's order; a missing or empty number reads as its default
// without a word.
void readSettings(AppState& state, const char* path)
{
    for (const auto& key : kSettingKeys) {
        char text[kStateTextSize] = "";
        GetPrivateProfileString(key.section, key.key, key.isName() ? key.textDefault : "", text,
                                static_cast<int>(kStateTextSize), path);
        if (!key.isName() && !*text)
            storeValue(state, key, defaultText(key));
        else
            storeChecked(state, key, text);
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

// What was said this run of a value the devices cannot use: each line
// once, however often Apply meets the same value.
std::vector<std::string> gSaidUnusable;

void sayUnusableOnce(const std::string& line)
{
    if (std::ranges::count(gSaidUnusable, line) > 0)
        return;
    gSaidUnusable.push_back(line);
    std::printf("%s\n", line.c_str());
}

// The user's or the file's own value, not the one the program falls back on.
bool namedValue(const AppState& state, const SettingKey& key) { return valueText(state, key) != defaultText(key); }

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
    gSaidUnusable.clear();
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

bool MendSettings(AppState& state)
{
    bool replaced = false;
    for (const auto& key : kSettingKeys) {
        const std::string text = valueText(state, key);
        const std::string refusal = refusalOf(state, key, text);
        if (refusal.empty())
            continue;
        replaceRefused(state, key, text, refusal);
        replaced = true;
    }
    return replaced;
}

void ReplaceSetting(AppState& state, const char* section, const char* key, const std::string& reason,
                    std::optional<unsigned int> value)
{
    const SettingKey& row = findKey(section, key);
    const std::string replacement = value ? std::to_string(*value) : defaultText(row);
    if (namedValue(state, row))
        sayUnusableOnce(DescribeSetting(section, key) + ": " + reason + "; using " + replacement);
    storeValue(state, row, replacement);
}

void SayUnusableSetting(const AppState& state, const char* section, const char* key, const std::string& reason)
{
    const SettingKey& row = findKey(section, key);
    if (namedValue(state, row))
        sayUnusableOnce(DescribeSetting(section, key) + ": " + reason);
}

unsigned int SettingDefault(const char* section, const char* key) { return findKey(section, key).numberDefault; }

std::optional<unsigned int> SettingNumber(const char* section, const char* key, const char* text)
{
    return numberIn(findKey(section, key), text);
}
