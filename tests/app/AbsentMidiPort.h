#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the program says of a stored MIDI port that is not listed:
//   MIDI input "X" not found; no MIDI input until "X" is back; ports: "p1", "p2"; settings file: PATH
// ("output" for the output port). The list of ports depends on the server,
// so a line is recognised by its start and its end.
inline std::string absentPortLineStart(const std::string& direction, const std::string& name)
{
    return "MIDI " + direction + " \"" + name + "\" not found; no MIDI " + direction + " until \"" + name +
           "\" is back; ports: ";
}

// The lines of the text that say the port is missing.
inline std::vector<std::string> absentPortLines(const std::string& text, const std::string& direction,
                                                const std::string& name)
{
    const std::string start = absentPortLineStart(direction, name);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.starts_with(start))
            lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The text says it once, in a line that names the settings file last.
inline ::testing::AssertionResult saidAbsentOnce(const std::string& text, const std::string& direction,
                                                 const std::string& name, const std::string& settingsFile)
{
    const std::vector<std::string> lines = absentPortLines(text, direction, name);
    if (lines.size() != 1)
        return ::testing::AssertionFailure() << lines.size() << " lines starting \""
                                             << absentPortLineStart(direction, name) << "\" in:\n"
                                             << text;
    if (!lines.front().ends_with("; settings file: " + settingsFile))
        return ::testing::AssertionFailure() << "not ending with the settings file " << settingsFile << ": "
                                             << lines.front();
    return ::testing::AssertionSuccess();
}
