// The four selector menus: the trees they show, the item they check, the
// parameter a choice writes and the text of the closed control, against a
// fake provider and against the plug-in itself.

#include "EditorActions.h"
#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kraxwerke;
namespace Tags = Kraxwerke::Synth;

namespace {

using Kind = HeadlessPlatform::CallKind;
using Item = HeadlessPlatform::MenuItemSnapshot;

// Any value, any text.
struct FakeProvider : IFilterDataProvider, IOscWaveformDataProvider, ILfoSignalDataProvider {
    // The text getters below return this for whichever list is asked, so a test that changes it
    // changes the answer for the filter, waveform and LFO interfaces together.
    std::string text = "fake";
    // Plain ints instead of the enum types, so that a test can set a number that no menu item
    // carries, such as -1 or 14. The getters below cast them without a check.
    int fxFilter = 0, oscFilter = 0, waveform = 0, lfoMode = 0;

    std::string getFilterTypeText(DropDownListFilterTypes) const override { return text; }
    std::string getFilterShortText(DropDownListFilterTypes) const override { return text; }
    Types::eFilterType getFxFilterType(DropDownListFilterTypes) const override
    {
        return static_cast<Types::eFilterType>(fxFilter);
    }
    Types::eOscFilterType getOscFilterType(DropDownListFilterTypes) const override
    {
        return static_cast<Types::eOscFilterType>(oscFilter);
    }
    std::string getWaveformText(DropDownListWaveformTypes) const override { return text; }
    std::string getWaveformShortText(DropDownListWaveformTypes) const override { return text; }
    Types::eWaveform getOscWaveform(DropDownListWaveformTypes) const override
    {
        return static_cast<Types::eWaveform>(waveform);
    }
    std::string getLfoSignalTypeText(DropDownListLfoSignalTypes) const override { return text; }
    std::string getLfoSignalTypeShortText(DropDownListLfoSignalTypes) const override { return text; }
    Types::eLfoSignalMode getLfoSignalMode(DropDownListLfoSignalTypes) const override
    {
        return static_cast<Types::eLfoSignalMode>(lfoMode);
    }
};

// Answers every menu with an item of a menu that belongs to no control.
class ForeignMenuPlatform : public HeadlessPlatform {
public:
    // The menu needs one item so that the index 0 returned below is a valid position in it.
    ForeignMenuPlatform() { mForeign.AddItem("stranger"); }
    // Leaves the script and the log of the base class alone and answers at once. The choice points
    // into this object, so the platform must outlive the clicks made while it is installed.
    std::optional<PopupChoice> popupMenu(IGraphics&, IPopupMenu&, const IRECT&, int, int) override
    {
        return PopupChoice{&mForeign, 0};
    }

private:
    IPopupMenu mForeign;
};

// The controls go into an editor shared by the tests, while the platform, the fake provider and
// the text style belong to one test. SetUp puts this test's platform in place. TearDown hides the
// menus, takes the platform out again and puts the plug-in back into its start state, so that
// nothing of one test shows in the next.
class SelectorMenus : public editor::EditorSuite {
protected:
    static IGraphics& graphics() { return g(); }
    HeadlessPlatform& platform() { return mPlatform; }

    // A script of its own for each test: an answer left unused stays here.
    void SetUp() override
    {
        // The base class goes first, so that the platform installed afterwards is the one that
        // stays in place for the test body.
        EditorSuite::SetUp();
        graphics().SetPlatform(&mPlatform);
    }
    void TearDown() override
    {
        // Menus stay attached to the shared editor; hidden, they are neither
        // drawn nor hit, and never reach this test's fake again.
        for (IControl* menu : mAttached)
            menu->Hide(true);
        // mPlatform ends with the fixture while the editor lives on, so the pointer has to be
        // withdrawn here or it would be left dangling.
        graphics().SetPlatform(nullptr);
        editor::startAsTheProgramDoes(plug());
    }

    // Returns the pointer with its own type, so a test can call members of the concrete menu
    // class. The attached control is recorded for TearDown, which hides it but does not delete it.
    template <class Menu>
    Menu* attach(Menu* menu)
    {
        graphics().AttachControl(menu);
        mAttached.push_back(menu);
        return menu;
    }

