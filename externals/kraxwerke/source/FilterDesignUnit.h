#pragma once

#include "Dsp.h"
#include "RestCheck.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Kraxwerke {

// What the effect units that run smoothed filter designs share. Each unit
// keeps its own copy of every design's parameter set; these keep the copy
// and the design in step.

// A fresh design: its default set with the given (identifier, value)
// changes, stored and applied in one go so that it takes effect at once
// instead of gliding; then cleared. The glide path chosen stays.
template <class Design>
void makeDesign(Design& design, Dsp::Params& copy, int transitionSamples,
                std::initializer_list<std::pair<int, double>> values)
{
    const Dsp::GlidePath path = design.getGlidePath();
    design = Design(transitionSamples);
    design.setGlidePath(path);
    copy = design.getDefaultParams();
    for (const auto& [id, value] : values) {
        const int index = design.findParamId(id);
        if (index >= 0)
            copy[index] = value;
    }
    design.setParams(copy);
    design.reset();
}

// Replaces one parameter, then stores and applies the whole set; a smoothed
// design glides there.
inline void setDesignParam(Dsp::Filter& design, Dsp::Params& copy, int id, double nativeValue)
{
    design.setParamById(id, nativeValue);
    copy = design.getParams();
}

// A control value mapped to the parameter's own unit by the design's law.
inline double designNativeValue(const Dsp::Filter& design, int id, double control)
{
    return design.getParamInfo(design.findParamId(id)).toNativeValue(control);
}

// Anything else would reach the designs' coefficient laws.
inline bool isUsableSampleRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0;
}

// Block buffers grow to the block size, zeroed, and never shrink.
inline void growStereoBuffers(std::vector<double> (&buffers)[2], int n)
{
    for (std::vector<double>& b : buffers)
        if (int(b.size()) < n)
            b.resize(std::size_t(n), 0.0);
}

// Copies a stereo block into scratch and runs the designs over it in order.
inline void runDesigns(const double* const* in, double* const* scratch, int n,
                       std::initializer_list<Dsp::Filter*> designs)
{
    std::copy_n(in[0], n, scratch[0]);
    std::copy_n(in[1], n, scratch[1]);
    for (Dsp::Filter* d : designs)
        d->process(n, scratch);
}

// A constant stereo block through designs in series, each at rest for what
// reaches it: the block is written with the last one's output and true is
// returned. Otherwise the block is left as it is.
inline bool restDesigns(double* const* block, int n, std::initializer_list<const Dsp::Filter*> designs)
{
    if (!isConstantStereoBlock(block, n))
        return false;
    double value[2] = {block[0][0], block[1][0]};
    for (const Dsp::Filter* d : designs) {
        double out[2];
        if (!d->restingOutput(value, out))
            return false;
        value[0] = out[0];
        value[1] = out[1];
    }
    fillStereo(block, value, n);
    return true;
}

// An equaliser band's amount: stored as it comes, unlimited, and turned into
// the shelf's gain by the design's gain law, which the band glides to.
inline void setShelfAmount(Dsp::Filter& shelf, Dsp::Params& copy, double& storedAmount, double amount)
{
    if (!std::isfinite(amount))
        return;
    storedAmount = amount;
    setDesignParam(shelf, copy, Dsp::idGain, designNativeValue(shelf, Dsp::idGain, amount));
}

inline double shelfGainDb(const Dsp::Filter& shelf, double amount)
{
    return designNativeValue(shelf, Dsp::idGain, amount);
}

} // namespace Kraxwerke
