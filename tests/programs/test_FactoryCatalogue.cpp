/*
 * Builds the 128 factory programs in several ways and requires the same result each time: as a
 * list with and without menu groups, and one by one in objects that held another program. Names,
 * descriptions and the raw bytes of the records are compared, and the list test also compares the
 * parameter maps. The last test follows a program derived from another derived program.
 */
#include "FactoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace FactoryTest;
using namespace Kraxwerke;

namespace {

void expectSamePrograms(const std::vector<SynthProgram>& a, const std::vector<SynthProgram>& b)
{
    // Stops before the loop when the lengths differ, since the loop indexes both lists by the
    // length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].getProgramName(), b[i].getProgramName()) << i;
        EXPECT_EQ(a[i].getDescription(), b[i].getDescription()) << i;
        // Comparing bytes covers the whole record, not just chosen fields, and also catches a
        // change from 0.0 to -0.0.
        EXPECT_EQ(std::memcmp(&a[i].getSynthProgram(), &b[i].getSynthProgram(), sizeof(KXSynthProgram)), 0) << i;
        const std::vector<Parameter>& ma = a[i].getParamMap();
        const std::vector<Parameter>& mb = b[i].getParamMap();
        ASSERT_EQ(ma.size(), mb.size()) << i;
        for (std::size_t k = 0; k < ma.size(); ++k) {
            EXPECT_EQ(ma[k].name, mb[k].name) << i << " entry " << k;
            EXPECT_EQ(ma[k].tag, mb[k].tag) << i << " entry " << k;
        }
    }
}

} // namespace

TEST(FactoryCatalogue, GroupsReplaceWhatTheListHeld)
{
    // Three stale groups go in. If the call appended to the list, 15 would come out where 12 are
    // expected.
    std::vector<PresetMenuGroup> groups = {{"a", 1, 2}, {"b", 3, 4}, {"c", 5, 6}};
    const std::vector<SynthProgram> programs = SynthProgram::getFreePrograms(&groups);
    ASSERT_EQ(programs.size(), 128u);
    EXPECT_EQ(programs.front().getProgramName(), "Basic Bass Drum 1");
    EXPECT_EQ(programs.back().getProgramName(), "1980 Game-Nation");

    // endIndex is one past the last program, so each group starts where the one before it ends,
    // from 0 up to 128.
    const PresetMenuGroup expected[] = {{"Basic Kicks", 0, 15}, {"Hardcore Kicks", 15, 31},
        {"Industrial Kicks", 31, 54}, {"Drums & FX", 54, 64}, {"Basses", 64, 77}, {"String Instruments", 77, 82},
        {"Wind Instruments", 82, 88}, {"Pads", 88, 96}, {"Synth Sounds", 96, 115}, {"Mallet and Bells", 115, 118},
        {"Chord Sounds", 118, 123}, {"Arpeggiators", 123, 128}};
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_STREQ(groups[g].name, expected[g].name) << g;
        EXPECT_EQ(groups[g].firstIndex, expected[g].firstIndex) << g;
        EXPECT_EQ(groups[g].endIndex, expected[g].endIndex) << g;
    }

    // Without a list the same programs come out, and building again changes nothing.
    expectSamePrograms(SynthProgram::getFreePrograms(nullptr), programs);
}

TEST(FactoryCatalogue, BuildersIgnoreWhatTheObjectHeld)
{
    const std::vector<SynthProgram> programs = SynthProgram::getFreePrograms(nullptr);
    for (int i = 0; i < 128; ++i) {
        SynthProgram p;
        // Fills the object with a different program first: i = 100 gives 137 % 128 = 9, and the
        // offset of 37 never leads back to i. A field that the builder left unset would keep the
        // other program's value and show up below.
        p.buildFactoryProgram((i + 37) % 128);
        (p.*Factory::factoryBuilder(i))();
        EXPECT_EQ(p.getProgramName(), programs[i].getProgramName()) << i;
        EXPECT_EQ(p.getDescription(), programs[i].getDescription()) << i;
        EXPECT_EQ(std::memcmp(&p.getSynthProgram(), &programs[i].getSynthProgram(), sizeof(KXSynthProgram)), 0) << i;
    }
}

TEST(FactoryCatalogue, NestedDerivationKeepsTheOwnName)
{
    const SynthProgram p = buildProgram(106);
    EXPECT_EQ(p.getProgramName(), "Gabber Rebellion");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(p.getDescription().rfind("Classic 90s Gabber - ", 0), 0u);
    // 106 starts from 102's whole record, which starts from 96's.
    const SynthProgram base = buildProgram(102);
    EXPECT_EQ(field(p.getSynthProgram(), Synth::kFilterCutoff), 20.0); // the lead base of 96
    EXPECT_EQ(field(base.getSynthProgram(), Synth::kFilterCutoff), 20.0);
}
