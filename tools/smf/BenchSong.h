#pragma once

#include "MidiFileWriter.h"

namespace Smf {

// The benchmark song: a kick on every beat, a chord per bar and a
// sixteenth-note arpeggio, 32 bars at 150 beats per minute.
MidiFileWriter benchSong();

} // namespace Smf
