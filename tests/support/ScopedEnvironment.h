#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears one environment variable and restores its earlier value
// (or its absence) however the scope ends.
class ScopedEnvironment {
public:
    // A null value clears the variable.
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mPrevious = old;
        ok = (value ? setenv(name, value, 1) : unsetenv(name)) == 0;
    }
    ~ScopedEnvironment()
    {
        if (mPrevious)
            setenv(mName.c_str(), mPrevious->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    bool ok = false;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};
