#pragma once

// The shell's resources: numbers, control ids and the tables registered with
// the window layer.

#include "SwellResource.h"

#include <array>

inline constexpr int IDD_DIALOG_MAIN = 40001;
inline constexpr int IDD_DIALOG_PREF = 40002;
inline constexpr int IDR_MENU1 = 40004;

// Commands of the menu.
inline constexpr int kCommandAbout = 40005;
inline constexpr int kCommandPreferences = 40006;
inline constexpr int kCommandQuit = 40007;

// Controls of the preferences dialog. OK and Cancel are IDOK and IDCANCEL.
// The output channel ids do not follow the rows: out 1 is 40017.
enum PrefControl : int {
    kDriverCombo = 40008,
    kInputDeviceCombo = 40009,
    kOutputDeviceCombo = 40010,
    kIOVectorSizeCombo = 40011,
    kSignalVectorSizeCombo = 40012,
    kSampleRateCombo = 40013,
    kInput1Combo = 40014,
    kInput2Combo = 40015,
    kOutput2Combo = 40016,
    kOutput1Combo = 40017,
    kMidiInputCombo = 40018,
    kMidiOutputCombo = 40019,
    kMidiInputChannelCombo = 40020,
    kMidiOutputChannelCombo = 40021,
    kSetupUtilityButton = 40022,
    kMonoInputCheck = 40023,
    kApplyButton = 40024,
};

// The dialogs' window flags, passed to the window layer unchanged.
inline constexpr int kDialogFlags = 12;
inline constexpr int kMainWindowWidth = 1260;
inline constexpr int kMainWindowHeight = 835;

inline constexpr std::array<const char*, 9> kIOVSOptions = {"32", "64", "128", "256", "512",
                                                           "1024", "2048", "4096", "8192"};
inline constexpr std::array<const char*, 7> kSIGVSOptions = {"16", "32", "64", "128", "256", "512", "1024"};

extern const DialogResource kMainDialogResource;
extern const DialogResource kPreferencesDialogResource;
extern const MenuResource kMainMenuResource;

// Registers the dialogs and the menu; call once before the first window.
void RegisterAppResources();
