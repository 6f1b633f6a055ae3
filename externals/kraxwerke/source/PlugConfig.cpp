/*
 * Writes the editor's settings as "key = value;" lines and reads them back. Two key tables drive
 * both directions: appendConfig() walks them to write, readConfig() searches each line for their
 * keys, and applyConfig() stores what was found. Reading fills a separate Entries object and
 * touches no PlugConfig, so a file that fails leaves the settings alone. Saving appends a new
 * section to the file's whole text, and on reading the later lines win.
 */
#include "PlugConfig.h"

#include "NumberText.h"
#include "PlugConfigLines.h"
#include "ProgramFile.h"
#include "ProgramTextLines.h"
#include "RegularFile.h"
#include "TextFile.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <unistd.h>

namespace Kraxwerke {

namespace {

using TextField = char (PlugConfig::*)[PlugConfig::kTextSize];

// The keys in the order the section is written and read: the paths, then
// the numbers.
const struct PathKey {
    const char* key;
    TextField field;
} kPathKeys[] = {
    {kLastSelectedProgramFile, &PlugConfig::lastSelectedProgramFile},
    {kLastSelectedDistoCurveFile, &PlugConfig::lastSelectedDistoCurveFile},
};

// The accessor pairs hide that visibleTab is atomic while the other numbers are plain doubles.
const struct NumberKey {
    const char* key;
    double (*get)(const PlugConfig&);
    void (*set)(PlugConfig&, double);
} kNumberKeys[] = {
    {kUiConfigVisibleTab, [](const PlugConfig& c) { return c.visibleTab.load(std::memory_order_relaxed); },
     [](PlugConfig& c, double v) { c.visibleTab.store(v, std::memory_order_relaxed); }},
    {kUiConfigScopeDrawMode, [](const PlugConfig& c) { return c.scopeDrawMode; },
     [](PlugConfig& c, double v) { c.scopeDrawMode = v; }},
    {kUiConfigScopeDrawInput, [](const PlugConfig& c) { return c.scopeDrawInput; },
     [](PlugConfig& c, double v) { c.scopeDrawInput = v; }},
    {kUiConfigScopeDrawOutput, [](const PlugConfig& c) { return c.scopeDrawOutput; },
     [](PlugConfig& c, double v) { c.scopeDrawOutput = v; }},
    {kUiConfigScopeZoom, [](const PlugConfig& c) { return c.scopeZoom; }, [](PlugConfig& c, double v) { c.scopeZoom = v; }},
};

// Entries is indexed by table position, so a new key needs its count in the header raised as well.
static_assert(std::size(kPathKeys) == PlugConfig::kPathKeyCount);
static_assert(std::size(kNumberKeys) == PlugConfig::kNumberKeyCount);

// What lies between the first " = " and the line's last character.
std::string_view lineValue(std::string_view line)
{
    // For "UiConfig.ScopeZoom = 150;" this gives "150". The last character is dropped whatever it
    // is, so a blank after the semicolon gives "150;", which still reads as the number 150.
    const std::string_view separator = kEntryValueSeparator;
    const std::size_t at = line.find(separator);
    if (line.find(kEntrySeparator) == std::string_view::npos || at == std::string_view::npos)
        return {};
    const std::size_t from = at + separator.size();
    // With "key = ;" only the semicolon follows the separator, which counts as no value.
    if (from + 1 >= line.size())
        return {};
    return line.substr(from, line.size() - 1 - from);
}

} // namespace

std::string configLine2String(std::string_view line)
{
    return std::string(lineValue(line));
}

double configLine2Double(std::string_view line)
{
    std::string_view value = lineValue(line);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    // from_chars takes a minus sign but no plus, so a plus is removed here. "+-5" keeps its plus
    // and so reads as 0, not as -5.
    if (value.size() > 1 && value.front() == '+' && value[1] != '-')
        value.remove_prefix(1);
    double number = 0.0;
    // from_chars reads decimal only, in no locale.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    (void)end;
    // from_chars accepts "inf" and "nan" without an error, hence the second test.
    if (error != std::errc() || !std::isfinite(number))
        return 0.0;
    return number;
}

PlugConfig::PlugConfig()
{
    init();
}

PlugConfig::PlugConfig(double major, double minor, double bugfix, double build) : PlugConfig()
{
    // These must follow the delegated constructor, whose init() sets the version to zeros.
    version[0] = major;
    version[1] = minor;
    version[2] = bugfix;
    version[3] = build;
}

void PlugConfig::init()
{
    // The whole buffers are zeroed, not just their first bytes, so no old text remains behind a
    // terminator.
    for (char* text : {name, lastSelectedProgramFile, lastSelectedDistoCurveFile, reserved1, reserved2})
        std::memset(text, 0, kTextSize);
    setText(name, kDefaultName);
    std::fill(std::begin(version), std::end(version), 0.0);
    visibleTab.store(0.0, std::memory_order_relaxed);
    scopeDrawMode = 1.0;
    scopeDrawInput = 1.0;
    scopeDrawOutput = 1.0;
    scopeZoom = 100.0;
}

void PlugConfig::setScopeZoom(double percent)
{
    if (!std::isnan(percent))
        scopeZoom = std::clamp(percent, kMinScopeZoom, kMaxScopeZoom);
}

void PlugConfig::setText(char (&field)[kTextSize], const char* text)
{
    copyToTextField(field, kTextSize, text != nullptr ? text : "");
}

void PlugConfig::appendConfig(std::string& out) const
{
    auto writeLine = [&out](const char* key, const char* value) {
        if (key != nullptr) {
            out += key;
            out += kEntryValueSeparator;
            out += value;
            out += kEntrySeparator;
        } else {
            // Without a key the value stands alone on its line, as the section heading does.
            out += value;
        }
        out += '\n';
    };
    writeLine(nullptr, File::kConfigSection);
    for (const PathKey& entry : kPathKeys)
        writeLine(entry.key, this->*entry.field);
    for (const NumberKey& entry : kNumberKeys) {
        char number[64];
        NumberText::formatG(number, sizeof(number), entry.get(*this));
        writeLine(entry.key, number);
    }
}

bool PlugConfig::saveConfig(const std::string& path) const
{
    // The file is read and written again as a whole, so a failed write
    // leaves it as it was.
    std::string text;
    std::FILE* file = openProgramTextFile(path);
    // Something there that cannot be read is not replaced by the section.
    if (file == nullptr && ::access(path.c_str(), F_OK) == 0)
        return false;
    if (file != nullptr) {
        char buffer[1 << 14];
        std::size_t got = 0;
        // Reading stops at most one buffer past the bound, so a file that keeps growing cannot
        // fill the memory.
        while (text.size() <= File::kMaxFileBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        // A file that grew past the bound while it was read counts as well.
        const bool readFailed = std::ferror(file) != 0 || text.size() > File::kMaxFileBytes;
        std::fclose(file);
        if (readFailed)
            return false;
    }
    // A missing file leaves the text empty, and the new file then holds this section alone.
    // Sections from earlier saves stay in the text.
    appendConfig(text);
    return writeTextFile(path, text);
}

std::optional<PlugConfig::Entries> PlugConfig::readConfig(const std::string& path)
{
    std::FILE* file = openProgramTextFile(path);
    if (file == nullptr)
        return std::nullopt;
    FileReadBuffer buffer(file);
    std::istream in(&buffer);
    BoundedLineReader reader(in);
    Entries entries;
    std::string line;
    bool tooLong = false;
    while (reader.next(line, tooLong)) {
        if (tooLong)
            continue;
        for (std::size_t k = 0; k < kPathKeyCount; ++k) {
            // The key may stand anywhere in the line, and the section heading is not looked at.
            if (line.find(kPathKeys[k].key) == std::string::npos)
                continue;
            std::string value = configLine2String(line);
            // An empty or unreadable path does not erase one found on an earlier line. The check
            // opens the file, so this loop does disk work beyond the configuration file itself.
            if (!value.empty() && isReadableRegularFile(value))
                entries.paths[k] = std::move(value);
        }
        for (std::size_t k = 0; k < kNumberKeyCount; ++k) {
            // Unlike a path, a number is taken even when its text is unusable; it then overwrites
            // an earlier hit with 0.
            if (line.find(kNumberKeys[k].key) != std::string::npos)
                entries.numbers[k] = configLine2Double(line);
        }
    }
    std::fclose(file);
    // The size is known to be exceeded only after reading, so entries gathered until then are
    // thrown away.
    if (reader.overSize())
        return std::nullopt;
    return entries;
}

void PlugConfig::applyConfig(const Entries& entries)
{
    // Settings whose key was not found keep their present value; they do not go back to the
    // defaults.
    for (std::size_t k = 0; k < kPathKeyCount; ++k)
        if (entries.paths[k])
            setText(this->*kPathKeys[k].field, entries.paths[k]->c_str());
    for (std::size_t k = 0; k < kNumberKeyCount; ++k)
        if (entries.numbers[k])
            kNumberKeys[k].set(*this, *entries.numbers[k]);
}

bool PlugConfig::loadConfig(const std::string& path)
{
    const std::optional<Entries> entries = readConfig(path);
    if (!entries)
        return false;
    applyConfig(*entries);
    return true;
}

} // namespace Kraxwerke
