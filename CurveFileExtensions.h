#pragma once

#include <string>

// Which curve file a path names. Case-sensitive and matched anywhere in the
// path, as the editor has always checked it: "my.curve.CSV.txt" is a CSV
// file, "curve.Csv" is not, and "curve.csv" also passes as source code.
inline bool CheckCsvExtension(const std::string& path)
{
    return path.find(".csv") != std::string::npos || path.find(".CSV") != std::string::npos;
}

inline bool CheckWavExtension(const std::string& path)
{
    return path.find(".wav") != std::string::npos || path.find(".WAV") != std::string::npos;
}

inline bool CheckSourceCodeExtension(const std::string& path)
{
    for (const char* extension : {".h", ".H", ".c", ".C"})
        if (path.find(extension) != std::string::npos)
            return true;
    return false;
}
