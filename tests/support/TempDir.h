#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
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

// The file's text; empty for a missing file. A read that fails throws
// std::ios_base::failure (the stream's buffer throws whatever its exception
// mask says), which fails the test.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of a file under /proc/<pid>; empty also when the process is reaped
// between the open and the read, which then fails with ESRCH.
inline std::string readProcessText(const std::string& path)
{
    try {
        return readText(path);
    } catch (const std::ios_base::failure& error) {
        if (error.code() != std::errc::no_such_process)
            throw;
    }
    return {};
}
