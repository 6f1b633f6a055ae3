#include "OscFilterUnit.h"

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
