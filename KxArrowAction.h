#pragma once

// What an envelope copy arrow copies: the time settings of one ADSR envelope
// onto the other.
enum eKxArrowAction : int {
    kKxArrowVolumeToFilter = 0,
    kKxArrowFilterToVolume = 1,
};
