#pragma once

#include <cstdint>

namespace Kraxwerke {

// Park–Miller "minimal standard" generator. Each user owns one, so results do
// not depend on the C library and no hidden lock reaches the audio thread.
class KxRandom {
public:
    static constexpr int kMax = 2147483647;

    explicit KxRandom(unsigned seedValue = 1) { seed(seedValue); }

    // As the C library treats srand(0), a zero state becomes 1.
    void seed(unsigned seedValue)
    {
        mState = static_cast<uint32_t>(seedValue % kModulus);
        if (mState == 0)
            mState = 1;
    }

    // 1 .. kMax - 1.
    int next()
    {
        mState = static_cast<uint32_t>((static_cast<uint64_t>(mState) * 16807u) % kModulus);
        return static_cast<int>(mState);
    }

private:
    static constexpr uint32_t kModulus = 2147483647u;
    uint32_t mState = 1;
};

} // namespace Kraxwerke
