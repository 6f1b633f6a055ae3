#pragma once

#include <vector>

// Records every MIDI handler call, with the sample at which it happened, so
// receiver tests can compare against an expected transcript.
struct MidiEvent {
    enum Kind { NoteOn, NoteOff, PitchWheel, Controller } kind;
    int sample;  // the recorder's clock when the call arrived
    int a;       // key, or offset
    int b;       // velocity, or controller number
    int c;       // offset for note on
    double value;

    bool operator==(const MidiEvent&) const = default;
};

class RecordingHandler {
public:
    // The test moves this clock along with the receiver's advance() calls.
    int clock = 0;
    std::vector<MidiEvent> events;

    void onNoteOn(int key, int velocity, int offset) { events.push_back({MidiEvent::NoteOn, clock, key, velocity, offset, 0.0}); }
    void onNoteOff(int key, int velocity) { events.push_back({MidiEvent::NoteOff, clock, key, velocity, 0, 0.0}); }
    void onPitchWheel(int offset, double value) { events.push_back({MidiEvent::PitchWheel, clock, offset, 0, 0, value}); }
    void onControlChange(int offset, int number, double value) { events.push_back({MidiEvent::Controller, clock, offset, number, 0, value}); }

    std::size_t count(MidiEvent::Kind kind) const
    {
        std::size_t n = 0;
        for (const auto& e : events)
            n += e.kind == kind;
        return n;
    }
};
