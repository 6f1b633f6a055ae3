#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Smf {

// One channel message at the sample frame where it is due.
struct TimedMessage {
    int64_t frame;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

struct ReadResult {
    bool ok = false;
    // One line, when not ok.
    std::string error;
    // Every channel message of all tracks, merged by time; equal times keep
    // the file's order (track, then position).
    std::vector<TimedMessage> messages;
};

// Reads a format 0 or 1 file with a ticks-per-quarter division. Tempo events
// set the time base (500000 microseconds per quarter note until the first);
// system exclusive and other meta events are skipped. A file cut short is
// refused: a track (or any chunk) whose declared length runs past the end of
// the file, and a file that ends before the header's number of tracks. A
// complete track without an end-of-track event is read to its end.
ReadResult readMidi(const std::vector<uint8_t>& bytes, double sampleRate);

// A generous bound for a Standard MIDI File: a larger file is refused unread.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

// Reads a regular file of at most kMaxFileBytes; anything else (a folder, a
// FIFO, a device) is refused with one line.
ReadResult readMidiFile(const std::string& path, double sampleRate);

} // namespace Smf
