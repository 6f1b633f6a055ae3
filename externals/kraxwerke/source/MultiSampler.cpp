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
    mLongest = std::max(mLongest, sampler->getLength());
    mSamplers.push_back(std::move(sampler));
}

double MultiSampler::getSample(double t) const
{
    const double q = mPosition >= 0.0 ? std::min(mPosition, 1.0) : 0.0;
    // A click ends long before its note: skip the two reads after it.
    if (q == 0.0 || !(t < mLongest))
        return 0.0;
    const int last = getSamplerCount() - 1;
    const double p = q * last;
    const int i = std::min(static_cast<int>(p), last);
    const double f = p - i;
    const double a = mSamplers[static_cast<size_t>(i)]->getSample(t);
    const double b = mSamplers[static_cast<size_t>(std::min(i + 1, last))]->getSample(t);
    return (1.0 - f) * a + f * b;
}

} // namespace Kraxwerke
