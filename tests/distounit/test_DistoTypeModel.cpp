// The distortion type menu's model: the sections, the menu order and the
// numbered names.

#include "DistoDataPresenter.h"

#include <gtest/gtest.h>

#include <map>

using namespace Kraxwerke;
using Types::eDistortionType;

namespace {

// The cast also lets the tests pass values that are no real type, such as -1 and 42.
eDistortionType type(int value) { return static_cast<eDistortionType>(value); }

} // namespace

TEST(DistoTypeModel, IndicesAndSections)
{
    const DistoDataPresenter presenter;
    // The index is the place in menu order and not the type's value: type 7 is the eleventh item,
    // at 10.
    EXPECT_EQ(presenter.getIndex(type(7)), 10) << "Hard-Overload";
    EXPECT_EQ(presenter.getIndex(type(19)), 12) << "Fuzz-Drive1";
    // Values outside 0 to 41 give 42, the number of items and so one past the last index.
    EXPECT_EQ(presenter.getIndex(type(42)), 42);
    EXPECT_EQ(presenter.getIndex(type(-1)), 42);
    EXPECT_EQ(presenter.getNumberOfItems(), 42);

    ASSERT_EQ(presenter.getSectionCount(), 7);
    EXPECT_EQ(presenter.getSection(7), nullptr);
    EXPECT_EQ(presenter.getSection(-1), nullptr);

    // A section's position is the index of its first item. Basic holds 12 items, so Fuzzy starts
    // at 12, and its one item puts Hardcore at 13. The presenter itself is the basic section,
    // which is why section s is compared with row s + 1.
    const struct {
        const char* name;
        int position;
    } expected[] = { { "Basic Section", 0 }, { "Fuzzy", 12 }, { "Hardcore", 13 }, { "Industrial", 20 },
        { "Crunchy", 21 }, { "Experimental", 27 }, { "Noisy", 36 }, { "Producer's", 39 } };
    EXPECT_EQ(presenter.name, expected[0].name);
    EXPECT_EQ(presenter.position, expected[0].position);
    for (int s = 0; s < 7; ++s) {
        const DistoDataSection* section = presenter.getSection(s);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->name, expected[s + 1].name);
        EXPECT_EQ(section->position, expected[s + 1].position);
    }
}

TEST(DistoTypeModel, EveryTypeInExactlyOneSection)
{
    const DistoDataPresenter presenter;
    std::map<int, int> seen;
    // Runs on from one section to the next, so the basic section must be visited first and the
    // others in order.
    int index = 0;
    const auto visit = [&](const DistoDataSection& section) {
        for (const DistoDataItem& item : section.items) {
            ++seen[item.type];
            // Menu order agrees with getIndex.
            EXPECT_EQ(presenter.getIndex(item.type), index++) << item.name;
            // The pointer difference is the item's place within its section, whereas getIndex
            // counts over the whole menu.
            EXPECT_EQ(section.hasItem(item.type), &item - section.items.data());
        }
    };
    visit(presenter);
    for (int s = 0; s < presenter.getSectionCount(); ++s)
        visit(*presenter.getSection(s));
    // Forty-two different values, all from 0 to 41 and each seen once, leave no room for a gap or
    // a double.
    ASSERT_EQ(seen.size(), 42u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 42);
        EXPECT_EQ(count, 1) << value;
    }
    EXPECT_EQ(presenter.hasItem(type(19)), -1) << "Fuzz-Drive1 is not at the top level";
}

TEST(DistoTypeModel, NumberedNames)
{
    // The number is the value plus one, padded to two digits: 0 gives "01" and 99 gives "100".
    // From 42 on the name is the general one, but the number still counts up.
    const struct {
        int value;
        const char* name;
    } rows[] = {
        { 0, "01: Linear" },
        { 39, "40: Gabber Heritage" },
        { 40, "41: Quorrash/P:ELVAR" },
        { 41, "42: Thrashcore/RAVLOK" },
        { 42, "43: Distortion" },
        { 98, "99: Distortion" },
        { 99, "100: Distortion" },
    };
    for (const auto& row : rows) {
        // The static function and the item must agree on the same text.
        EXPECT_EQ(DistoDataPresenter::getDistoItemName(type(row.value)), row.name);
        EXPECT_EQ(DistoDataItem(type(row.value)).getName(), row.name);
    }
    EXPECT_EQ(DistoDataItem(type(17)).name, "Transistor");
    // The name field holds the bare name, without the number that getName puts in front.
    EXPECT_EQ(DistoDataItem(type(-5)).name, "Distortion");
}
