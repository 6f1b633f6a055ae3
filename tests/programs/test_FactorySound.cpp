// Every factory program played through the voice engine, one case per menu
// group; the checks themselves live in ProgramChecks.h, shared with the
// review tool, so that what passes here is what the review files show.

#include "PresetMenuGroup.h"
#include "ProgramChecks.h"
#include "SynthProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using Kraxwerke::PresetMenuGroup;
using Kraxwerke::SynthProgram;

namespace Kraxwerke {

void PrintTo(const PresetMenuGroup& g, std::ostream* os)
{
    *os << g.name << " (" << g.firstIndex << " to " << g.endIndex - 1 << ")";
}

} // namespace Kraxwerke

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;

struct Catalogue {
    std::vector<SynthProgram> programs;
    std::vector<PresetMenuGroup> groups;
};

const Catalogue& catalogue()
{
    static const Catalogue c = [] {
        Catalogue built;
        built.programs = SynthProgram::getFreePrograms(&built.groups);
        return built;
    }();
    return c;
}

// "Drums & FX" -> "DrumsAndFX": a case name of letters and digits.
std::string caseName(const char* menuName)
{
    std::string name;
    bool capital = true;
    for (const char* c = menuName; *c != '\0'; ++c) {
        if (*c == '&') {
            name += "And";
            capital = true;
        } else if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            capital = false;
        } else {
            capital = true;
        }
    }
    return name;
}

std::string where(int index, const ProgramChecks::Outcome& o)
{
    return "program " + std::to_string(index) + " \"" + catalogue().programs[index].getProgramName() + "\", segment "
           + ProgramChecks::kSegmentNames[o.segment] + ", " + ProgramChecks::info(o.check).name + ": ";
}

class FactorySound : public testing::TestWithParam<PresetMenuGroup> {};

TEST_P(FactorySound, Engine)
{
    const PresetMenuGroup& group = GetParam();
    VoiceEngineRig rig(kRate, kBlock);
    for (int index = group.firstIndex; index < group.endIndex; ++index) {
        const ProgramChecks::Report report =
            ProgramChecks::playAndCheck(rig, index, catalogue().programs[index].getSynthProgram());
        for (const ProgramChecks::Outcome& o : report.outcomes)
            EXPECT_FALSE(o.failed()) << where(index, o) << o.measured;
        for (const ProgramChecks::KnownMiss& m : ProgramChecks::kKnownMisses) {
            if (m.index != index)
                continue;
            bool missed = false;
            for (const ProgramChecks::Outcome& o : report.outcomes)
                missed = missed || (o.check == m.check && !o.passed);
            EXPECT_TRUE(missed) << "program " << index << " passes \"" << ProgramChecks::info(m.check).name
                                << "\" in every segment now; take it off the known misses";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, FactorySound, testing::ValuesIn(catalogue().groups),
                         [](const testing::TestParamInfo<PresetMenuGroup>& info) { return caseName(info.param.name); });

} // namespace
