#pragma once

#include "Note.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The buffers the plug-in core hands the voices for one block: main stereo
// bus, bass-layer bus, the two envelope side buses and the scope frames.
struct VoiceBuses {
    void resize(std::size_t n)
    {
        left.assign(n, 0.0);
        right.assign(n, 0.0);
        bass.assign(n, 0.0);
        sideA.assign(n, 0.0);
        sideB.assign(n, 0.0);
        scope.assign(n, Kraxwerke::Types::KxSignalSet{});
    }

    // Cleared at the start of every block, as the core does.
    void clear()
    {
        for (std::vector<double>* v : {&left, &right, &bass, &sideA, &sideB})
            std::fill(v->begin(), v->end(), 0.0);
        std::fill(scope.begin(), scope.end(), Kraxwerke::Types::KxSignalSet{});
    }

    std::vector<double> left, right, bass, sideA, sideB;
    std::vector<Kraxwerke::Types::KxSignalSet> scope;
};
