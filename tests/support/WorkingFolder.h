#pragma once

#include "TempDir.h"

#include <filesystem>
#include <string>
#include <system_error>

// Moves the process into a fresh temporary folder and back again however
// the scope ends; the folder goes with it. Code that reads relative paths
// (the user waveform slots' "waveforms/userNN.raw") then never picks up
// stray files from wherever the tests were started.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder()
    {
        std::error_code ec;
        mPrevious = std::filesystem::current_path(ec);
        mOk = !ec && mFolder.ok();
        if (mOk) {
            std::filesystem::current_path(mFolder.path(), ec);
            mOk = !ec;
        }
    }
    ~ScopedWorkingFolder()
    {
        std::error_code ec;
        if (mOk)
            std::filesystem::current_path(mPrevious, ec);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    bool ok() const { return mOk; }
    const std::string& path() const { return mFolder.path(); }

private:
    std::filesystem::path mPrevious;
    TempDir mFolder;
    bool mOk = false;
};

// Including this header runs the whole test binary in a folder of its own,
// shared fixtures built on first use included: one instance per program.
inline const ScopedWorkingFolder gOwnWorkingFolder;
