#pragma once

#include <cstdint>
#include <string>

// What the application hands to a new plug-in object.
struct IPlugInstanceInfo {
    std::string mBundleID;
    void* mMidiOutput = nullptr;
    uint16_t* mMidiOutChan = nullptr;
    // Build the object without its editor (tests, render tool).
    bool mHeadless = false;
};