    // The list comes as an int and is cast here, so a test can also ask for a list without a name,
    // such as 8. The provider may be null.
    IKxFilterUnitMenu* filterMenu(IFilterDataProvider* provider, int list)
    {
        return attach(new IKxFilterUnitMenu(&plug(), provider, static_cast<DropDownListFilterTypes>(list), kX, kY,
            &mText, &mFieldImage, COLOR_TRANSPARENT));
    }
    // Works like filterMenu. The tests pass 3 here for a waveform list beyond the named ones.
    IKxWaveformPresetMenu* waveformMenu(IOscWaveformDataProvider* provider, int list)
    {
        return attach(new IKxWaveformPresetMenu(&plug(), provider, static_cast<DropDownListWaveformTypes>(list), kX, kY,
            &mText, &mFieldImage, COLOR_TRANSPARENT));
    }
    // Works like filterMenu. The tests pass -1 here for an LFO list below the named ones.
    IKxLfoSignalTypePresetMenu* lfoMenu(ILfoSignalDataProvider* provider, int list)
    {
        return attach(new IKxLfoSignalTypePresetMenu(&plug(), provider, static_cast<DropDownListLfoSignalTypes>(list),
            kX, kY, &mText, &mFieldImage, COLOR_TRANSPARENT));
    }
    // Takes neither a provider nor a list, because this menu reads its mode straight from the
    // plug-in's parameter.
    IKxNoteModePresetMenu* noteModeMenu()
    {
        return attach(new IKxNoteModePresetMenu(&plug(), kX, kY, &mText, &mFieldImage, COLOR_TRANSPARENT));
    }

    // A click on the control; the answer must be scripted first. Returns the
    // menu as it was shown, or nothing when none was.
    std::vector<Item> click(IControl& menu)
    {
        // The log is emptied first, so that the menu call read below can only come from this click
        // and not from an earlier one.
        platform().clearLog();
        // The press and the release are sent to the editor at the middle of the control's
        // rectangle, not to the control itself, so the event passes through the editor's own mouse
        // handling. A hidden control cannot be clicked this way.
        const IRECT& r = menu.GetRECT();
        graphics().OnMouseDown(r.MW(), r.MH(), IMouseMod());
        graphics().OnMouseUp(r.MW(), r.MH(), IMouseMod());
        const auto shown = platform().calls(Kind::Menu);
        // An empty result stands both for no menu and for a menu without items; callers do not
        // tell the two apart.
        return shown.empty() ? std::vector<Item>() : shown.back().menu;
    }
    // Scripts a dismissal before the click, so the menu is built and logged but nothing is chosen.
    // This reads the tree and the check marks without changing a parameter.
    std::vector<Item> show(IControl& menu)
    {
        platform().dismissMenu();
        return click(menu);
    }

    // Renders before reading, so that the text belongs to the present value and not to the one of
    // an earlier drawing.
    static std::string closedText(IKxDropDownMenu& menu)
    {
        graphics().RenderAll();
        return menu.GetDisplayText();
    }

    // A snapshot of the parameters in index order. Comparing two of them shows a write to a wrong
    // parameter as well as a missing one.
    static std::vector<double> values()
    {
        std::vector<double> v;
        for (int i = 0; i < plug().NParams(); ++i)
            v.push_back(plug().GetParam(i)->Value());
        return v;
    }
    // The value as the parameter holds it, scaled to 0..1. The next helper reads the synth
    // program's record instead, which is a separate store that a choice has to keep in step.
    static double normalized(int tag) { return plug().GetParam(tag)->GetNormalized(); }
    static double field(int tag) { return *ZorbVexorTestAccess::program(plug()).getParamField(tag); }

    static constexpr int kX = 900;
    static constexpr int kY = 700;

