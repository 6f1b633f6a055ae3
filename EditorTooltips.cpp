/*
 * Keeps the editor's longer help texts in one constant table and hands it out as a read-only view.
 * A row pairs a parameter tag with its text, so the two are edited together. Nothing is built or
 * copied at run time.
 */
#include "EditorTooltips.h"

#include "ParameterTags.h"

using namespace Kraxwerke::Synth;

namespace {

// The tag is stored in the row, so a row's position carries no meaning of its own, and a parameter
// without a row simply has no text here. The texts are string literals, which live as long as the
// program, so a pointer taken from a row stays valid.
constexpr EditorTooltip kTooltips[] = {
    {kEnvAttack, "Set how quickly the volume rises to its peak after a note starts."},
    {kEnvDecay, "Set how quickly the volume falls from its peak to the sustain level."},
    {kEnvSustain, "Set the volume level maintained while a note is held."},
    {kEnvRelease, "Set how quickly the volume fades to silence after a note is released."},
    {kEnvDuration, "Scale the volume envelope's attack, decay, and release times together."},
    {kEnvVelocity, "Adjust how MIDI note velocity scales the volume envelope level."},
    {kEnvAmount, "Adjust the overall volume level applied by the envelope."},
    {kFilterAttack, "Set how quickly filter modulation rises to its peak after a note starts."},
    {kFilterDecay, "Set how quickly filter modulation falls from its peak to the sustain level."},
    {kFilterSustain, "Set the filter modulation level maintained while a note is held."},
    {kFilterRelease, "Set how quickly filter modulation fades to zero after a note is released."},
    {kFilterDuration, "Scale the filter envelope's attack, decay, and release times together."},
    {kFilterEnvVelocity, "Adjust how MIDI note velocity scales the filter envelope level."},
    {kFilterEnvAmount, "Adjust how strongly the filter envelope controls the oscillator filter cutoff."},
    {kAdsrShape, "Adjust the ADSR curve shape. Higher values produce a more linear response."},
    {kBassLayerAmount, "Adjust the sub-oscillator level to add weight to the low end."},
    {kBassLayerSolo, "Listen to the sub-oscillator on its own."},
    {kBassLayerToFilter, "Route the sub-oscillator through the Filter FX and Dump/Expand filters."},
    {kBassLayerToFm, "Apply frequency modulation to the sub-oscillator."},
    {kBassLayerClick, "Blend the Click 1 samples to shape each note's attack. Set to zero to turn Click 1 off."},
    {kGlobalTranspose, "Shift the pitch of the main oscillators and sub-oscillator up or down."},
    {kUnisonVoices, "Choose how many unison voices are layered for each oscillator."},
    {kUnisonDetune, "Adjust the pitch spread between unison voices for a thicker sound."},
    {kRM2, "Adjust the ring modulation depth for OSC2, using OSC1 as the source."},
    {kFmAmount, "Adjust the frequency modulation depth using a sine wave at the carrier frequency."},
};

} // namespace

std::span<const EditorTooltip> editorTooltipTable()
{
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count changed elsewhere. The span owns nothing; it stays valid after the return because
    // the table has static storage.
    return kTooltips;
}
