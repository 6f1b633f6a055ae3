#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Captures what the code under test prints on standard output, from
// construction until text() is called.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
    }
    ~StdoutCapture()
    {
        if (!mDone)
            text();
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text()
    {
        if (mDone)
            return mText;
        std::fflush(stdout);
        mText = ::testing::internal::GetCapturedStdout();
        mDone = true;
        return mText;
    }

private:
    bool mDone = false;
    std::string mText;
};