    HeadlessPlatform mPlatform;
    FakeProvider mFake;
    // A copy of the plug-in's first text style. It is a member, as is the image below, because the
    // menu constructors are given their addresses.
    IText mText = *editor::Access::textStyles(plug())[0];
    IBitmap mFieldImage = image(2008);
    // Plain pointers for hiding the controls later; they must still be valid when TearDown runs.
    std::vector<IControl*> mAttached;
};

// Titles and item counts of a menu: "title (n)" for a submenu, the text for
// an item.
std::vector<std::string> outline(const std::vector<Item>& menu)
{
    // Counts only the direct children, so a submenu with three entries reads "Paul Kellett (3)". A
    // submenu without entries would still be told from an item by its "(0)".
    std::vector<std::string> lines;
    for (const Item& item : menu)
        lines.push_back(item.submenu ? item.text + " (" + std::to_string(item.items.size()) + ")" : item.text);
    return lines;
}

// Where the check marks are: "title/k" inside a submenu, "k" in the main menu.
std::vector<std::string> checks(const std::vector<Item>& menu)
{
    // Collects the marks of both levels in menu order. Comparing the result with a single line
    // therefore also proves that no second item is checked. Positions count from 0.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].checked)
            found.push_back(std::to_string(i));
        // For a plain item this inner list is empty, so the loop adds nothing.
        for (std::size_t k = 0; k < menu[i].items.size(); ++k)
            if (menu[i].items[k].checked)
                found.push_back(menu[i].text + "/" + std::to_string(k));
    }
    return found;
}

using Lines = std::vector<std::string>;

// The values are numbered through the submenus from top to bottom, so the counts in these trees
// fix which number an item stands for. The other tests calculate with them.
TEST_F(SelectorMenus, MenuTrees)
{
    const std::vector<Item> osc = show(*filterMenu(&mFake, kFilterListOsc2Right));
    // 3 + 2 + 4 + 1 + 1 items make values 0 to 10, and the bypass item below them is 11.
    EXPECT_EQ(outline(osc),
        (Lines{"Paul Kellett (3)", "Tweaked Butterworth (2)", "State-Variable (4)", "Simper TPT (1)",
            "Nonlinear Sallen-Key (1)", "OFF (Bypass Filter)"}));
    // Stops here on a wrong size, because the lines below index into the menu and would read past
    // its end.
    ASSERT_EQ(osc.size(), 6u);
    EXPECT_EQ(osc[0].items[2].text, "Paul Kellett BP");
    EXPECT_EQ(osc[2].items[0].text, "State-Variable LP 12dB");
    EXPECT_EQ(osc[4].items[0].text, "Nonlinear Sallen-Key LP");

    const std::vector<Item> fx = show(*filterMenu(&mFake, kFilterListFx1));
    // 4 + 4 + 4 + 2 items make values 0 to 13. There is no bypass item, unlike in the oscillator
    // lists.
    EXPECT_EQ(outline(fx), (Lines{"RBJ (4)", "State-Variable (4)", "Chebyshev (4)", "Butterworth (2)"}));
    ASSERT_EQ(fx.size(), 4u);
    EXPECT_EQ(fx[0].items[3].text, "RBJ BandStop");
    EXPECT_EQ(fx[1].items[0].text, "State-Variable LowPass 12dB");
    EXPECT_EQ(fx[3].items[1].text, "Butterworth BandStop 12dB");

    const std::vector<Item> waves = show(*waveformMenu(&mFake, kWaveformListOsc1));
    // 7 + 5 + 6 + 9 + 16 items make values 0 to 42. The numbers in the labels count from 1, so
    // "13: Noize", the first item after 7 + 5 others, has value 12.
    EXPECT_EQ(outline(waves),
        (Lines{"Basic Waveforms (7)", "Complex Sines (5)", "Noise Oscillators (6)", "Experimental (9)",
            "Custom waveforms (16)"}));
    ASSERT_EQ(waves.size(), 5u);
    EXPECT_EQ(waves[0].items.front().text, "01: Sine");
    EXPECT_EQ(waves[2].items.front().text, "13: Noize");
    EXPECT_EQ(waves[4].items.back().text, "43: User16");

    // A flat menu without submenus, so here the position is the value itself, 0 to 4.
    EXPECT_EQ(outline(show(*lfoMenu(&mFake, kLfoListOsc1))),
        (Lines{"Sine", "Sine (Positive Part)", "Sine (Negative Part)", "Sine (Absolute Value)", "Sine (Inverted)"}));

    const std::vector<Item> notes = show(*noteModeMenu());
    // Three plain items come first, then 7 + 3 + 2 in submenus, which makes modes 0 to 14.
    EXPECT_EQ(outline(notes),
        (Lines{"Standard MIDI", "Octave Down", "Octave Up", "Drums/Kicks (No Keytracking) (7)", "Chords (3)",
            "Arpeggiators (2)"}));
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[3].items[0].text, "E1 Kick (41.2Hz fixed)");
    EXPECT_EQ(notes[3].items[1].text, "F1 Kick (43.6Hz fixed)");
    EXPECT_EQ(notes[3].items[2].text, "F#1 Kick (46.2Hz fixed)");
    EXPECT_EQ(notes[3].items[6].text, "C2 Drum Body (65.4Hz fixed)");
    EXPECT_EQ(notes[5].items[1].text, "Arp. Minor Up 1/16");
}

