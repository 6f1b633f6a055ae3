/*
 * Runs one input through a left and a right filter and blends the results by a gliding balance.
 * The fast path has two steps: beginChunk advances the balance and fills each side that counts, or
 * hands it out as a job, and finishChunk blends once those jobs have run. processBlockFast does
 * both at once without jobs. The stored selectors serve only the texts; the sound follows the
 * filter pointers, and the setters change both together.
 */
#include "OscFilterUnit.h"

#include <algorithm>
#include <tuple>

namespace Kraxwerke {

namespace {
// An out-of-range selector passes through as -1, which the name lookups turn into their unknown
// text.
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

// The selectors must name the same types as the bank's default filters: 0 is the Kellett low-pass,
// 3/11 the Butterworth high-pass. The balance is left alone.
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

// The skip flag belongs to the side, not the filter, so a filter chosen while its side is left out
// is cleared before beginChunk next runs it.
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
    Chunk chunk;
    beginChunk(chunk, input, cutoff, resonance, frames, nullptr);
    finishChunk(chunk, output);
}

// The chunk, the input and the cutoffs must stay in place until the jobs have run, since the jobs
// point into them. A jobs array needs room for two entries.
int OscFilterUnit::beginChunk(Chunk& chunk, const double* input, const double* cutoff, double resonance, int frames,
                              SallenKeyJob* jobs)
{
    chunk.frames = frames;
    bool leftWeighs = false;
    bool rightWeighs = false;
    // A settled glide gives its value on every sample.
    chunk.balanceHeld = mBalance.isSettledFlushed(mBalanceTarget);
    if (chunk.balanceHeld) {
        const double b = mBalance.value;
        chunk.heldBalance = b;
        leftWeighs = frames > 0 && b != 1.0;
        rightWeighs = frames > 0 && b != 0.0;
    }
    // One sample off the end point is enough to make a side weigh. Gliding from 0 towards 1, the
    // first balance is about 0.01, so both sides run.
    for (int i = 0; i < frames && !chunk.balanceHeld; ++i) {
        const double b = mBalance.nextFlushed(mBalanceTarget);
        chunk.balance[i] = b;
        leftWeighs = leftWeighs || b != 1.0;
        rightWeighs = rightWeighs || b != 0.0;
    }
    int deferred = 0;
    // Left comes first, so when both sides are deferred jobs[0] is the left one.
    const auto sides = {std::tuple{mLeftFilter, &mLeftBank, &mLeftSkipped, leftWeighs, chunk.left},
                        std::tuple{mRightFilter, &mRightBank, &mRightSkipped, rightWeighs, chunk.right}};
    for (auto [filter, bank, skipped, weighs, out] : sides) {
        NonlinearSallenKey& sallenKey = bank->sallenKeyLowPass();
        // A side left out resumes from a cleared state, as at a note start.
        // The Sallen-Key is never left out: at low cutoffs its cleared state
        // takes well over 100 ms to meet the running one (a slow approach to
        // its input's offset), which would be heard as the balance moves.
        if (!weighs && filter != &sallenKey) {
            *skipped = true;
            continue;
        }
        // Cleared before the choice below, so a deferred filter starts its job from the cleared
        // state too.
        if (*skipped) {
            filter->reset();
            *skipped = false;
        }
        if (jobs && filter == &sallenKey && sallenKey.isLowPass())
            jobs[deferred++] = {&sallenKey, input, cutoff, resonance, out, frames};
        else if (KxFilterPaulKellett* kellett = jobs ? bank->kellett(filter) : nullptr)
            jobs[deferred++] = {nullptr, input, cutoff, resonance, out, frames, kellett};
        else
            filter->processBlockFast(input, cutoff, resonance, out, frames);
    }
    return deferred;
}

void OscFilterUnit::finishChunk(const Chunk& chunk, double* output)
{
    if (chunk.balanceHeld) {
        const double b = chunk.heldBalance;
        // At exactly 0 or 1 the other side may have been left out and its array never filled, so
        // it must not be read, not even times 0. In between both sides are filled: left 0.2 and
        // right 0.6 at balance 0.25 give 0.3.
        const double* from = b == 0.0 ? chunk.left : b == 1.0 ? chunk.right : nullptr;
        if (from)
            std::copy(from, from + chunk.frames, output);
        else
            for (int i = 0; i < chunk.frames; ++i)
                output[i] = chunk.right[i] * b + (1.0 - b) * chunk.left[i];
        return;
    }
    for (int i = 0; i < chunk.frames; ++i) {
        const double b = chunk.balance[i];
        // The same rule for each sample of a glide: a side is read only where its weight is not 0,
        // and one such sample made beginChunk fill it.
        output[i] = b == 0.0 ? chunk.left[i] : (b == 1.0 ? chunk.right[i] : chunk.right[i] * b + (1.0 - b) * chunk.left[i]);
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
