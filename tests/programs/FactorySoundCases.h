#pragma once

// The factory catalogue as the sound tests walk it, one case per menu group,
// and how a program's report is judged; shared by the engine and plug-in
// levels.

#include "PresetMenuGroup.h"
#include "ProgramChecks.h"
#include "SynthProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace Kraxwerke {

inline void PrintTo(const PresetMenuGroup& g, std::ostream* os)
{
    *os << g.name << " (" << g.firstIndex << " to " << g.endIndex - 1 << ")";
}

} // namespace Kraxwerke

namespace FactorySoundCases {

inline constexpr double kRate = 44100.0;
inline constexpr int kBlock = 32;

struct Catalogue {
    std::vector<Kraxwerke::SynthProgram> programs;
    std::vector<Kraxwerke::PresetMenuGroup> groups;
};

inline const Catalogue& catalogue()
{
    static const Catalogue c = [] {
        Catalogue built;
        built.programs = Kraxwerke::SynthProgram::getFreePrograms(&built.groups);
        return built;
    }();
    return c;
}

// "Drums & FX" -> "DrumsAndFX": a case name of letters and digits.
inline std::string caseName(const testing::TestParamInfo<Kraxwerke::PresetMenuGroup>& info)
{
    std::string name;
    bool capital = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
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

inline std::string where(int index, const ProgramChecks::Outcome& o)
{
    return "program " + std::to_string(index) + " \"" + catalogue().programs[index].getProgramName() + "\", segment "
           + ProgramChecks::kSegmentNames[o.segment] + ", " + ProgramChecks::info(o.check).name + ": ";
}

// Plays every program of the group: no check may fail beyond the known misses
// of the player's level, and each of those must still miss.
inline void expectGroupSounds(ProgramRender::Player& player, const Kraxwerke::PresetMenuGroup& group)
{
    for (int index = group.firstIndex; index < group.endIndex; ++index) {
        const ProgramChecks::Report report =
            ProgramChecks::playAndCheck(player, index, catalogue().programs[index].getSynthProgram());
        for (const ProgramChecks::Outcome& o : report.outcomes)
            EXPECT_FALSE(o.failed()) << where(index, o) << o.measured;
        for (const ProgramChecks::KnownMiss& m : ProgramChecks::kKnownMisses) {
            if (m.index != index || m.level != player.level())
                continue;
            bool missed = false;
            for (const ProgramChecks::Outcome& o : report.outcomes)
                missed = missed || (o.check == m.check && !o.passed);
            EXPECT_TRUE(missed) << "program " << index << " passes \"" << ProgramChecks::info(m.check).name
                                << "\" in every segment now; take it off the known misses";
        }
    }
}

} // namespace FactorySoundCases