TEST_F(SelectorMenus, AFilterListBeyondSevenOffersNothing)
{
    // 8 is the first number past the filter lists, whose ids end at 7.
    IKxFilterUnitMenu* menu = filterMenu(&mFake, 8);
    const std::vector<double> before = values();
    // A valid answer is scripted, so the unchanged values below do not merely come from an answer
    // that was missing.
    platform().chooseMenuIndex({0});
    EXPECT_TRUE(click(*menu).empty());
    EXPECT_EQ(values(), before);
}

// The same menu object is opened again after the fake's value changes, so a mark left over from
// the previous opening would appear as a second line.
TEST_F(SelectorMenus, ChecksTheCurrentValueOnly)
{
    IKxFilterUnitMenu* osc = filterMenu(&mFake, kFilterListOsc1Left);
    // 11 follows the eleven items in submenus, so the mark is on position 5 of the main menu, the
    // bypass item.
    mFake.oscFilter = 11;
    EXPECT_EQ(checks(show(*osc)), Lines{"5"});
    // 3 + 2 values lie before State-Variable, so 7 is its position 2.
    mFake.oscFilter = 7;
    EXPECT_EQ(checks(show(*osc)), Lines{"State-Variable/2"});
    // A value below the list matches no item, and the mark of the previous opening has to go as
    // well.
    mFake.oscFilter = -1;
    EXPECT_EQ(checks(show(*osc)), Lines{});

    IKxFilterUnitMenu* fx = filterMenu(&mFake, kFilterListFx2);
    // 4 + 4 + 4 values lie before Butterworth, so 13 is its position 1, the last value of the
    // list. 14, tried next, is one past it.
    mFake.fxFilter = 13;
    EXPECT_EQ(checks(show(*fx)), Lines{"Butterworth/1"});
    mFake.fxFilter = 14;
    EXPECT_EQ(checks(show(*fx)), Lines{});

    IKxWaveformPresetMenu* waves = waveformMenu(&mFake, kWaveformListOsc3);
    // 7 + 5 + 6 + 9 = 27 values lie before the custom waveforms, so this is the first of them. 43,
    // tried next, is one past the last.
    mFake.waveform = 27;
    EXPECT_EQ(checks(show(*waves)), Lines{"Custom waveforms/0"});
    mFake.waveform = 43;
    EXPECT_EQ(checks(show(*waves)), Lines{});

    IKxLfoSignalTypePresetMenu* lfo = lfoMenu(&mFake, kLfoListOsc2);
    // The list is flat, so value and position agree. Going from 4 down to 1 also shows that the
    // earlier mark is removed.
    mFake.lfoMode = 4;
    EXPECT_EQ(checks(show(*lfo)), Lines{"4"});
    mFake.lfoMode = 1;
    EXPECT_EQ(checks(show(*lfo)), Lines{"1"});
}

