#pragma once

#include <benchmark/benchmark.h>

// Reports CPU time per stereo sample for benchmarks that process
// `samplesPerIteration` stereo samples in each iteration.
inline void reportPerStereoSample(benchmark::State& state, int samplesPerIteration)
{
    state.counters["ns/stereo sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * samplesPerIteration,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
