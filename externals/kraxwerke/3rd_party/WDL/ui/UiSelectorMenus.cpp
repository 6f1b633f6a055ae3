/*
 * Implements four drop-down selectors: filter type, waveform, LFO signal and note mode. Each one
 * paints its current choice when closed; on opening it fills its menu if that is still empty or
 * clears the old marks otherwise, checks the current entry, shows the pop-up and hands the located
 * answer to applyChoice, which writes the plug-in parameter as a normalized value. The submenus
 * stand for consecutive runs of values, and mSubSections records where each run starts, which ties
 * item positions to parameter values. The current choice is fetched anew for each drawing and
 * opening, from a provider or, for the note mode, from the parameter itself.
 */
#include "UiSelectorMenus.h"

#include "FilterUti.h"
#include "IGraphics.h"
#include "IPlugBase.h"
#include "NumberText.h"
#include "ParamLaws.h"
#include "ParameterTags.h"
#include "SelectorIndex.h"
#include "WaveformProvider.h"

#include <array>

namespace Kraxwerke {

namespace {

// The distance between the same parameter of two neighbouring oscillators. It is measured from
// oscillators 1 and 2 and also used to reach 3, so the three tag blocks must keep the same layout
// and spacing.
constexpr int kOscTagStep = Synth::kOsc2OnOff - Synth::kOsc1OnOff;
constexpr int kNumOscLists = 3;

// The stored selector values are index / largest index (selectorValue).
constexpr int kLastNoteMode = kNumNoteModes - 1;

// The tag of oscillator osc (0..2) for oscillator 1's tag.
constexpr int oscTag(int osc1Tag, int osc)
{
    return osc1Tag + osc * kOscTagStep;
}

// Finds the run that holds the value and checks its item. A section starting at 3 with 7 items
// covers 3 to 9, so value 5 checks item 2. A value in no section leaves everything unchecked.
void checkItemOf(const std::vector<IKxDropDownMenu::KxSubSection>& sections, int value)
{
    for (const IKxDropDownMenu::KxSubSection& section : sections) {
        if (value >= section.firstValue && value < section.firstValue + section.subMenu->NItems()) {
            section.subMenu->CheckItem(value - section.firstValue, true);
            return;
        }
    }
}

// A note mode's name and, for the fixed-frequency modes, the frequency its
// texts show.
struct NoteModeText {
    const char* name;
    double frequencyHz; // 0: no frequency
};

// Indexed directly by note mode, so the rows must follow the order of eNoteMode. The array size
// rejects surplus rows at compile time, but a missing one would leave a null name at the end.
constexpr std::array<NoteModeText, kNumNoteModes> kNoteModeTexts = {{
    {"Standard MIDI", 0.0},
    {"Octave Down", 0.0},
    {"Octave Up", 0.0},
    {"E1 Kick", 41.2034},
    {"F1 Kick", 43.65},
    {"F#1 Kick", 46.25},
    {"G1 Kick", 49.0},
    {"G#1 Kick", 51.91},
    {"A1 Kick", 55.0},
    {"C2 Drum Body", 65.4},
    {"Major Chord", 0.0},
    {"Minor Chord", 0.0},
    {"Power Chord", 0.0},
    {"Arp. Major Up 1/16", 0.0},
    {"Arp. Minor Up 1/16", 0.0},
}};

std::string frequencyText(double hz)
{
    char buf[32];
    NumberText::formatFixed(buf, sizeof buf, hz, 1);
    // The return type makes a string of its own from the local buffer, so nothing points into it
    // afterwards.
    return buf;
}

} // namespace

// --- Filter type menu.

IKxFilterUnitMenu::IKxFilterUnitMenu(IPlugBase* plug, IFilterDataProvider* provider, DropDownListFilterTypes listType,
    int x, int y, const IText* text, const IBitmap* bitmap, const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
    , mProvider(provider)
    , mListType(listType)
{
}

// The effect filters have tags of their own, while the oscillator lists are reached from
// oscillator 1's left or right tag, shifted by whole blocks. An unknown list gives -1, which
// applyChoice takes as nothing to write.
int IKxFilterUnitMenu::targetParam(DropDownListFilterTypes listType)
{
    switch (listType) {
    case kFilterListFx1:
        return Synth::kFilterMode1;
    case kFilterListFx2:
        return Synth::kFilterMode2;
    case kFilterListOsc1Left:
        return oscTag(Synth::kOscFilterType1Left, 0);
    case kFilterListOsc1Right:
        return oscTag(Synth::kOscFilterType1Right, 0);
    case kFilterListOsc2Left:
        return oscTag(Synth::kOscFilterType1Left, 1);
    case kFilterListOsc2Right:
        return oscTag(Synth::kOscFilterType1Right, 1);
    case kFilterListOsc3Left:
        return oscTag(Synth::kOscFilterType1Left, 2);
    case kFilterListOsc3Right:
        return oscTag(Synth::kOscFilterType1Right, 2);
    }
    return -1;
}

bool IKxFilterUnitMenu::isFxList() const
{
    return mListType == kFilterListFx1 || mListType == kFilterListFx2;
}

bool IKxFilterUnitMenu::isOscList() const
{
    // Relies on the six oscillator lists being numbered without a gap; another kind of list placed
    // between them would be taken for an oscillator filter.
    return mListType >= kFilterListOsc1Left && mListType <= kFilterListOsc3Right;
}

bool IKxFilterUnitMenu::Draw(IGraphics* graphics)
{
    DrawBackground(graphics);
    if (!mProvider)
        return false;
    DrawDisplayText(graphics, mProvider->getFilterShortText(mListType).c_str(), kSelectorTextLimit);
    return DrawHighlightOverlay(graphics);
}

// Fills one submenu with the types from first up to, but not including, end, and records the run
// so that a type can be turned into an item and back. The item order must therefore stay the
// numeric order.
void IKxFilterUnitMenu::addFilterSubMenu(const char* title, IPopupMenu& subMenu, Types::eFilterType first,
    Types::eFilterType end)
{
    for (int type = first; type < end; ++type)
        subMenu.AddItem(FilterUti::getFilterModeText(static_cast<Types::eFilterType>(type)));
    // Recorded before the title is added, because the item count at this moment is the position
    // the title is about to take.
    mSubSections.push_back({first, mMainMenu.NItems(), &subMenu});
    mMainMenu.AddItem(title, &subMenu);
}

void IKxFilterUnitMenu::addFilterSubMenu(const char* title, IPopupMenu& subMenu, Types::eOscFilterType first,
    Types::eOscFilterType end)
{
    for (int type = first; type < end; ++type)
        subMenu.AddItem(OscFilterBank::getFilterName(static_cast<Types::eOscFilterType>(type)).c_str());
    mSubSections.push_back({first, mMainMenu.NItems(), &subMenu});
    mMainMenu.AddItem(title, &subMenu);
}

// Each run ends where the next begins, so a type added between two boundaries appears in the
// submenu of the run around it without a change here. Reordering the enumerations would move types
// into other submenus.
void IKxFilterUnitMenu::buildMenu()
{
    using namespace Types;
    if (isOscList()) {
        addFilterSubMenu("Paul Kellett", mPaulKellettMenu, kOscFilterPaulKellettLP, kOscFilterButterworthHP);
        addFilterSubMenu("Tweaked Butterworth", mTweakedButterworthMenu, kOscFilterButterworthHP,
            kOscFilterStateVariableLP12);
        addFilterSubMenu("State-Variable", mStateVariableMenu, kOscFilterStateVariableLP12, kOscFilterSimperTptLP);
        addFilterSubMenu("Simper TPT", mSimperTptMenu, kOscFilterSimperTptLP, kOscFilterSallenKeyLP);
        addFilterSubMenu("Nonlinear Sallen-Key", mSallenKeyMenu, kOscFilterSallenKeyLP, kOscFilterOff);
        // A plain item rather than a submenu, and it has to stay last: checkCurrentPreset and
        // applyChoice both recognise it as the final entry of the main menu, here index 5 after
        // the five submenus.
        mMainMenu.AddItem(OscFilterBank::getFilterName(kOscFilterOff).c_str());
    } else if (isFxList()) {
        addFilterSubMenu("RBJ", mRbjMenu, kFilterRbjLowPass, kFilterStateVariableLowPass12);
        addFilterSubMenu("State-Variable", mStateVariableMenu, kFilterStateVariableLowPass12,
            kFilterChebyshevHighPass12);
        addFilterSubMenu("Chebyshev", mChebyshevMenu, kFilterChebyshevHighPass12, kFilterButterworthBandPass12);
        addFilterSubMenu("Butterworth", mButterworthMenu, kFilterButterworthBandPass12, kNumFilterTypes);
    }
}

void IKxFilterUnitMenu::doPopupMenu()
{
    // An empty main menu marks the first opening. Later openings keep the items and only clear
    // what the last one left, which must happen before the current type is checked or its mark
    // would be lost too.
    if (mMainMenu.NItems() == 0)
        buildMenu();
    else
        resetChosenAndUncheckItems();
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

void IKxFilterUnitMenu::checkInSubSections(int value)
{
    checkItemOf(mSubSections, value);
}

void IKxFilterUnitMenu::checkCurrentPreset()
{
    if (!mProvider)
        return;
    if (isOscList()) {
        const int type = mProvider->getOscFilterType(mListType);
        // The off type belongs to no submenu, so a search through the sections would not find it.
        if (type == Types::kOscFilterOff)
            mMainMenu.CheckItem(mMainMenu.NItems() - 1, true);
        else
            checkInSubSections(type);
    } else if (isFxList()) {
        checkInSubSections(mProvider->getFxFilterType(mListType));
    }
}

void IKxFilterUnitMenu::displayMenuAndWaitForUserAction()
{
    // A list outside 0..7 has an empty menu, and nothing to offer.
    if (mMainMenu.NItems() != 0)
        applyChoice(popUpAndLocateChoice());
}

// Turns an answer into a filter type. A submenu choice already carries the type; a top-level
// choice counts only for the off entry of an oscillator list. Any other answer leaves type at -1
// and the parameter untouched.
void IKxFilterUnitMenu::applyChoice(const Choice& choice)
{
    int type = -1;
    if (choice.kind == Choice::kValue)
        type = choice.value;
    else if (choice.kind == Choice::kTopLevel && isOscList() && choice.index == mMainMenu.NItems() - 1)
        type = Types::kOscFilterOff;
    if (type < 0 || targetParam(mListType) < 0)
        return;
    // The two filter families have different numbers of types, and the stored value depends on
    // that number, so the count must match the family the list belongs to.
    const int positions = isOscList() ? static_cast<int>(Types::kNumOscFilterTypes) : Types::kNumFilterTypes;
    GetPlug()->SetParameterFromGUI(targetParam(mListType), selectorValue(type, positions));
}

// --- Waveform menu.

IKxWaveformPresetMenu::IKxWaveformPresetMenu(IPlugBase* plug, IOscWaveformDataProvider* provider,
    DropDownListWaveformTypes listType, int x, int y, const IText* text, const IBitmap* bitmap,
    const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
    , mProvider(provider)
    , mListType(listType)
{
}

// The list number doubles as the oscillator number: list 2 addresses oscillator 3, two tag steps
// after kOscWaveform1. The range check keeps other numbers from reaching some unrelated parameter.
int IKxWaveformPresetMenu::targetParam(DropDownListWaveformTypes listType)
{
    if (listType < 0 || listType >= kNumOscLists)
        return -1;
    return oscTag(Synth::kOscWaveform1, listType);
}

bool IKxWaveformPresetMenu::Draw(IGraphics* graphics)
{
    DrawBackground(graphics);
    // Without a provider there is no waveform to name, so the field keeps its bare background and
    // the highlight is left out.
    if (!mProvider)
        return false;
    DrawDisplayText(graphics, WaveformProvider::getWaveformText(mProvider->getOscWaveform(mListType)),
        kSelectorTextLimit);
    return DrawHighlightOverlay(graphics);
}

void IKxWaveformPresetMenu::addWaveformSubMenu(const char* title, IPopupMenu& subMenu, Types::eWaveform first,
    Types::eWaveform end)
{
    for (int w = first; w < end; ++w)
        subMenu.AddItem(WaveformProvider::getWaveformItemName(static_cast<Types::eWaveform>(w)).c_str());
    mSubSections.push_back({first, mMainMenu.NItems(), &subMenu});
    mMainMenu.AddItem(title, &subMenu);
}

// The five runs join up from kWaveSine to kNumWaveforms, so a new waveform shows up in whichever
// run surrounds its number. The main menu holds submenu titles only.
void IKxWaveformPresetMenu::buildMenu()
{
    using namespace Types;
    addWaveformSubMenu("Basic Waveforms", mBasicMenu, kWaveSine, kWaveScape);
    addWaveformSubMenu("Complex Sines", mComplexSinesMenu, kWaveScape, kWaveNoize);
    addWaveformSubMenu("Noise Oscillators", mNoiseMenu, kWaveNoize, kWaveSReceptor);
    addWaveformSubMenu("Experimental", mExperimentalMenu, kWaveSReceptor, kWaveUser1);
    addWaveformSubMenu("Custom waveforms", mCustomMenu, kWaveUser1, kNumWaveforms);
}

void IKxWaveformPresetMenu::doPopupMenu()
{
    if (mMainMenu.NItems() == 0)
        buildMenu();
    else
        resetChosenAndUncheckItems();
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

void IKxWaveformPresetMenu::checkCurrentPreset()
{
    if (mProvider)
        checkItemOf(mSubSections, mProvider->getOscWaveform(mListType));
}

void IKxWaveformPresetMenu::displayMenuAndWaitForUserAction()
{
    applyChoice(popUpAndLocateChoice());
}

void IKxWaveformPresetMenu::applyChoice(const Choice& choice)
{
    const int param = targetParam(mListType);
    // Only a submenu item stands for a waveform, so an answer from the top level is ignored, as is
    // a list without a parameter.
    if (choice.kind != Choice::kValue || param < 0)
        return;
    GetPlug()->SetParameterFromGUI(param, selectorValue(choice.value, Types::kNumWaveforms));
}

// --- LFO signal menu.

IKxLfoSignalTypePresetMenu::IKxLfoSignalTypePresetMenu(IPlugBase* plug, ILfoSignalDataProvider* provider,
    DropDownListLfoSignalTypes listType, int x, int y, const IText* text, const IBitmap* bitmap,
    const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
    , mProvider(provider)
    , mListType(listType)
{
}

int IKxLfoSignalTypePresetMenu::targetParam(DropDownListLfoSignalTypes listType)
{
    if (listType < 0 || listType >= kNumOscLists)
        return -1;
    return oscTag(Synth::kOsc1LfoMode, listType);
}

bool IKxLfoSignalTypePresetMenu::Draw(IGraphics* graphics)
{
    DrawBackground(graphics);
    if (!mProvider)
        return false;
    DrawDisplayText(graphics, mProvider->getLfoSignalTypeShortText(mListType).c_str(), kSelectorTextLimit);
    return DrawHighlightOverlay(graphics);
}

void IKxLfoSignalTypePresetMenu::doPopupMenu()
{
    if (mMainMenu.NItems() == 0) {
        // A flat list without sections: the item position is the mode number itself, which
        // checkCurrentPreset and applyChoice rely on.
        for (int mode = 0; mode < Types::kNumLfoSignalModes; ++mode)
            mMainMenu.AddItem(lfoSignalTypeText(mode).text);
    } else {
        resetChosenAndUncheckItems();
    }
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

void IKxLfoSignalTypePresetMenu::checkCurrentPreset()
{
    if (mProvider)
        mMainMenu.CheckItem(mProvider->getLfoSignalMode(mListType), true);
}

void IKxLfoSignalTypePresetMenu::displayMenuAndWaitForUserAction()
{
    applyChoice(popUpAndLocateChoice());
}

void IKxLfoSignalTypePresetMenu::applyChoice(const Choice& choice)
{
    const int param = targetParam(mListType);
    // The reverse of the waveform menu: the modes sit directly in the main menu, so here the
    // top-level index is the choice.
    if (choice.kind != Choice::kTopLevel || choice.index < 0 || param < 0)
        return;
    GetPlug()->SetParameterFromGUI(param, selectorValue(choice.index, Types::kNumLfoSignalModes));
}

// --- Note-mode menu.

IKxNoteModePresetMenu::IKxNoteModePresetMenu(IPlugBase* plug, int x, int y, const IText* text, const IBitmap* bitmap,
    const IColor& textBgColor)
    : IKxDropDownMenu(plug, x, y, text, bitmap, textBgColor)
{
}

// Reads the mode back from the normalized parameter. Without a plug-in, or with one that has too
// few parameters, the standard mode stands in, so the field can still be drawn.
int IKxNoteModePresetMenu::currentMode() const
{
    IPlugBase* plug = GetPlug();
    IParam* param =
        plug && plug->NParams() > Synth::kNoteTransposeMode ? plug->GetParam(Synth::kNoteTransposeMode) : nullptr;
    if (!param)
        return kNoteModeStandard;
    // Adding one half before flooring rounds to the nearest mode and absorbs small errors of the
    // stored fraction. Mode 3 of 15 is stored as 3/14, about 0.214; times 14 plus 0.5 gives about
    // 3.5, which floors to 3.
    return ParamLaws::flooredIndex(param->Value() * kLastNoteMode + 0.5);
}

// The compact form for the closed field: mode 3 reads "E1 Kick 41.2Hz", while a mode without a
// frequency shows its name alone. A mode outside the table falls back to the standard name instead
// of indexing past the end.
std::string IKxNoteModePresetMenu::closedText(int mode)
{
    if (mode < 0 || mode > kLastNoteMode)
        return kNoteModeTexts[kNoteModeStandard].name;
    const NoteModeText& entry = kNoteModeTexts[mode];
    if (entry.frequencyHz == 0.0)
        return entry.name;
    return std::string(entry.name) + " " + frequencyText(entry.frequencyHz) + "Hz";
}

// The longer form for the open list, where mode 3 reads "E1 Kick (41.2Hz fixed)". The fallbacks
// are those of closedText.
std::string IKxNoteModePresetMenu::menuText(int mode)
{
    if (mode < 0 || mode > kLastNoteMode)
        return kNoteModeTexts[kNoteModeStandard].name;
    const NoteModeText& entry = kNoteModeTexts[mode];
    if (entry.frequencyHz == 0.0)
        return entry.name;
    return std::string(entry.name) + " (" + frequencyText(entry.frequencyHz) + "Hz fixed)";
}

bool IKxNoteModePresetMenu::Draw(IGraphics* graphics)
{
    DrawBackground(graphics);
    DrawDisplayText(graphics, closedText(currentMode()).c_str(), kSelectorTextLimit);
    return DrawHighlightOverlay(graphics);
}

void IKxNoteModePresetMenu::addNoteModeSection(const char* title, IPopupMenu& menu, eNoteMode first, eNoteMode end)
{
    for (int mode = first; mode < end; ++mode)
        menu.AddItem(menuText(mode).c_str());
    // Without a title the items went straight into the main menu, so there is no submenu to attach
    // and no section to record; checkItemOf never sees these modes.
    if (!title)
        return;
    mSubSections.push_back({first, mMainMenu.NItems(), &menu});
    mMainMenu.AddItem(title, &menu);
}

void IKxNoteModePresetMenu::buildMenu()
{
    // Must come first: the untitled modes are later checked and chosen by their main-menu
    // position, which equals the mode number only while nothing stands before them.
    addNoteModeSection(nullptr, mMainMenu, kNoteModeStandard, kNoteModeKickE1);
    addNoteModeSection("Drums/Kicks (No Keytracking)", mKicksMenu, kNoteModeKickE1, kNoteModeMajorChord);
    addNoteModeSection("Chords", mChordsMenu, kNoteModeMajorChord, kNoteModeArpMajorUp);
    addNoteModeSection("Arpeggiators", mArpeggiatorsMenu, kNoteModeArpMajorUp, kNumNoteModes);
}

void IKxNoteModePresetMenu::doPopupMenu()
{
    if (mMainMenu.NItems() == 0)
        buildMenu();
    else
        resetChosenAndUncheckItems();
    checkCurrentPreset();
    displayMenuAndWaitForUserAction();
}

void IKxNoteModePresetMenu::checkCurrentPreset()
{
    const int mode = currentMode();
    // Modes up to Octave Up are main-menu items at their own number; the later ones are looked up
    // in the sections.
    if (mode <= kNoteModeOctaveUp)
        mMainMenu.CheckItem(mode, true);
    else
        checkItemOf(mSubSections, mode);
}

void IKxNoteModePresetMenu::displayMenuAndWaitForUserAction()
{
    applyChoice(popUpAndLocateChoice());
}

void IKxNoteModePresetMenu::applyChoice(const Choice& choice)
{
    int mode = -1;
    // The upper bound shuts out the submenu titles, which follow the plain modes in the main menu:
    // position 3 is the drums title there, not mode 3.
    if (choice.kind == Choice::kTopLevel && choice.index >= 0 && choice.index < kNoteModeKickE1)
        mode = choice.index;
    else if (choice.kind == Choice::kValue)
        mode = choice.value;
    // Catches the -1 left by an unusable answer as well as a value beyond the last mode, so the
    // parameter only receives fractions from 0 to 1.
    if (mode < 0 || mode > kLastNoteMode)
        return;
    GetPlug()->SetParameterFromGUI(Synth::kNoteTransposeMode, selectorValue(mode, kNumNoteModes));
}

} // namespace Kraxwerke
