#include "PlugConfig.h"

#include "NumberText.h"
#include "PlugConfigLines.h"
#include "RegularFile.h"
#include "ProgramFile.h"
#include "TextFile.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// What lies between the first " = " and the line's last character.
std::string_view lineValue(std::string_view line)
{
    const std::string_view separator = kEntryValueSeparator;
    const std::size_t at = line.find(separator);
    if (line.find(kEntrySeparator) == std::string_view::npos || at == std::string_view::npos)
        return {};
    const std::size_t from = at + separator.size();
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
    if (value.size() > 1 && value.front() == '+' && value[1] != '-')
        value.remove_prefix(1);
    double number = 0.0;
    // from_chars reads decimal only, in no locale.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    (void)end;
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
    version[0] = major;
    version[1] = minor;
    version[2] = bugfix;
    version[3] = build;
}

void PlugConfig::init()
{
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
    std::FILE* file = openRegularFile(path);
    // Something there that cannot be read is not replaced by the section.
    if (file == nullptr && ::access(path.c_str(), F_OK) == 0)
        return false;
    if (file != nullptr) {
        char buffer[1 << 14];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        const bool readFailed = std::ferror(file) != 0;
        std::fclose(file);
        if (readFailed)
            return false;
    }
    appendConfig(text);
    return writeTextFile(path, text);
}

bool PlugConfig::loadConfig(const std::string& path)
{
    std::FILE* file = openRegularFile(path);
    if (file == nullptr)
        return false;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    // Only a line feed ends a line; a carriage return stays in it.
    while ((length = ::getline(&buffer, &capacity, file)) >= 0) {
        std::string_view line(buffer, static_cast<std::size_t>(length));
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        for (const PathKey& entry : kPathKeys) {
            if (line.find(entry.key) == std::string_view::npos)
                continue;
            const std::string value = configLine2String(line);
            if (!value.empty() && isReadableRegularFile(value))
                setText(this->*entry.field, value.c_str());
        }
        for (const NumberKey& entry : kNumberKeys) {
            if (line.find(entry.key) != std::string_view::npos)
                entry.set(*this, configLine2Double(line));
        }
    }
    std::free(buffer);
    std::fclose(file);
    return true;
}

} // namespace Kraxwerke
