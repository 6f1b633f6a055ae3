/*
 * Lays out the preferences dialog and the menu bar as constant tables and hands them to the window
 * layer in one registration call. Control and menu rows carry the ids declared in the header,
 * while group boxes and labels carry 0. The rows feed the dialog and menu records, which
 * RegisterAppResources gathers into two arrays, so a new dialog or menu takes effect only once it
 * is listed there too.
 */
#include "app_resource.h"

namespace {

using enum ControlKind;

// Combos are drop-down lists: their height is the dropped list's.
constexpr DialogControl kPreferencesControls[] = {
    {groupBox, 0, "Audio Settings", 5, 10, 300, 230},
    {label, 0, "Driver Type", 20, 32, 60, 20},
    {combo, kDriverCombo, "", 20, 50, 150, 100},
    {label, 0, "Input Device", 20, 75, 80, 20},
    {combo, kInputDeviceCombo, "", 20, 90, 150, 100},
    {label, 0, "Output Device", 20, 115, 80, 20},
    {combo, kOutputDeviceCombo, "", 20, 130, 150, 100},
    {label, 0, "In 1 (L)", 20, 155, 90, 20},
    {combo, kInput1Combo, "", 20, 170, 46, 100},
    {label, 0, "In 2 (R)", 75, 155, 90, 20},
    {combo, kInput2Combo, "", 75, 170, 46, 100},
    // In the row of the input channels it belongs to: higher up it would
    // cover the output device combo.
    {checkBox, kMonoInputCheck, "Mono", 125, 170, 50, 20},
    {label, 0, "Out 1 (L)", 20, 195, 60, 20},
    {combo, kOutput1Combo, "", 20, 210, 46, 100},
    {label, 0, "Out 2 (R)", 75, 195, 60, 20},
    {combo, kOutput2Combo, "", 75, 210, 46, 100},
    {label, 0, "IO Vector Size", 200, 32, 80, 20},
    {combo, kIOVectorSizeCombo, "", 200, 50, 90, 100},
    {label, 0, "Signal Vector Size", 200, 75, 100, 20},
    {combo, kSignalVectorSizeCombo, "", 200, 90, 90, 100},
    {label, 0, "Sampling Rate", 200, 115, 80, 20},
    {combo, kSampleRateCombo, "", 200, 130, 90, 100},
    {pushButton, kSetupUtilityButton, "Audio Midi Setup...", 180, 170, 110, 40},
    {groupBox, 0, "MIDI Settings", 5, 255, 300, 120},
    {label, 0, "Input Device", 20, 275, 100, 20},
    {combo, kMidiInputCombo, "", 20, 293, 150, 100},
    {label, 0, "Output Device", 20, 320, 100, 20},
    {combo, kMidiOutputCombo, "", 20, 338, 150, 100},
    {label, 0, "Input Channel", 200, 275, 100, 20},
    {combo, kMidiInputChannelCombo, "", 200, 293, 90, 100},
    {label, 0, "Output Channel", 200, 320, 100, 20},
    {combo, kMidiOutputChannelCombo, "", 200, 338, 90, 100},
    {defaultPushButton, 1, "OK", 192, 383, 50, 20},
    {pushButton, kApplyButton, "Apply", 132, 383, 50, 20},
    {pushButton, 2, "Cancel", 252, 383, 50, 20},
};

// Stands before the menu bar, whose rows point at it.
constexpr MenuItemResource kFileMenu[] = {
    {"Preferences...", kCommandPreferences},
    {"&Quit", kCommandQuit},
};
constexpr MenuItemResource kHelpMenu[] = {
    {"&About", kCommandAbout},
};
// A top-level entry has command 0 and opens its submenu instead. The count comes from std::size,
// here 2 for File and 1 for Help, so it follows when a row is added.
constexpr MenuItemResource kMenuBar[] = {
    {"&File", 0, kFileMenu, std::size(kFileMenu)},
    {"&Help", 0, kHelpMenu, std::size(kHelpMenu)},
};

} // namespace

// The header's extern declaration gives these const records external linkage; without it they
// would be local to this file. The control list is empty.
const DialogResource kMainDialogResource{IDD_DIALOG_MAIN, "ZorbVexor", kDialogFlags, kMainWindowWidth,
                                         kMainWindowHeight, {}};
// The height must cover the lowest controls: the button row starts at 383 and is 20 high, so it
// ends at 403 of 420.
const DialogResource kPreferencesDialogResource{IDD_DIALOG_PREF, "Preferences", kDialogFlags, 320, 420,
                                                kPreferencesControls};
const MenuResource kMainMenuResource{IDR_MENU1, kMenuBar};

void RegisterAppResources()
{
    // Static, so both arrays outlive the call.
    static const DialogResource dialogs[] = {kMainDialogResource, kPreferencesDialogResource};
    static const MenuResource menus[] = {kMainMenuResource};
    SWELL_RegisterResources(dialogs, menus);
}
