#pragma once

// The modal preferences dialog: audio driver, devices, channels, sizes and
// rate, MIDI ports and channels, and the button that starts the system's
// audio and MIDI set-up utility.

#include "Swell.h"

#include <RtAudio.h>

#include <functional>

INT_PTR PreferencesDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

void PopulatePreferencesDialog(HWND hwndDlg);
void PopulateAudioDialogs(HWND hwndDlg);
void PopulateDriverSpecificControls(HWND hwndDlg);
void PopulateAudioInputList(HWND hwndDlg, const RtAudio::DeviceInfo& info);
void PopulateAudioOutputList(HWND hwndDlg, const RtAudio::DeviceInfo& info);
void PopulateSampleRateList(HWND hwndDlg, const RtAudio::DeviceInfo& inputInfo,
                            const RtAudio::DeviceInfo& outputInfo);
void PopulateMidiDialogs(HWND hwndDlg);

// The driver item: the audio object's API as RtAudio names it, or "System
// audio" without an audio object.
std::string AudioDriverName();

// The audio library's information on a device, fetched for the dialog. A
// device that has left since the lists were built makes the library throw:
// the error is printed and the device counts as not probed.
RtAudio::DeviceInfo FetchAudioDeviceInfo(unsigned int device);
// Where FetchAudioDeviceInfo asks; the audio object when empty (tests set a
// table).
extern std::function<RtAudio::DeviceInfo(unsigned int device)> gAudioDeviceInfoSource;

// Starts the audio and MIDI set-up utility: the [linux] setuputility key of
// the settings file, else qjackctl (under JACK) or pavucontrol. Says so in a
// message box on the owner when none starts.
void OpenSetupUtility(HWND owner);
