/*
 * Checks the reading and writing of standard MIDI files, through bytes in memory and once through
 * a file on disk. Well-formed input comes either from the writer or from small helpers that
 * assemble header and track chunks by hand, which lets a test declare lengths that do not match
 * the contents. The reader turns ticks into sample frames at 44100 Hz and returns one merged list
 * of messages. Input it refuses must give an error and no messages, and random edits to a valid
 * file must not bring it down.
 */
#include "KxRandom.h"
#include "MidiFileReader.h"
#include "MidiFileWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

constexpr double kRate = 44100.0;

// Writes the low n bytes of value, most significant first, as the format stores its numbers: 480
// in two bytes becomes 0x01 0xE0. n must be from 1 to 4, since a 32-bit value has no more bytes to
// shift out.
void appendBE(Bytes& out, uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes header(uint32_t length, uint16_t format, uint16_t tracks, uint16_t division)
{
    Bytes b{'M', 'T', 'h', 'd'};
    appendBE(b, length, 4);
    appendBE(b, format, 2);
    appendBE(b, tracks, 2);
    appendBE(b, division, 2);
    // Makes the chunk as long as it declares. Six bytes of fields are already there, so a length
    // above 6 adds zeros, while one below 6 would cut fields off.
    b.resize(8 + length, 0);
    return b;
}

// The declared length is passed separately from the body, so a test can claim more bytes than it
// supplies.
Bytes track(const Bytes& body, uint32_t declaredLength)
{
    Bytes b{'M', 'T', 'r', 'k'};
    appendBE(b, declaredLength, 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes fileWith(const Bytes& body)
{
    // Format 0 with one track and 480 ticks per quarter note. Without a tempo event the default of
    // 120 beats per minute applies, so 480 ticks last 0.5 s.
    Bytes b = header(6, 0, 1, 480);
    const Bytes t = track(body, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

} // namespace

TEST(MidiFile, TempoChangesGiveExactFrames)
{
    Smf::MidiFileWriter writer(480);
    const int tempo = writer.addTrack();
    const int notes = writer.addTrack();
    writer.addTempo(tempo, 0, 120.0);
    writer.addTempo(tempo, 480, 60.0);
    // Added from the latest tick to the earliest, yet they must be read back in time order. The
    // tempo changes sit on the other track and still govern this one.
    writer.addMessage(notes, 960, 0x90, 62, 100);
    writer.addMessage(notes, 480, 0x90, 61, 100);
    writer.addMessage(notes, 0, 0x90, 60, 100);

    const Smf::ReadResult r = Smf::readMidi(writer.bytes(), kRate);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(r.messages[0].frame, 0);
    EXPECT_EQ(r.messages[1].frame, 22050);
    // The first 480 ticks last 0.5 s at 120 beats per minute, or 22050 frames. The next 480 last 1
    // s at 60, or 44100 frames, which makes 66150.
    EXPECT_EQ(r.messages[2].frame, 66150);
    EXPECT_EQ(r.messages[2].data1, 62);
}

TEST(MidiFile, EqualTicksKeepTrackThenPositionOrder)
{
    Smf::MidiFileWriter writer(96);
    const int a = writer.addTrack();
    const int b = writer.addTrack();
    // Track b is filled first, but at equal ticks the earlier track wins, and within a track the
    // order of adding: data1 reads 2, 3, 1.
    writer.addMessage(b, 10, 0x91, 1, 1);
    writer.addMessage(a, 10, 0x90, 2, 1);
    writer.addMessage(a, 10, 0x80, 3, 0);
    const Smf::ReadResult r = Smf::readMidi(writer.bytes(), kRate);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(r.messages[0].data1, 2);
    EXPECT_EQ(r.messages[1].data1, 3);
    EXPECT_EQ(r.messages[2].data1, 1);
}

TEST(MidiFile, RunningStatusSysExAndLongMetaLengths)
{
    Bytes body = {0x00, 0x90, 60, 100,  // note on
                  0x10, 61, 90,         // running status
                  0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7,  // system exclusive
                  0x00, 0xFF, 0x01};    // a text meta event of 200 bytes
    // 200 does not fit in seven bits, so its length takes two bytes, 0x81 0x48. A reader that took
    // just one would run into the text, whose bytes are below 0x80, and look for events there.
    Smf::appendVarLen(body, 200);
    body.insert(body.end(), 200, 'x');
    const Bytes tail = {0x00, 0xC2, 5,  // one data byte
                        0x00, 0xE0, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    body.insert(body.end(), tail.begin(), tail.end());

    const Smf::ReadResult r = Smf::readMidi(fileWith(body), kRate);
    ASSERT_TRUE(r.ok) << r.error;
    // The system exclusive and meta events are skipped by length and leave no messages. The
    // program change is followed by a new delta time after one data byte; reading two would put
    // all that follows out of step.
    ASSERT_EQ(r.messages.size(), 4u);
    EXPECT_EQ(r.messages[1].status, 0x90);
    EXPECT_EQ(r.messages[1].data1, 61);
    EXPECT_EQ(r.messages[1].frame, 735) << "16 ticks at 480 per 0.5 s";
    EXPECT_EQ(r.messages[2].status, 0xC2);
    EXPECT_EQ(r.messages[2].data1, 5);
    EXPECT_EQ(r.messages[3].status, 0xE0);
    EXPECT_EQ(r.messages[3].data2, 0x40);
}

TEST(MidiFile, MalformedFilesAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes noHeader = fileWith({0x00, 0x90, 60, 100});
    noHeader[1] = 'X';
    Bytes shortHeader = header(6, 0, 1, 480);
    // Patches the low byte of the length field and leaves all six bytes of fields in place, so the
    // declared length is what is wrong.
    shortHeader[7] = 5;
    const Case cases[] = {
        {"missing MThd", noHeader},
        {"empty file", {}},
        {"header length below 6", shortHeader},
        {"division of 0", header(6, 0, 1, 0)},
        {"format 2", header(6, 2, 1, 480)},
        {"SMPTE division", header(6, 1, 1, 0xE728)},
        {"variable-length number of 5 bytes", fileWith({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
        {"data byte without running status", fileWith({0x00, 60, 100})},
        {"running status cancelled by system exclusive", fileWith({0x00, 0x90, 60, 100, 0x00, 0xF0, 0x00, 0x00, 61, 1})},
        {"event cut off by its track", fileWith({0x00, 0x90, 60})},
        {"meta event cut off", fileWith({0x00, 0xFF, 0x01, 0x05, 'a'})},
        {"delta time cut off", fileWith({0x00, 0x90, 60, 100, 0x81})},
    };
    for (const Case& c : cases) {
        // The error must be a single line, and nothing decoded before the fault may be handed out,
        // even where a whole note-on comes first.
        const Smf::ReadResult r = Smf::readMidi(c.bytes, kRate);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
        EXPECT_TRUE(r.messages.empty()) << c.what;
    }
}

TEST(MidiFile, AFileCutShortIsRefused)
{
    const Bytes body = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes whole = fileWith(body);
    ASSERT_TRUE(Smf::readMidi(whole, kRate).ok);

    // Cut between two events, inside an event, and inside the end of track.
    for (const std::size_t missing : {std::size_t{8}, std::size_t{6}, std::size_t{2}}) {
        // The track header still declares 12 bytes. Dropping 8 leaves just the first note-on,
        // which would pass for a complete event if the length were not compared with what is
        // there.
        const Bytes cut(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(missing));
        const Smf::ReadResult r = Smf::readMidi(cut, kRate);
        EXPECT_FALSE(r.ok) << missing;
        EXPECT_EQ(r.error, "track 1 cut off: " + std::to_string(missing) + " of its 12 bytes missing");
        EXPECT_TRUE(r.messages.empty()) << missing;
    }

    // A declared length far beyond the file, on the only track or the second.
    Bytes far = header(6, 0, 1, 480);
    // The body holds 12 of the 4000 bytes declared, hence the 3988 missing in both messages below.
    const Bytes t = track(body, 4000);
    far.insert(far.end(), t.begin(), t.end());
    EXPECT_EQ(Smf::readMidi(far, kRate).error, "track 1 cut off: 3988 of its 4000 bytes missing");
    Bytes second = header(6, 1, 2, 480);
    const Bytes complete = track(body, static_cast<uint32_t>(body.size()));
    second.insert(second.end(), complete.begin(), complete.end());
    second.insert(second.end(), t.begin(), t.end());
    EXPECT_EQ(Smf::readMidi(second, kRate).error, "track 2 cut off: 3988 of its 4000 bytes missing");

    // A chunk of another kind cut off before the track.
    Bytes alien = header(6, 0, 1, 480);
    // A chunk of unknown kind that declares 20 bytes and supplies 3. It is not counted as a track,
    // so the error places it before track 1.
    const Bytes a = {'X', 'F', 'I', 'H', 0, 0, 0, 20, 1, 2, 3};
    alien.insert(alien.end(), a.begin(), a.end());
    EXPECT_EQ(Smf::readMidi(alien, kRate).error, "chunk before track 1 cut off: 17 of its 20 bytes missing");

    // The file ends between two tracks, or inside the second's chunk header.
    Bytes oneOfTwo = header(6, 1, 2, 480);
    oneOfTwo.insert(oneOfTwo.end(), complete.begin(), complete.end());
    EXPECT_EQ(Smf::readMidi(oneOfTwo, kRate).error, "file ends after 1 of its 2 tracks");
    // Five bytes are fewer than the eight of a chunk header, so no declared length can be read and
    // the error stays that of an absent track.
    oneOfTwo.insert(oneOfTwo.end(), {'M', 'T', 'r', 'k', 0});
    EXPECT_EQ(Smf::readMidi(oneOfTwo, kRate).error, "file ends after 1 of its 2 tracks");
}

TEST(MidiFile, ACompleteTrackWithoutItsEndOfTrackPlays)
{
    const Smf::ReadResult r = Smf::readMidi(fileWith({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}), kRate);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[1].status, 0x80);
    EXPECT_EQ(r.messages[1].frame, 4410) << "96 ticks at 480 per 0.5 s";
}

TEST(MidiFile, WrittenFileReadsBackFromDisk)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    Smf::MidiFileWriter writer(480);
    writer.addNote(writer.addTrack(), 480, 240, 1, 48, 90);
    ASSERT_TRUE(writer.save(dir.file("a.mid")));
    const Smf::ReadResult r = Smf::readMidiFile(dir.file("a.mid"), kRate);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].status, 0x91);
    EXPECT_EQ(r.messages[1].status, 0x81);
    // The note ends at tick 480 + 240 = 720, which is 0.75 s at the default tempo, or 33075
    // frames.
    EXPECT_EQ(r.messages[1].frame, 33075);
    EXPECT_FALSE(Smf::readMidiFile(dir.file("missing.mid"), kRate).ok);
    EXPECT_FALSE(writer.save(dir.file("no/such/folder.mid")));
}

TEST(MidiFile, MutatedFilesNeverCrash)
{
    Smf::MidiFileWriter writer(480);
    const int t0 = writer.addTrack();
    const int t1 = writer.addTrack();
    writer.addTempo(t0, 0, 140.0);
    for (uint32_t i = 0; i < 16; ++i) {
        writer.addNote(t1, i * 120, 60, static_cast<int>(i % 3), 36 + static_cast<int>(i), 100);
        writer.addMessage(t0, i * 240, 0xE0, static_cast<uint8_t>(i), 0x40);
    }
    const Bytes valid = writer.bytes();
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    Kraxwerke::KxRandom random(4711);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random.next()) % n; };
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        Bytes b = valid;
        const uint32_t edits = 1 + below(8);
        for (uint32_t e = 0; e < edits; ++e) {
            switch (below(4)) {
            case 0: b[below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(random.next()); break;
            // Shortens the file to any length from 0 to its present size.
            case 1: b.resize(below(static_cast<uint32_t>(b.size()) + 1)); break;
            case 2: b.insert(b.begin() + below(static_cast<uint32_t>(b.size()) + 1), static_cast<uint8_t>(random.next())); break;
            default: if (!b.empty()) b.erase(b.begin() + below(static_cast<uint32_t>(b.size()))); break;
            }
            // With no bytes left, the next edit could call below(0), a remainder by zero.
            if (b.empty())
                break;
        }
        const Smf::ReadResult r = Smf::readMidi(b, kRate);
        if (r.ok) {
            ++accepted;
            for (const Smf::TimedMessage& m : r.messages)
                ASSERT_GE(m.frame, 0);
        }
    }
    // Guards the frame check above, which runs just for accepted files and would prove nothing if
    // all were refused.
    EXPECT_GT(accepted, 0) << "some mutations keep a readable file";
}
