#pragma once

#include <vector>

namespace Kraxwerke {

// The chord interval lists, in semitones above the played key. One instance
// per process, made on first use; the voice manager's constructor makes sure
// that first use is not on the audio thread.
class ChordProvider {
public:
    static ChordProvider& GetInstance();

    ChordProvider(const ChordProvider&) = delete;
    ChordProvider& operator=(const ChordProvider&) = delete;

    const std::vector<int> mMajor{4, 7};
    const std::vector<int> mMinor{3, 7};
    const std::vector<int> mMajorOctaveDown{-12, 4, 7};
    const std::vector<int> mMinorOctaveDown{-12, 3, 7};
    const std::vector<int> mPower{7, 12};
    const std::vector<int> mPowerOctaveDown{-12, 7, 12};
    const std::vector<int> mEmpty{};

private:
    ChordProvider() = default;
};

} // namespace Kraxwerke