TEST_F(SelectorMenus, NoteModeFromItsParameter)
{
    IKxNoteModePresetMenu* menu = noteModeMenu();
    // 0.5 of the top mode 14 is mode 7. Three plain items come before the kicks, so it is checked
    // at position 7 - 3 = 4 of that submenu.
    plug().SetParameterFromGUI(Tags::kNoteTransposeMode, 0.5);
    EXPECT_EQ(menu->currentMode(), 7);
    EXPECT_EQ(checks(show(*menu)), Lines{"Drums/Kicks (No Keytracking)/4"});
    // The closed text is a shorter form than the item's label: no brackets and no "fixed".
    EXPECT_EQ(closedText(*menu), "G#1 Kick 51.9Hz");

    // Mode 1 is a plain item, so its mark appears in the main menu without a title.
    plug().SetParameterFromGUI(Tags::kNoteTransposeMode, 1.0 / 14.0);
    EXPECT_EQ(checks(show(*menu)), Lines{"1"});

    struct Case {
        int mode;
        const char* text;
    };
    // Both ends of the range, some of the kicks and the last drum, whose closed texts differ from
    // their menu labels.
    const Case cases[] = {{0, "Standard MIDI"}, {3, "E1 Kick 41.2Hz"}, {4, "F1 Kick 43.6Hz"}, {5, "F#1 Kick 46.2Hz"},
        {9, "C2 Drum Body 65.4Hz"}, {14, "Arp. Minor Up 1/16"}};
    for (const Case& c : cases) {
        // Dividing by the top mode gives the normalized value, for instance 3 / 14 for the first
        // kick. The parameter has to come back to the exact mode from it.
        plug().SetParameterFromGUI(Tags::kNoteTransposeMode, c.mode / 14.0);
        EXPECT_EQ(closedText(*menu), c.text) << c.mode;
    }
    // A mode outside the list shows the standard one and checks nothing.
    EXPECT_EQ(IKxNoteModePresetMenu::closedText(15), "Standard MIDI");
    EXPECT_EQ(IKxNoteModePresetMenu::closedText(-1), "Standard MIDI");
}

TEST_F(SelectorMenus, ClosedTextsAfterTheStartPreset)
{
    // The plug-in serves as the owner of the menus and also as their data provider, so the texts
    // come from the real preset and not from the fake.
    ZorbVexor& p = plug();
    IKxFilterUnitMenu* left = filterMenu(&p, kFilterListOsc1Left);
    IKxFilterUnitMenu* right = filterMenu(&p, kFilterListOsc3Right);
    IKxWaveformPresetMenu* waves = waveformMenu(&p, kWaveformListOsc2);
    IKxLfoSignalTypePresetMenu* lfo = lfoMenu(&p, kLfoListOsc1);
    IKxFilterUnitMenu* fx1 = filterMenu(&p, kFilterListFx1);
    IKxFilterUnitMenu* fx2 = filterMenu(&p, kFilterListFx2);
    // One rendering brings the texts of the six menus up to date, so they can be read directly
    // below.
    graphics().RenderAll();
    EXPECT_EQ(left->GetDisplayText(), "PK LP");
    EXPECT_EQ(right->GetDisplayText(), "BW HP");
    EXPECT_EQ(waves->GetDisplayText(), "Sine");
    EXPECT_EQ(lfo->GetDisplayText(), "Sine");
    EXPECT_EQ(fx1->GetDisplayText(), "RBJ-LP");
    EXPECT_EQ(fx2->GetDisplayText(), "CH-HP12");

    // The waveform menu names the waveform itself, not the provider's text.
    editor::setRecordField(p, 23, 6.0 / 42.0);
    // 6 of the range 0 to 42 is the seventh waveform, which the open menu labels "07: Sawtooth";
    // the closed text leaves the number out.
    EXPECT_EQ(closedText(*waves), "Sawtooth");
}

