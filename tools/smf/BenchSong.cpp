/*
 * Builds a fixed, loopable test pattern in memory and hands it back as a MidiFileWriter, so the
 * caller decides whether to take its bytes or save it. Tempo, kick, chords and arpeggio go to
 * separate tracks, and the bar loop fills the three note tracks from one shared root per bar.
 * Positions are computed in ticks from the bar number, so nothing carries over between bars.
 */
#include "BenchSong.h"

namespace Smf {

namespace {

constexpr uint16_t kTicksPerQuarter = 480;
constexpr double kBeatsPerMinute = 150.0;
constexpr int kBars = 32;
constexpr int kBeatsPerBar = 4;
constexpr uint32_t kBarTicks = kBeatsPerBar * kTicksPerQuarter;
constexpr uint32_t kSixteenthTicks = kTicksPerQuarter / 4;

struct Part {
    int channel;
    int velocity;
};
constexpr Part kKick{.channel = 0, .velocity = 110};
constexpr Part kChord{.channel = 1, .velocity = 90};
constexpr Part kArpeggio{.channel = 2, .velocity = 80};

constexpr int kKickNote = 36;
constexpr int kChordRootBase = 48;
constexpr int kRootSteps[4] = {0, 5, 7, 3};
constexpr int kChordIntervals[4] = {0, 3, 7, 10};
constexpr int kArpeggioOctaves = 24;
constexpr int kArpeggioSteps[4] = {0, 3, 7, 12};
// Chords last 1920 - 10 = 1910 ticks, which leaves a gap before the next bar; bars 2 and 3 both
// hold note 58.
constexpr uint32_t kChordReleaseBeforeBarEnd = 10;

} // namespace

MidiFileWriter benchSong()
{
    MidiFileWriter writer(kTicksPerQuarter);
    const int tempoTrack = writer.addTrack();
    const int kickTrack = writer.addTrack();
    const int chordTrack = writer.addTrack();
    const int arpeggioTrack = writer.addTrack();
    writer.addTempo(tempoTrack, 0, kBeatsPerMinute);

    for (int bar = 0; bar < kBars; ++bar) {
        const uint32_t barStart = bar * kBarTicks;
        // The root cycles every four bars: bar 1 gives 48 + 5 = 53, so its chord is 53, 56, 60, 63
        // and its arpeggio starts at 77.
        const int root = kChordRootBase + kRootSteps[bar % 4];
        for (int beat = 0; beat < kBeatsPerBar; ++beat)
            writer.addNote(kickTrack, barStart + beat * kTicksPerQuarter, kTicksPerQuarter / 2, kKick.channel,
                           kKickNote, kKick.velocity);
        for (const int interval : kChordIntervals)
            writer.addNote(chordTrack, barStart, kBarTicks - kChordReleaseBeforeBarEnd, kChord.channel,
                           root + interval, kChord.velocity);
        for (uint32_t step = 0; step < kBarTicks / kSixteenthTicks; ++step)
            writer.addNote(arpeggioTrack, barStart + step * kSixteenthTicks, kTicksPerQuarter / 8,
                           kArpeggio.channel, root + kArpeggioOctaves + kArpeggioSteps[step % 4],
                           kArpeggio.velocity);
    }
    return writer;
}

} // namespace Smf
