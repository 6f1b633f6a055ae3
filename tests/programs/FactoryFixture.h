#pragma once

// Shared pieces of the program-block, catalogue and factory-program tests.

#include "FactoryProgramData.h"
#include "KXSynthProgram.h"
#include "ProgramFields.h"
#include "SynthProgram.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own

#include <map>
#include <string>

namespace FactoryTest {

using Kraxwerke::KXSynthProgram;
using Kraxwerke::SynthProgram;
namespace Synth = Kraxwerke::Synth;

// A field named by its code name; a misspelt name does not compile.
struct CodeName {
    int tag;
    consteval CodeName(const char* name) : tag(Kraxwerke::Factory::tagOfCodeName(name)) {}
};

// One expected field and its value.
struct Expect {
    int tag;
    double value;
    constexpr Expect(CodeName name, double v) : tag(name.tag), value(v) {}
    constexpr Expect(int t, double v) : tag(t), value(v) {}
};

inline const char* codeName(int tag)
{
    return Synth::kCodeNames[tag];
}

inline double field(const KXSynthProgram& r, int tag)
{
    return *r.getParamField(tag);
}

// A record whose 144 tagged fields all hold the same marker.
inline KXSynthProgram filledRecord(double marker)
{
    KXSynthProgram r;
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag)
        *r.getParamField(tag) = marker;
    return r;
}

// Tag -> value in `after` of every tagged field that differs between the two.
inline std::map<int, double> changedFields(const KXSynthProgram& before, const KXSynthProgram& after)
{
    std::map<int, double> changed;
    for (int tag = 0; tag < Synth::kNumUsedParams; ++tag)
        if (!(field(before, tag) == field(after, tag)))
            changed[tag] = field(after, tag);
    return changed;
}

inline std::string describeFields(const std::map<int, double>& fields)
{
    std::string text;
    for (const auto& [tag, value] : fields)
        text += std::string(" ") + codeName(tag) + "=" + std::to_string(value);
    return text;
}

inline SynthProgram buildProgram(int index)
{
    SynthProgram p;
    p.buildFactoryProgram(index);
    return p;
}

} // namespace FactoryTest