TEST_F(SelectorMenus, LongTextsAreCut)
{
    // 40 characters with a marked beginning: "abc" and 37 times x. The expected 3 + 29 = 32
    // characters show both the length of the cut and that the beginning is what stays.
    mFake.text = std::string(40, 'x').replace(0, 3, "abc");
    // Only the filter and LFO menus are tried, because their closed text comes from the provider.
    // The waveform menu names the waveform itself and the note-mode menu has no provider.
    for (IKxDropDownMenu* menu : std::vector<IKxDropDownMenu*>{filterMenu(&mFake, 2), lfoMenu(&mFake, 0)})
        EXPECT_EQ(closedText(*menu), "abc" + std::string(29, 'x'));
}

TEST_F(SelectorMenus, WithoutAProviderOnlyTheBackground)
{
    IKxFilterUnitMenu* filter = filterMenu(nullptr, kFilterListOsc1Left);
    IKxWaveformPresetMenu* waves = waveformMenu(nullptr, kWaveformListOsc1);
    IKxLfoSignalTypePresetMenu* lfo = lfoMenu(nullptr, kLfoListOsc1);
    for (IKxDropDownMenu* menu : std::vector<IKxDropDownMenu*>{filter, waves, lfo}) {
        graphics().RenderAll();
        // Has to be a copy, since the next rendering draws over the editor's surface.
        lice::Surface withMenu = graphics().GetSurface();
        // False reports that the menu stopped after its background; with a provider the same call
        // returns true at the end of this test.
        EXPECT_FALSE(menu->Draw(&graphics()));
        EXPECT_TRUE(menu->GetDisplayText().empty());
        // The same picture as a plain bitmap in its place.
        menu->Hide(true);
        auto* plain = attach(new IBitmapControl(&plug(), kX, kY, &mFieldImage));
        graphics().RenderAll();
        // The rectangle stays valid while the menu is hidden. Its right and bottom edges are
        // exclusive, as the loops below treat them.
        const IRECT& r = menu->GetRECT();
        int differing = 0;
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x)
                differing += withMenu.pixel(x, y) != graphics().GetSurface().pixel(x, y);
        EXPECT_EQ(differing, 0);
        // The bitmap was attached after the menus and would otherwise be drawn over the next one
        // to be compared.
        plain->Hide(true);
    }
    // With a provider the same menu draws more than its picture.
    FakeProvider provider;
    EXPECT_TRUE(filterMenu(&provider, kFilterListOsc1Left)->Draw(&graphics()));
}

// One choice and its expected effect. The answer is the path of labels from the main menu down, so
// it has one entry for a plain item and two for an item in a submenu. The normalized value is the
// item's number divided by the last number of its list.
struct ChoiceCase {
    const char* menu;
    int list;
    std::vector<std::string> answer;
    int tag;
    double normalized;
};

