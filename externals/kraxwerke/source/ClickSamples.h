#pragma once

#include <cstddef>
#include <vector>

namespace Kraxwerke {

class MultiSampler;

constexpr double kClickSampleRate = 44100.0;
constexpr int kNumClickSamples1 = 9;
constexpr int kNumClickSamples2 = 10;

// The attack-click tables. They are computed once per process on first use
// (a voice's init on the main thread), never on the audio thread. set 1 is
// the played sweep of ever longer clicks, set 2 a spare family.
const std::vector<double>& getClickSample(int set, int index);

// Computes one table from scratch; getClickSample keeps the result of this.
std::vector<double> buildClickSample(int set, int index);

// Appends the silent head's successors: set 1 or set 2 in list order, each
// reading the one shared table. Any other set appends nothing.
void addClickSampleSet(MultiSampler& sampler, int set);

// For tests: kCopied makes the sets added from now on copy their tables, as
// every voice once did, the reference the shared tables are checked
// against. Main thread only.
enum class ClickTableStorage { kShared, kCopied };
void setClickTableStorage(ClickTableStorage storage);

// Read-only view of one table under its fixed name.
class ClickSample {
public:
    constexpr ClickSample(int set, int index) : mSet(set), mIndex(index) {}

    const std::vector<double>& values() const { return getClickSample(mSet, mIndex); }
    const double* data() const { return values().data(); }
    int size() const { return static_cast<int>(values().size()); }
    double operator[](int i) const { return values()[static_cast<std::size_t>(i)]; }

private:
    int mSet;
    int mIndex;
};

inline constexpr ClickSample gClickSample00{1, 0};
inline constexpr ClickSample gClickSample01{1, 1};
inline constexpr ClickSample gClickSample02{1, 2};
inline constexpr ClickSample gClickSample03{1, 3};
inline constexpr ClickSample gClickSample04{1, 4};
inline constexpr ClickSample gClickSample05{1, 5};
inline constexpr ClickSample gClickSample06{1, 6};
inline constexpr ClickSample gClickSample07{1, 7};
inline constexpr ClickSample gClickSample08{1, 8};

inline constexpr ClickSample gClick2Sample00{2, 0};
inline constexpr ClickSample gClick2Sample01{2, 1};
inline constexpr ClickSample gClick2Sample02{2, 2};
inline constexpr ClickSample gClick2Sample03{2, 3};
inline constexpr ClickSample gClick2Sample04{2, 4};
inline constexpr ClickSample gClick2Sample05{2, 5};
inline constexpr ClickSample gClick2Sample06{2, 6};
inline constexpr ClickSample gClick2Sample07{2, 7};
inline constexpr ClickSample gClick2Sample08{2, 8};
inline constexpr ClickSample gClick2Sample09{2, 9};

} // namespace Kraxwerke
