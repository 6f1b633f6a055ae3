#pragma once

// The gate between the MIDI thread and the plug-in object. Cancelling the
// library's callback does not wait for one that is already running, so the
// shut-down closes the gate and waits for running callbacks before it
// deletes the plug-in object.
void OpenMidiGate();
void CloseMidiGateAndWait();