TEST_F(SelectorMenus, ChoicesWriteTheirParameter)
{
    // The divisors are the last values of the lists: 11 and 13 for the two kinds of filter, 42 for
    // waveforms, 4 for the LFO and 14 for note modes. "State-Variable HP 24dB", for example, has 3
    // + 2 values before its submenu and is position 3 in it, hence 8 / 11.
    const ChoiceCase cases[] = {
        {"filter", kFilterListOsc1Left, {"OFF (Bypass Filter)"}, 11, 1.0},
        {"filter", kFilterListOsc2Right, {"Paul Kellett", "Paul Kellett BP"}, 34, 2.0 / 11.0},
        {"filter", kFilterListOsc3Left, {"State-Variable", "State-Variable HP 24dB"}, 55, 8.0 / 11.0},
        {"filter", kFilterListFx1, {"RBJ", "RBJ BandStop"}, 122, 3.0 / 13.0},
        {"filter", kFilterListFx2, {"Chebyshev", "Chebyshev LowPass 24dB"}, 123, 11.0 / 13.0},
        {"waveform", kWaveformListOsc2, {"Custom waveforms", "28: User1"}, 23, 27.0 / 42.0},
        {"waveform", kWaveformListOsc3, {"Experimental", "22: Pyrokinesis"}, 45, 21.0 / 42.0},
        {"lfo", kLfoListOsc3, {"Sine (Inverted)"}, 60, 1.0},
        {"lfo", kLfoListOsc1, {"Sine (Negative Part)"}, 16, 0.5},
        {"note", 0, {"Octave Up"}, 89, 2.0 / 14.0},
        {"note", 0, {"Arpeggiators", "Arp. Minor Up 1/16"}, 89, 1.0},
        {"note", 0, {"Drums/Kicks (No Keytracking)", "E1 Kick (41.2Hz fixed)"}, 89, 3.0 / 14.0},
    };
    ZorbVexor& p = plug();
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.list << " " << c.answer.back());
        const std::string kind = c.menu;
        // The branches yield different menu classes, so they are cast to the common base to give
        // the expression one type.
        IControl* menu = kind == "filter" ? static_cast<IControl*>(filterMenu(&p, c.list))
            : kind == "waveform"          ? static_cast<IControl*>(waveformMenu(&p, c.list))
            : kind == "lfo"               ? static_cast<IControl*>(lfoMenu(&p, c.list))
                                          : static_cast<IControl*>(noteModeMenu());
        // Taken before the click; after it, only the entry of the chosen parameter is replaced, so
        // the final comparison covers the other parameters too.
        std::vector<double> expected = values();
        platform().chooseMenuItem(c.answer);
        click(*menu);
        // Compared exactly, without a tolerance: the menu has to write the same double that the
        // division in the table gives.
        EXPECT_EQ(normalized(c.tag), c.normalized);
        if (c.tag < 89) {
            // The record keeps what the parameter stores.
            EXPECT_EQ(field(c.tag), p.GetParam(c.tag)->Value());
        }
        expected[c.tag] = p.GetParam(c.tag)->Value();
        EXPECT_EQ(values(), expected) << "only the menu's parameter changes";
        // Back to the start state, so that the next case does not inherit this choice.
        editor::startAsTheProgramDoes(p);
    }
}

TEST_F(SelectorMenus, ANewOpeningChecksTheNewValue)
{
    IKxFilterUnitMenu* menu = filterMenu(&plug(), kFilterListOsc1Left);
    platform().chooseMenuItem({"OFF (Bypass Filter)"});
    click(*menu);
    // Opening again must take the mark from the value just written, not from the one the menu had
    // when it was first opened.
    EXPECT_EQ(checks(show(*menu)), Lines{"5"});
    // Changed elsewhere: only the new value is checked.
    plug().SetParameterFromGUI(11, 4.0 / 11.0);
    // 4 is position 1 after the 3 Paul Kellett items. The mark on the bypass item has to be gone,
    // although the change did not come through the menu.
    EXPECT_EQ(checks(show(*menu)), Lines{"Tweaked Butterworth/1"});

    IKxWaveformPresetMenu* waves = waveformMenu(&plug(), kWaveformListOsc1);
    platform().chooseMenuItem({"Custom waveforms", "28: User1"});
    click(*waves);
    // Value 3 lies in the first submenu while User1 lies in the last, so the old mark has to be
    // cleared in a different submenu from the one that gets the new mark.
    plug().SetParameterFromGUI(1, 3.0 / 42.0);
    EXPECT_EQ(checks(show(*waves)), Lines{"Basic Waveforms/3"});
}

