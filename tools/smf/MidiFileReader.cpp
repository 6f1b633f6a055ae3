/*
 * Turns the bytes of a Standard MIDI File into channel messages stamped with sample frames.
 * readMidiFile loads a bounded regular file and passes it to readMidi, which checks the header and
 * walks the chunks. Each track chunk goes through readTrack, which appends tick-stamped events to
 * one shared list, and applyTempoMap then sorts that list and converts ticks to frames. Conversion
 * has to wait until all tracks are read, because a tempo event in one track governs the notes of
 * the others. Parse failures travel as ParseError and end up as the error text of the result.
 */
#include "MidiFileReader.h"

#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Smf {
namespace {

constexpr uint32_t kDefaultMicrosPerQuarter = 500000;
// Four groups of 7 bits give at most 2^28 - 1, so the value cannot overflow 32 bits.
constexpr int kMaxVarLenBytes = 4;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExEscape = 0xF7;
// A frame past any render: a file's times (up to 2^28 ticks per event, any
// number of events) cannot overflow a frame count, nor a sum with a tail.
constexpr long double kLatestFrame = 1.0e18L;

// Thrown by the parsing helpers and caught in readMidi, so it does not reach callers.
struct ParseError {
    std::string message;
};

// A tempo change or a channel message, in ticks, before the tempo map is
// applied.
struct TickEvent {
    uint64_t tick;
    bool isTempo;
    // Read for tempo events; channel messages leave it 0.
    uint32_t microsPerQuarter;
    // Its frame stays 0 until applyTempoMap works it out.
    TimedMessage message;
};

// A bounds-checked read position over bytes it does not own, so the buffer must outlive it. mPos
// never passes mSize, which keeps the subtraction in remaining() from wrapping. The cut message
// lets the caller say what was being read when the data ran out.
class Cursor {
public:
    Cursor(const uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    bool atEnd() const { return mPos >= mSize; }
    std::size_t remaining() const { return mSize - mPos; }

    uint8_t byte(const char* cutMessage)
    {
        if (atEnd())
            throw ParseError{cutMessage};
        return mData[mPos++];
    }

    uint32_t bigEndian(int nBytes, const char* cutMessage)
    {
        uint32_t value = 0;
        for (int i = 0; i < nBytes; ++i)
            value = (value << 8) | byte(cutMessage);
        return value;
    }

    // Each byte adds 7 low bits, and a clear top bit marks the last one: 0x83 0x60 gives 3 * 128 +
    // 96 = 480.
    uint32_t varLen()
    {
        uint32_t value = 0;
        for (int i = 0; i < kMaxVarLenBytes; ++i) {
            const uint8_t b = byte("event cut off by the end of its track");
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return value;
        }
        throw ParseError{"variable-length number longer than 4 bytes"};
    }

    void skip(uint32_t n, const char* cutMessage)
    {
        // Compared with what is left rather than added to mPos first, so a huge length cannot wrap
        // past the check.
        if (n > remaining())
            throw ParseError{cutMessage};
        mPos += n;
    }

    const uint8_t* here() const { return mData + mPos; }

private:
    const uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// Expects a channel status, 0x80 to 0xEF; readTrack handles or refuses the higher ones before
// calling it.
int dataBytesOf(uint8_t status)
{
    const int kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Takes the cursor by value, so the caller's position does not move. An end-of-track event stops
// the reading even if bytes follow it in the chunk. Delta times add up for skipped events too,
// otherwise later notes would come early.
void readTrack(Cursor track, std::vector<TickEvent>& events)
{
    const char* const kCut = "event cut off by the end of its track";
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    while (!track.atEnd()) {
        tick += track.varLen();
        uint8_t first = track.byte(kCut);
        uint8_t status = first;
        bool haveFirstData = false;
        if (first & 0x80) {
            if (first == kMetaStatus) {
                const uint8_t type = track.byte(kCut);
                const uint32_t length = track.varLen();
                const uint8_t* data = track.here();
                // Skipping first proves that the whole payload is present, so the three tempo
                // bytes can then be read through the saved pointer.
                track.skip(length, kCut);
                if (type == kMetaEndOfTrack)
                    return;
                if (type == kMetaTempo && length == 3) {
                    // The bytes 06 1A 80 give 400000 microseconds per quarter, which is 150 beats
                    // per minute. A value of 0 is dropped and the previous tempo stays in force.
                    const uint32_t micros = (uint32_t(data[0]) << 16) | (uint32_t(data[1]) << 8) | data[2];
                    if (micros > 0)
                        events.push_back({tick, true, micros, {}});
                }
                continue;
            }
            if (first == kSysEx || first == kSysExEscape) {
                track.skip(track.varLen(), kCut);
                // After this a data byte is refused until a new channel status arrives.
                runningStatus = 0;
                continue;
            }
            if (first >= 0xF0)
                throw ParseError{"system message inside a track"};
            runningStatus = first;
        } else {
            if (!runningStatus)
                throw ParseError{"data byte without a running status"};
            // The byte just read is already the first data byte, so it must not be fetched again
            // below.
            status = runningStatus;
            haveFirstData = true;
        }
        const uint8_t data1 = haveFirstData ? first : track.byte(kCut);
        const uint8_t data2 = dataBytesOf(status) == 2 ? track.byte(kCut) : 0;
        events.push_back({tick, false, 0, {0, status, data1, data2}});
    }
}

// Sorts the caller's list in place. Tempo events are consumed here and do not appear in the
// returned messages.
std::vector<TimedMessage> applyTempoMap(std::vector<TickEvent>& events, uint32_t ticksPerQuarter,
                                        double sampleRate)
{
    // Tracks were appended in file order, so a stable sort keeps track, then
    // position, for equal ticks.
    std::stable_sort(events.begin(), events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    std::vector<TimedMessage> messages;
    messages.reserve(events.size());
    // Time in microseconds times ticks per quarter, so whole tempo segments
    // add up without rounding.
    long double scaledMicros = 0.0L;
    uint64_t lastTick = 0;
    uint32_t microsPerQuarter = kDefaultMicrosPerQuarter;
    for (const TickEvent& e : events) {
        // The time since the previous event is charged at the old tempo before a tempo event
        // changes it, so the change applies from its own tick onwards.
        scaledMicros += static_cast<long double>(e.tick - lastTick) * microsPerQuarter;
        lastTick = e.tick;
        if (e.isTempo) {
            microsPerQuarter = e.microsPerQuarter;
            continue;
        }
        // With 480 ticks per quarter and 400000 microseconds, tick 480 gives 192000000 / 480000000
        // = 0.4 s, frame 17640 at 44100 Hz.
        const long double seconds = scaledMicros / (1.0e6L * ticksPerQuarter);
        TimedMessage m = e.message;
        // The limit is applied before rounding, since the result must fit in 64 bits.
        m.frame = static_cast<int64_t>(std::llround(std::min(seconds * sampleRate, kLatestFrame)));
        messages.push_back(m);
    }
    return messages;
}

} // namespace

ReadResult readMidi(const std::vector<uint8_t>& bytes, double sampleRate)
{
    ReadResult result;
    try {
        Cursor file(bytes.data(), bytes.size());
        const char* const kCutHeader = "file too short for its header";
        if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
            throw ParseError{"missing MThd header"};
        file.skip(4, kCutHeader);
        const uint32_t headerLength = file.bigEndian(4, kCutHeader);
        if (headerLength < 6)
            throw ParseError{"header length below 6"};
        const uint32_t format = file.bigEndian(2, kCutHeader);
        const uint32_t nTracks = file.bigEndian(2, kCutHeader);
        const uint32_t division = file.bigEndian(2, kCutHeader);
        // A header may declare more than the 6 bytes used here; the rest is passed over.
        file.skip(headerLength - 6, kCutHeader);
        if (format > 1)
            throw ParseError{"only formats 0 and 1 are played"};
        if (division == 0)
            throw ParseError{"division of 0"};
        if (division & 0x8000)
            throw ParseError{"SMPTE divisions are not played"};

        std::vector<TickEvent> events;
        uint32_t tracksRead = 0;
        // A chunk needs 8 bytes for its id and length, so a shorter remainder ends the loop and
        // the track count below decides. Anything after the last announced track is ignored.
        while (tracksRead < nTracks && file.remaining() >= 8) {
            const uint8_t* id = file.here();
            file.skip(4, kCutHeader);
            const uint32_t length = file.bigEndian(4, kCutHeader);
            const bool isTrack = std::memcmp(id, "MTrk", 4) == 0;
            if (length > file.remaining()) {
                // A file cut short: what is left of the chunk would play as
                // if the rest had never been written.
                const std::string chunk = (isTrack ? "track " : "chunk before track ") + std::to_string(tracksRead + 1);
                throw ParseError{chunk + " cut off: " + std::to_string(length - file.remaining()) + " of its " +
                                 std::to_string(length) + " bytes missing"};
            }
            if (isTrack) {
                // The track gets a cursor limited to its own chunk, so a damaged event cannot read
                // into the next one. Chunks with another id are skipped and do not count as
                // tracks.
                readTrack(Cursor(file.here(), length), events);
                ++tracksRead;
            }
            file.skip(length, kCutHeader);
        }
        if (tracksRead < nTracks)
            throw ParseError{"file ends after " + std::to_string(tracksRead) + " of its " + std::to_string(nTracks) +
                             " tracks"};
        result.messages = applyTempoMap(events, division, sampleRate);
        result.ok = true;
    } catch (const ParseError& e) {
        result.error = e.message;
        result.messages.clear();
    }
    return result;
}

ReadResult readMidiFile(const std::string& path, double sampleRate)
{
    ReadResult refused;
    std::FILE* file = Kraxwerke::openRegularFile(path);
    if (!file) {
        // Saved at once, because the stat call below may overwrite errno. That call merely selects
        // the wording; the file is refused either way.
        const int error = errno;
        struct stat info {};
        const bool notRegular = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        refused.error = notRegular ? "not a regular file" : std::strerror(error);
        return refused;
    }
    // Read up to one byte past the bound, so that a file that grows while it
    // is read is refused as well.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t got = 0;
    while (bytes.size() <= kMaxFileBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error, so the stream has to be asked before it is
    // closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        refused.error = "read error";
        return refused;
    }
    if (bytes.size() > kMaxFileBytes) {
        refused.error = "larger than 16 MiB";
        return refused;
    }
    return readMidi(bytes, sampleRate);
}

} // namespace Smf
