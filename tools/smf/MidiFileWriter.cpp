/*
 * Collects events per track as absolute ticks plus ready-encoded bytes, and serialises them on
 * request. Tracks must be added first, since the add methods take the index addTrack returns and
 * throw on one that does not exist. Ordering and delta times are left to bytes(), which save()
 * uses as well, so events can still be added after either call.
 */
#include "MidiFileWriter.h"

#include "TextFile.h"

#include <algorithm>
#include <cmath>

namespace Smf {
namespace {

constexpr double kMicrosPerMinute = 60.0e6;

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    out.insert(out.end(), id, id + 4);
    appendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

} // namespace

void appendVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    // Five groups of 7 bits cover all 32 bits of the value.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    // Groups were collected lowest first and go out in reverse, with the top bit set on all but
    // the last: 480 becomes 0x83 0x60. Zero still gives one byte.
    while (n-- > 0)
        out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

int MidiFileWriter::addTrack()
{
    mTracks.emplace_back();
    return static_cast<int>(mTracks.size()) - 1;
}

void MidiFileWriter::addMessage(int track, uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2)
{
    std::vector<uint8_t> data{status, data1};
    const int kind = status >> 4;
    // Kinds 0xC and 0xD carry one data byte, so data2 is dropped for them.
    if (kind != 0xC && kind != 0xD)
        data.push_back(data2);
    mTracks.at(static_cast<std::size_t>(track)).push_back({tick, std::move(data)});
}

void MidiFileWriter::addNote(int track, uint32_t tick, uint32_t lengthTicks, int channel, int note, int velocity)
{
    const auto ch = static_cast<uint8_t>(channel & 0x0F);
    addMessage(track, tick, static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity));
    addMessage(track, tick + lengthTicks, static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(note), 0);
}

void MidiFileWriter::addTempo(int track, uint32_t tick, double beatsPerMinute)
{
    // At 150 beats per minute this is 400000, stored as 06 1A 80.
    const auto micros = static_cast<uint32_t>(std::lround(kMicrosPerMinute / beatsPerMinute));
    std::vector<uint8_t> data{0xFF, 0x51, 0x03};
    appendBigEndian(data, micros, 3);
    mTracks.at(static_cast<std::size_t>(track)).push_back({tick, std::move(data)});
}

std::vector<uint8_t> MidiFileWriter::bytes() const
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> header;
    appendBigEndian(header, 1, 2);
    appendBigEndian(header, static_cast<uint32_t>(mTracks.size()), 2);
    appendBigEndian(header, mTicksPerQuarter, 2);
    appendChunk(out, "MThd", header);
    // Copied by value, so sorting leaves the stored tracks untouched in this const method.
    for (std::vector<Event> events : mTracks) {
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.tick < b.tick; });
        std::vector<uint8_t> body;
        uint32_t lastTick = 0;
        for (const Event& e : events) {
            // Needs the sorted order: an earlier tick would make the unsigned difference wrap.
            appendVarLen(body, e.tick - lastTick);
            lastTick = e.tick;
            body.insert(body.end(), e.data.begin(), e.data.end());
        }
        const uint8_t endOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};
        body.insert(body.end(), std::begin(endOfTrack), std::end(endOfTrack));
        appendChunk(out, "MTrk", body);
    }
    return out;
}

bool MidiFileWriter::save(const std::string& path) const
{
    const std::vector<uint8_t> data = bytes();
    // Built from a range rather than a C string, so zero bytes in the data are kept.
    return Kraxwerke::writeTextFile(path, std::string(data.begin(), data.end()));
}

} // namespace Smf
