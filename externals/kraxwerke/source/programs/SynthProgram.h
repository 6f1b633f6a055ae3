#pragma once

#include "KXSynthProgram.h"
#include "ParameterTags.h"

#include <string>
#include <vector>

namespace Kraxwerke {

// One entry of a program's parameter map.
struct Parameter {
    double value = 0.0; // never read
    std::string name;   // the tag's file key
    Synth::eParameterTags tag = Synth::kNumParams;
};

// One program: its record and the map from file keys to tags.
class SynthProgram {
public:
    SynthProgram();
    virtual ~SynthProgram() = default;

    // One entry per tag, the three oscillators' like parameters side by side.
    void initParamMap();

    // The file key of a tag, owned by this object; null when no entry has it.
    const char* getParameterNameText(Synth::eParameterTags tag) const;
    // The tag whose file key equals the text exactly; kNumParams when none.
    Synth::eParameterTags getParameterTag(const std::string& name) const;
    // The record path of tags 0..143; "Unknown" for every other value.
    const char* getParameterCodeName(Synth::eParameterTags tag) const;

    const std::vector<Parameter>& getParamMap() const { return mParamMap; }

private:
    KXSynthProgram mProgram;
    std::vector<Parameter> mParamMap;
};

} // namespace Kraxwerke
