#pragma once

// Calls on sox, the independent WAVE reader and writer the file tests check
// against.

#include "TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace SoxTools {

inline bool haveSox()
{
    return std::system("command -v sox >/dev/null && command -v soxi >/dev/null") == 0;
}

// Runs a command built only from our own temporary paths; stderr is dropped
// (sox warns about float files without the extended fmt part, and reads them).
inline bool run(const std::string& cmd)
{
    return std::system((cmd + " 2>/dev/null").c_str()) == 0;
}

inline std::string quote(const std::string& path)
{
    return "'" + path + "'";
}

// Little-endian doubles, as "sox ... -t f64" writes them.
inline std::vector<double> readF64(const std::string& path)
{
    const std::vector<unsigned char> b = readFile(path);
    std::vector<double> v(b.size() / 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        uint64_t u = 0;
        for (int k = 0; k < 8; ++k)
            u |= static_cast<uint64_t>(b[8 * i + k]) << (8 * k);
        std::memcpy(&v[i], &u, 8);
    }
    return v;
}

// One field of soxi's report (option such as "-e"), without the line end.
inline std::string soxi(const TempDir& dir, const std::string& option, const std::string& file)
{
    const std::string out = dir.file("soxi.txt");
    if (!run("soxi " + option + " " + quote(file) + " >" + quote(out)))
        return "<soxi failed>";
    std::string text = readText(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace SoxTools
