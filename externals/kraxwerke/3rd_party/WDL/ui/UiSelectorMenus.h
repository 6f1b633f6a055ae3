#pragma once

// The drop-down selectors of the editor's selector parameters: filter types,
// oscillator waveforms, LFO signal shapes and the note mode. Each shows the
// current choice, builds its menu on the first click and writes the chosen
// value into its parameter, normalised to 0..1.

#include "FilterTypes.h"
#include "IFilterDataProvider.h"
#include "ILfoSignalDataProvider.h"
#include "IOscWaveformDataProvider.h"
#include "Note.h"
#include "OscFilterBank.h"
#include "UiControls.h"
#include "WaveformTypes.h"

#include <string>

namespace Kraxwerke {

// The closed texts are cut to this many characters.
inline constexpr int kSelectorTextLimit = 32;

// The filter type of one filter: the filter effect unit's first or second
// (lists 0 and 1), or an oscillator's left or right filter (lists 2 to 7).
class IKxFilterUnitMenu : public IKxDropDownMenu {
public:
    IKxFilterUnitMenu(IPlugBase* plug, IFilterDataProvider* provider, DropDownListFilterTypes listType, int x, int y,
        const IText* text, const IBitmap* bitmap, const IColor& textBgColor);
    ~IKxFilterUnitMenu() override = default;

    bool Draw(IGraphics* graphics) override;
    void doPopupMenu() override;
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    DropDownListFilterTypes getListType() const { return mListType; }
    // The parameter a choice sets, or -1 for a list outside 0..7.
    static int targetParam(DropDownListFilterTypes listType);

protected:
    // Writes the parameter for a located choice; the main menu's items count
    // only for "OFF", the last item of an oscillator's menu.
    void applyChoice(const Choice& choice);
    // One item per type from first up to end, as a submenu of the main menu.
    void addFilterSubMenu(const char* title, IPopupMenu& subMenu, Types::eFilterType first, Types::eFilterType end);
    void addFilterSubMenu(const char* title, IPopupMenu& subMenu, Types::eOscFilterType first,
        Types::eOscFilterType end);

private:
    bool isFxList() const;
    bool isOscList() const;
    void buildMenu();
    // Checks the item that stands for the value in a recorded submenu.
    void checkInSubSections(int value);

    IFilterDataProvider* mProvider; // not owned
    DropDownListFilterTypes mListType;
    // Every instance holds all families; it uses either the oscillator's or
    // the effect unit's, and "State-Variable" serves both.
    IPopupMenu mPaulKellettMenu;
    IPopupMenu mTweakedButterworthMenu;
    IPopupMenu mSimperTptMenu;
    IPopupMenu mSallenKeyMenu;
    IPopupMenu mRbjMenu;
    IPopupMenu mStateVariableMenu;
    IPopupMenu mChebyshevMenu;
    IPopupMenu mButterworthMenu;
};

// The waveform of one oscillator (lists 0 to 2).
class IKxWaveformPresetMenu : public IKxDropDownMenu {
public:
    IKxWaveformPresetMenu(IPlugBase* plug, IOscWaveformDataProvider* provider, DropDownListWaveformTypes listType,
        int x, int y, const IText* text, const IBitmap* bitmap, const IColor& textBgColor);
    ~IKxWaveformPresetMenu() override = default;

    bool Draw(IGraphics* graphics) override;
    void doPopupMenu() override;
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    DropDownListWaveformTypes getListType() const { return mListType; }
    // The parameter a choice sets, or -1 for a list outside 0..2.
    static int targetParam(DropDownListWaveformTypes listType);

protected:
    // Only submenu items count.
    void applyChoice(const Choice& choice);
    void addWaveformSubMenu(const char* title, IPopupMenu& subMenu, Types::eWaveform first, Types::eWaveform end);

private:
    void buildMenu();

    IOscWaveformDataProvider* mProvider; // not owned
    DropDownListWaveformTypes mListType;
    IPopupMenu mBasicMenu;
    IPopupMenu mComplexSinesMenu;
    IPopupMenu mNoiseMenu;
    IPopupMenu mExperimentalMenu;
    IPopupMenu mCustomMenu;
};

// The signal shape of one oscillator's LFO (lists 0 to 2).
class IKxLfoSignalTypePresetMenu : public IKxDropDownMenu {
public:
    IKxLfoSignalTypePresetMenu(IPlugBase* plug, ILfoSignalDataProvider* provider, DropDownListLfoSignalTypes listType,
        int x, int y, const IText* text, const IBitmap* bitmap, const IColor& textBgColor);
    ~IKxLfoSignalTypePresetMenu() override = default;

    bool Draw(IGraphics* graphics) override;
    void doPopupMenu() override;
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    DropDownListLfoSignalTypes getListType() const { return mListType; }
    // The parameter a choice sets, or -1 for a list outside 0..2.
    static int targetParam(DropDownListLfoSignalTypes listType);

protected:
    // Only main-menu items count; item i is mode i.
    void applyChoice(const Choice& choice);

private:
    ILfoSignalDataProvider* mProvider; // not owned
    DropDownListLfoSignalTypes mListType;
};

// The note mode, read straight from its parameter.
class IKxNoteModePresetMenu : public IKxDropDownMenu {
public:
    IKxNoteModePresetMenu(IPlugBase* plug, int x, int y, const IText* text, const IBitmap* bitmap,
        const IColor& textBgColor);
    ~IKxNoteModePresetMenu() override = default;

    bool Draw(IGraphics* graphics) override;
    void doPopupMenu() override;
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    // The current mode from the note-mode parameter; 0 without it. May lie
    // outside the list for a stored value out of range.
    int currentMode() const;
    // "Standard MIDI" for a mode outside the list.
    static std::string closedText(int mode);
    static std::string menuText(int mode);

protected:
    // The first three main-menu items and the submenus' items count.
    void applyChoice(const Choice& choice);
    // One item per mode into the menu; with a title the menu becomes a
    // recorded submenu of the main menu, without one it is the main menu.
    void addNoteModeSection(const char* title, IPopupMenu& menu, eNoteMode first, eNoteMode end);

private:
    void buildMenu();

    IPopupMenu mKicksMenu;
    IPopupMenu mChordsMenu;
    IPopupMenu mArpeggiatorsMenu;
};

} // namespace Kraxwerke
