#pragma once

#include <cstdio>
#include <string>

namespace Kraxwerke {

// Writes the whole text and reports whether all of it reached the file,
// closing included: a full disk often shows only at fclose.
inline bool writeTextFile(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

} // namespace Kraxwerke
