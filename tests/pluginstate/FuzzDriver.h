#pragma once

#include "KxRandom.h"

#include <cstdint>
#include <string>
#include <vector>

// The three fuzz drivers of the plug-in's state readers. Each draws its
// inputs from a seeded generator, so a run is repeatable; make test runs a
// bounded number in memory, make fuzz runs many through fuzz_main.cpp.
namespace StateFuzz {

struct Rng {
    explicit Rng(unsigned seed) : random(seed) {}
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(random.next()) % n; }
    bool oneIn(uint32_t n) { return below(n) == 0; }
    uint8_t byte() { return static_cast<uint8_t>(below(256)); }
    Kraxwerke::KxRandom random;
};

// A few byte flips, cuts, extensions or runs of random bytes.
void mutate(Rng& rng, std::vector<uint8_t>& bytes);

struct Result {
    long inputs = 0;
    long accepted = 0;
    long refused = 0;
    // Empty while every check held; else what failed, with its input.
    std::string failure;
    std::vector<uint8_t> failingInput;
    bool ok() const { return failure.empty(); }
};

// workDir is a writable folder for the files some inputs go through.
Result fuzzConfigLines(unsigned seed, long runs, const std::string& workDir);
Result fuzzPresetFiles(unsigned seed, long runs, const std::string& workDir);
Result fuzzStateChunks(unsigned seed, long runs, const std::string& workDir);

} // namespace StateFuzz
