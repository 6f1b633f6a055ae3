#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zv_wave_XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            mPath = tmpl;
    }
    ~TempDir()
    {
        if (!mPath.empty() && !mKeep) {
            std::error_code ec;
            std::filesystem::remove_all(mPath, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !mPath.empty(); }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    const std::string& path() const { return mPath; }
    // Leaves the folder in place, for files a failing test points to.
    void keep() { mKeep = true; }

private:
    std::string mPath;
    bool mKeep = false;
};

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file's text; empty for a missing file and for a read that fails (a
// /proc file of a process reaped meanwhile fails with ESRCH): the stream's
// buffer throws on such an error, whatever its exception mask says.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
    }
    return text;
}
