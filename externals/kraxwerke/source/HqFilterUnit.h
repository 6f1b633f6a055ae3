#pragma once

#include "AudioProcessingUnit.h"
#include "DspDesigns.h"
#include "DspFilter.h"

#include <memory>
#include <string>
#include <vector>

namespace Kraxwerke {

enum eHqFilterMode : int {
    kHqFilterOff = 0,
    kHqFilterLowPass = 1,
    kHqFilterHighPass = 2,
};

// Output filter pair of fourth-order Bessel designs. The unit is switched
// off for good: its filters are configured but never run, and its modes
// change nothing.
class HqFilterUnit : public AudioProcessingUnit {
public:
    using LowPass = Dsp::SmoothedFilterDesign<Dsp::Bessel::Design::LowPass<4>, 2, Dsp::DirectFormII>;
    using HighPass = Dsp::SmoothedFilterDesign<Dsp::Bessel::Design::HighPass<4>, 2, Dsp::DirectFormII>;

    HqFilterUnit();
    ~HqFilterUnit() override;

    void setSampleRate(double rate) override;

    void init();
    void setBlockSize(int n);
    void reset();
    void setMode(eHqFilterMode) {}
    void setMode(double) {}
    void process(double**, int) {}
    std::string getDescription() const;

    const LowPass& getLowPass() const { return *mLowPass; }
    const HighPass& getHighPass() const { return *mHighPass; }
    int getBlockCapacity() const { return mCapacity; }

private:
    static constexpr int kTransitionSamples = 512;

    std::vector<double> mScratch[2];
    int mCapacity = 0;
    std::unique_ptr<LowPass> mLowPass;
    std::unique_ptr<HighPass> mHighPass;
};

} // namespace Kraxwerke