// Answers that write nothing: all 157 values stay as they were.
TEST_F(SelectorMenus, AnswersThatWriteNothing)
{
    ZorbVexor& p = plug();
    // The last two menus use the lists 3 and -1, which lie outside the named ones 0 to 2.
    std::vector<IControl*> menus = {filterMenu(&p, kFilterListOsc1Left), filterMenu(&p, kFilterListFx1),
        waveformMenu(&p, kWaveformListOsc1), lfoMenu(&p, kLfoListOsc2), noteModeMenu(), waveformMenu(&p, 3),
        lfoMenu(&p, -1)};
    // A submenu's title, which is no choice, where the menu has one.
    const int titles[] = {0, 2, 4, -1, 4, 0, -1};
    const std::vector<double> before = values();
    for (std::size_t k = 0; k < menus.size(); ++k) {
        SCOPED_TRACE(k);
        platform().dismissMenu();
        EXPECT_FALSE(click(*menus[k]).empty());
        // An index past the end of these menus, the longest of which has six main entries.
        platform().chooseMenuIndex({99});
        click(*menus[k]);
        if (titles[k] >= 0) {
            platform().chooseMenuIndex({titles[k]});
            click(*menus[k]);
        }
        EXPECT_EQ(values(), before);
    }
    // Shows that the scripted answers were used up, so the values stayed the same in spite of the
    // answers and not for want of them.
    EXPECT_EQ(platform().pendingAnswers(), 0);
    // Lists outside 0..2 have a menu but no parameter.
    platform().chooseMenuItem({"Basic Waveforms", "07: Sawtooth"});
    click(*menus[5]);
    platform().chooseMenuItem({"Sine (Inverted)"});
    click(*menus[6]);
    EXPECT_EQ(values(), before);

    // A local object, so the fixture's own platform is put back below before this one goes out of
    // scope.
    ForeignMenuPlatform foreign;
    graphics().SetPlatform(&foreign);
    for (IControl* menu : menus)
        click(*menu);
    graphics().SetPlatform(&mPlatform);
    EXPECT_EQ(values(), before);
}

// The classes' own rules for main-menu items, below what any platform lets
// through: only "OFF" of an oscillator filter menu, only the first three of
// the note-mode menu.
template <class Menu>
struct RuleProbe : Menu {
    using Menu::applyChoice;
    using Menu::Menu;
};

TEST_F(SelectorMenus, MainMenuItemsFollowEachClassRule)
{
    using Choice = IKxDropDownMenu::Choice;
    ZorbVexor& p = plug();
    const std::vector<double> before = values();

    // Built directly instead of through the helpers, because the probe classes are needed to reach
    // applyChoice.
    auto* fx = attach(
        new RuleProbe<IKxFilterUnitMenu>(&p, &p, kFilterListFx1, kX, kY, &mText, &mFieldImage, COLOR_TRANSPARENT));
    auto* osc = attach(
        new RuleProbe<IKxFilterUnitMenu>(&p, &p, kFilterListOsc1Left, kX, kY, &mText, &mFieldImage, COLOR_TRANSPARENT));
    auto* notes = attach(new RuleProbe<IKxNoteModePresetMenu>(&p, kX, kY, &mText, &mFieldImage, COLOR_TRANSPARENT));
    auto* waves = attach(new RuleProbe<IKxWaveformPresetMenu>(&p, &p, kWaveformListOsc1, kX, kY, &mText, &mFieldImage,
        COLOR_TRANSPARENT));
    // Opened once and dismissed, so that the menus have their items before choices are applied to
    // them, without a value being written.
    for (IKxDropDownMenu* menu : std::vector<IKxDropDownMenu*>{fx, osc, notes, waves}) {
        platform().dismissMenu();
        menu->doPopupMenu(); // builds it
    }
    // 0 and 3 are submenu titles and 4 and 5 lie past the four entries. 5 is the bypass position
    // of an oscillator menu, which an effect menu must not accept.
    for (int index : {0, 3, 4, 5})
        fx->applyChoice({.kind = Choice::kTopLevel, .index = index});
    for (int index : {0, 4})
        osc->applyChoice({.kind = Choice::kTopLevel, .index = index});
    // 3 to 5 are submenu titles right after the three plain items, and -1 is no position at all.
    for (int index : {3, 4, 5, -1})
        notes->applyChoice({.kind = Choice::kTopLevel, .index = index});
    waves->applyChoice({.kind = Choice::kTopLevel, .index = 0});
    // One past the last mode, 14. A choice by value has its range checked as well.
    notes->applyChoice({.kind = Choice::kValue, .value = 15});
    EXPECT_EQ(values(), before);

    // These two choices are allowed and do write, which shows that the silence above comes from
    // the rules and not from a probe that cannot write.
    osc->applyChoice({.kind = Choice::kTopLevel, .index = 5});
    EXPECT_EQ(normalized(11), 1.0);
    notes->applyChoice({.kind = Choice::kTopLevel, .index = 1});
    EXPECT_EQ(normalized(89), 1.0 / 14.0);
}

} // namespace
