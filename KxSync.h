#pragma once

namespace Kraxwerke {

// What a sync button ties to what: the ring modulator to the played note, or
// an oscillator's LFO to the tempo.
enum eKxSync : int {
    kKxSyncRingModNote = 0,
    kKxSyncLfo1 = 1,
    kKxSyncLfo2 = 2,
    kKxSyncLfo3 = 3,
};

} // namespace Kraxwerke
