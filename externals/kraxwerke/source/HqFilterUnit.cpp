/*
 * Builds and configures a low-pass and a high-pass design, passes rate changes and resets on to
 * both, and grows its scratch buffers on demand. The constructor runs init first because
 * setSampleRate and reset use the designs without a null check.
 */
#include "HqFilterUnit.h"

namespace Kraxwerke {

namespace {
constexpr int kInitialCapacity = 1024;
constexpr int kOrder = 4;

template <class Design>
void configure(Design& filter)
{
    // The defaults go in first: set afterwards, they would overwrite the order.
    filter.setParams(filter.getDefaultParams());
    filter.setParamById(Dsp::idOrder, kOrder);
}
} // namespace

HqFilterUnit::HqFilterUnit()
{
    init();
    setBlockSize(kInitialCapacity);
}

HqFilterUnit::~HqFilterUnit() = default;

void HqFilterUnit::init()
{
    mLowPass = std::make_unique<LowPass>(kTransitionSamples);
    mHighPass = std::make_unique<HighPass>(kTransitionSamples);
    configure(*mLowPass);
    configure(*mHighPass);
}

void HqFilterUnit::setBlockSize(int n)
{
    // Capacity only grows; a smaller block keeps the buffers as they are.
    if (n <= mCapacity)
        return;
    for (std::vector<double>& s : mScratch)
        s.assign(static_cast<std::size_t>(n), 0.0);
    mCapacity = n;
}

void HqFilterUnit::setSampleRate(double rate)
{
    AudioProcessingUnit::setSampleRate(rate);
    mLowPass->setParamById(Dsp::idSampleRate, rate);
    mHighPass->setParamById(Dsp::idSampleRate, rate);
}

void HqFilterUnit::reset()
{
    mLowPass->reset();
    mHighPass->reset();
}

std::string HqFilterUnit::getDescription() const { return std::string("High-Quality Output Filter: ") + "off"; }

} // namespace Kraxwerke
