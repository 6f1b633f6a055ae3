#include "OscFilterUnit.h"

#include <tuple>

namespace Kraxwerke {

namespace {
Types::eOscFilterType typeOf(double selector)
{
    return static_cast<Types::eOscFilterType>(OscFilterBank::getFilterTypeFromSel(selector));
}
} // namespace

OscFilterUnit::OscFilterUnit()
{
    init();
}

OscFilterUnit::~OscFilterUnit() = default;

void OscFilterUnit::init()
{
    mLeftBank.init();
    mRightBank.init();
    mLeftTypeSel = 0.0;
    mRightTypeSel = 3.0 / 11.0;
    mLeftFilter = mLeftBank.getDefaultFilterLeft();
    mRightFilter = mRightBank.getDefaultFilterRight();
}

void OscFilterUnit::setSampleRate(double rate)
{
    AudioProcessingUnit::setSampleRate(rate);
    mLeftBank.setSampleRate(rate);
    mRightBank.setSampleRate(rate);
    reset();
}

void OscFilterUnit::reset()
{
    mLeftBank.reset();
    mRightBank.reset();
}

void OscFilterUnit::setFilterType1(double selector)
{
    mLeftTypeSel = selector;
    mLeftFilter = mLeftBank.getFilter(selector);
}

void OscFilterUnit::setFilterType2(double selector)
{
    mRightTypeSel = selector;
    mRightFilter = mRightBank.getFilter(selector);
}

void OscFilterUnit::processBlockFast(const double* input, const double* cutoff, double resonance, double* output,
                                     int frames)
{
    double balance[kMaxBlock];
    bool leftWeighs = false;
    bool rightWeighs = false;
    for (int i = 0; i < frames; ++i) {
        const double b = mBalance.nextFlushed(mBalanceTarget);
        balance[i] = b;
        leftWeighs = leftWeighs || b != 1.0;
        rightWeighs = rightWeighs || b != 0.0;
    }
    double left[kMaxBlock];
    double right[kMaxBlock];
    for (auto [filter, skipped, weighs, out] : {std::tuple{mLeftFilter, &mLeftSkipped, leftWeighs, left},
                                                std::tuple{mRightFilter, &mRightSkipped, rightWeighs, right}}) {
        if (!weighs) {
            *skipped = true;
            continue;
        }
        if (*skipped) {
            filter->reset();
            *skipped = false;
        }
        filter->processBlockFast(input, cutoff, resonance, out, frames);
    }
    for (int i = 0; i < frames; ++i) {
        const double b = balance[i];
        output[i] = b == 0.0 ? left[i] : (b == 1.0 ? right[i] : right[i] * b + (1.0 - b) * left[i]);
    }
}

std::string OscFilterUnit::getLeftFilterTypeText() const
{
    return OscFilterBank::getFilterName(typeOf(mLeftTypeSel));
}

std::string OscFilterUnit::getRightFilterTypeText() const
{
    return OscFilterBank::getFilterName(typeOf(mRightTypeSel));
}

std::string OscFilterUnit::getLeftFilterShortText() const
{
    return OscFilterBank::getFilterShortName(typeOf(mLeftTypeSel));
}

std::string OscFilterUnit::getRightFilterShortText() const
{
    return OscFilterBank::getFilterShortName(typeOf(mRightTypeSel));
}

} // namespace Kraxwerke
