/*
 * Keeps the crossfade pair in step with the sampler list: adding a sampler or changing the
 * position picks two neighbours, a weight and an end time, which the per-sample read then uses
 * without searching.
 */
#include "MultiSampler.h"

#include <algorithm>

namespace Kraxwerke {

MultiSampler::MultiSampler()
{
    const double silence = 0.0;
    addData(&silence, 1, 44100.0);
}

void MultiSampler::addData(const double* source, int32_t count, double rate)
{
    auto sampler = std::make_unique<Sampler>();
    sampler->setData(source, count, rate);
    mSamplers.push_back(std::move(sampler));
    choosePair();
}

void MultiSampler::addSharedData(const double* source, int32_t count, double rate)
{
    auto sampler = std::make_unique<Sampler>();
    sampler->setSharedData(source, count, rate);
    mSamplers.push_back(std::move(sampler));
    choosePair();
}

void MultiSampler::setPosition(double position)
{
    // Written so that NaN always counts as a change.
    if (position == mPosition)
        return;
    mPosition = position;
    choosePair();
}

void MultiSampler::choosePair()
{
    const double q = mPosition >= 0.0 ? std::min(mPosition, 1.0) : 0.0;
    const int last = getSamplerCount() - 1;
    // With four samplers and position 0.5, p is 1.5, so samplers 1 and 2 each weigh 0.5. At
    // position 1 both pointers land on the last sampler with weight 0.
    const double p = q * last;
    const int i = std::min(static_cast<int>(p), last);
    mFirst = mSamplers[static_cast<size_t>(i)].get();
    mSecond = mSamplers[static_cast<size_t>(std::min(i + 1, last))].get();
    mSecondWeight = p - i;
    mPairEnd = q == 0.0 ? 0.0 : std::max(mFirst->getLength(), mSecond->getLength());
}

} // namespace Kraxwerke
