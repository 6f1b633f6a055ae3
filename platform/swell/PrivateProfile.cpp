/*
 * Reads and writes INI-style files without a cache: every call loads the whole file into lines,
 * and findKey locates the key among them. Reading copies out the value found; writing edits the
 * lines in memory and hands the joined text to OsFile::replaceFile in one go, so lines that are
 * not key matches keep their text. The string_view helpers return views into the line they are
 * given, which must outlive them.
 */
#include "PrivateProfile.h"

#include "FileOpen.h"
#include "FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal reads as many characters from b as a has. Only
    // ASCII letters are folded; other bytes must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The file's lines as they stand, without their LF; nothing when it cannot
// be read (errno ENOENT when there is no file). Anything but a regular file
// is refused without waiting on it.
std::optional<std::vector<std::string>> readLines(const char* path)
{
    std::FILE* file = OsFile::openRegularFile(path);
    if (file == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[1 << 14];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        // Must differ from ENOENT, which the writer takes as leave to start a new file.
        errno = EIO;
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without LF ends at the text's size. A final LF adds no empty line, so
        // rewriting a file does not lengthen it.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line reduced to its content: no trailing CR, no surrounding blanks.
std::string_view content(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return trim(line);
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionName(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return trim(text.substr(1, text.size() - 2));
    return std::nullopt;
}

// Both views point into the parsed line.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view text)
{
    if (text.empty() || text.front() == ';')
        return std::nullopt;
    // The first "=" divides, so "a=b=c" is key "a" with value "b=c".
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(text.substr(0, eq)), trim(text.substr(eq + 1))};
}

// Where a key stands in the file: the line of the key in the first matching
// section, and the last key line of that section (for inserting).
struct KeyPlace {
    std::optional<std::size_t> keyLine;
    // Index of the section's header while no key line has been seen. Indexes hold only until lines
    // are inserted.
    std::optional<std::size_t> sectionEnd;
};

KeyPlace findKey(const std::vector<std::string>& lines, std::string_view section, std::string_view key)
{
    KeyPlace place;
    bool inSection = false;
    bool sectionSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto text = content(lines[i]);
        if (const auto name = sectionName(text)) {
            // The next header closes the section; a later section of the same name is not looked
            // at.
            if (inSection)
                break;
            inSection = !sectionSeen && sameName(*name, section);
            if (inSection) {
                sectionSeen = true;
                place.sectionEnd = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyLine(text)) {
            // Blank and comment lines do not move this, so a new key goes above them: for "[a]",
            // "x=1", "", "[b]" it stays 1 and the insert lands at 2.
            place.sectionEnd = i;
            if (sameName(kv->key, key)) {
                // The first of duplicate keys wins, for reading and for writing alike.
                place.keyLine = i;
                return place;
            }
        }
    }
    return place;
}

std::optional<std::string> readValue(const char* section, const char* key, const char* path)
{
    if (!section || !key || !path)
        return std::nullopt;
    const auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    const auto place = findKey(*lines, section, key);
    if (!place.keyLine)
        return std::nullopt;
    // Copied into a string, because the view points into lines, which end with this function.
    return std::string(keyLine(content((*lines)[*place.keyLine]))->value);
}

} // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int size, const char* path)
{
    if (!buffer || size <= 0)
        return 0;
    const auto value = readValue(section, key, path);
    const std::string_view text = value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : "");
    // One byte is kept for the terminator: size 4 and "hello" store "hel" and return 3. The cut
    // counts bytes, not characters.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    const auto value = readValue(section, key, path);
    if (!value)
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(value->c_str(), &end, 10);
    // A value without leading digits gives 0, not the default, which is for a key that could not
    // be read; "12abc" gives 12.
    if (end == value->c_str())
        return 0;
    // strtoll saturates at the long long limits, and the clamp narrows to int without wrapping:
    // 3000000000 becomes INT_MAX.
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

bool WritePrivateProfileStrings(std::span<const PrivateProfileEntry> entries, const char* path)
{
    if (!path)
        return false;
    // Checked for the whole batch before the file is read, so one null entry means nothing is
    // written.
    for (const auto& entry : entries)
        if (!entry.section || !entry.key || !entry.value)
            return false;
    // A file that is there but cannot be read is not replaced by its keys.
    auto read = readLines(path);
    if (!read && errno != ENOENT)
        return false;
    auto lines = std::move(read).value_or(std::vector<std::string>{});
    for (const auto& entry : entries) {
        std::string line = std::string(entry.key) + "=" + entry.value;
        // Searched afresh for each entry, since earlier ones may have shifted the lines or added
        // the section. A key given twice ends with its later value.
        const auto place = findKey(lines, entry.section, entry.key);
        if (place.keyLine)
            lines[*place.keyLine] = std::move(line);
        else if (place.sectionEnd)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.sectionEnd) + 1, std::move(line));
        else {
            // No such section yet: the header and its first key go at the end of the file.
            lines.push_back('[' + std::string(entry.section) + ']');
            lines.push_back(std::move(line));
        }
    }
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return OsFile::replaceFile(path, text);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    // Goes through the batch form as a span of one, so the same null checks and error rules apply.
    const PrivateProfileEntry entry{.section = section, .key = key, .value = value};
    return WritePrivateProfileStrings({&entry, 1}, path);
}
