#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Smf {

// Builds a format 1 file with a ticks-per-quarter division. Events may be
// added in any order; each track is written sorted by tick, keeping the order
// of addition for equal ticks, with full status bytes.
class MidiFileWriter {
public:
    explicit MidiFileWriter(uint16_t ticksPerQuarter) : mTicksPerQuarter(ticksPerQuarter) {}

    // Returns the new track's index.
    int addTrack();
    void addMessage(int track, uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
    void addNote(int track, uint32_t tick, uint32_t lengthTicks, int channel, int note, int velocity);
    void addTempo(int track, uint32_t tick, double beatsPerMinute);

    std::vector<uint8_t> bytes() const;
    bool save(const std::string& path) const;

private:
    struct Event {
        uint32_t tick;
        std::vector<uint8_t> data;
    };

    uint16_t mTicksPerQuarter;
    std::vector<std::vector<Event>> mTracks;
};

// A variable-length number as the file format writes it.
void appendVarLen(std::vector<uint8_t>& out, uint32_t value);

} // namespace Smf
