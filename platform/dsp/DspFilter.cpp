/*
 * Setting one parameter, by index or by identifier, ends in setParams, which stores the whole set
 * before handing it to the design's doSetParams.
 */
#include "DspFilter.h"

namespace Dsp {

int Filter::findParamId(int id) const
{
    const int n = getNumParams();
    for (int i = 0; i < n; ++i)
        if (getParamInfo(i).id == id)
            return i;
    return -1;
}

Params Filter::getDefaultParams() const
{
    Params p;
    const int n = getNumParams();
    for (int i = 0; i < n; ++i)
        p[i] = getParamInfo(i).defaultValue;
    return p;
}

void Filter::setParams(const Params& parameters)
{
    mParams = parameters;
    doSetParams(parameters);
}

void Filter::setParam(int index, double nativeValue)
{
    if (index < 0 || index >= getNumParams())
        return;
    Params p = mParams;
    p[index] = nativeValue;
    setParams(p);
}

void Filter::setParamById(int id, double nativeValue)
{
    // A missing identifier arrives as −1, which setParam's range check drops, so no redesign runs.
    setParam(findParamId(id), nativeValue);
}

} // namespace Dsp
