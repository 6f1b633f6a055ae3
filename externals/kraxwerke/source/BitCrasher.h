#pragma once

namespace Kraxwerke {

// Reduces the amplitude resolution to a bit depth of 1 to 64 bits that
// follows the square of its setting; at the full setting it does nothing.
class BitCrasher {
public:
    static constexpr double kStartBit = 1.0;
    static constexpr double kMaxBit = 64.0;

    // Setting 0..1; returns the number of levels.
    double setQuantization(double setting);

    // Stereo, in place.
    void process(double** block, int frames);

    // Stores the flag only: the distortion unit fades around it itself.
    void setBypass(bool bypass) { mBypass = bypass; }
    bool getBypass() const { return mBypass; }
    double getQuantization() const { return mQuantization; }
    double getBitDepth() const { return mBitDepth; }
    double getLevels() const { return mLevels; }

private:
    bool mBypass = false;
    double mQuantization = 1.0;
    double mBitDepth = kMaxBit;
    double mLevels = 0x1p64; // 2^kMaxBit
};

} // namespace Kraxwerke
