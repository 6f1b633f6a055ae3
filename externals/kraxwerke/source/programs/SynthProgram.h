#pragma once

#include "KXSynthProgram.h"
#include "ParameterTags.h"

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

namespace Kraxwerke {

class Distortion;

// One entry of a program's parameter map.
struct Parameter {
    double value = 0.0; // never read
    std::string name;   // the tag's file key
    Synth::eParameterTags tag = Synth::kNumParams;
};

// One program: its record, name, description and the map from file keys to
// tags. Runs on the main thread only and may allocate.
class SynthProgram {
public:
    // The ranges the editor gives the two parameters whose record values
    // are not normalised.
    static constexpr double kBassLayerAmountMax = 1.259;
    static constexpr double kFilterCutoffMinHz = 20.0;
    static constexpr double kFilterCutoffMaxHz = 21000.0;
    static constexpr double kFilterCutoffShape = 5.0;

    // Names are cut to this many bytes when a file is read.
    static constexpr std::size_t kMaxNameBytes = 32;

    // The default program, "Basic Bass Drum".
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

    // A null pointer leaves the text as it was.
    void setProgramName(const char* name);
    const std::string& getProgramName() const { return mProgramName; }
    void setDescription(const char* description);
    const std::string& getDescription() const { return mDescription; }

    KXSynthProgram& getSynthProgram() { return mProgram; }
    const KXSynthProgram& getSynthProgram() const { return mProgram; }

    // The stored value of tags 0..143, or with normalized false the value in
    // display units; 0.0 for every other tag.
    double getParameterValue(Synth::eParameterTags tag, bool normalized) const;
    // Stores the value held to 0..1 (anything not finite as 0) in the tag's
    // field; other tags are ignored.
    void setParameterValue(Synth::eParameterTags tag, double value);

    // The catalogue curve of the program's distortion type, then the stored
    // value of every tag 0..156: what a factory preset is built from.
    std::vector<double> getDataVector(const Distortion& distortion) const;

    // The program as a source snippet that creates a preset.
    void saveWdlProgram(std::FILE* file) const;

    // --- Program text files (SynthProgramFile.cpp).
    // Writes the program section; true only when the whole file was written.
    bool saveProgram(const std::string& path, const std::string& curveText, const std::string& waveText) const;
    // Appends the program section to out.
    void writeProgram(std::string& out, const std::string& curveText, const std::string& waveText) const;
    // False, with nothing changed, for a file that cannot be opened or holds
    // nothing of a program. curveText receives the curve line, if any.
    bool loadProgram(const std::string& path, std::string& curveText);
    bool readProgram(std::istream& in, std::string& curveText);

private:
    // floor(42 v + 0.5) of a distortion type selector; -1 when v is not finite.
    static int distortionTypeIndex(double v);
    // The limits of setParameterValue, on any record.
    static void storeLimited(KXSynthProgram& record, Synth::eParameterTags tag, double value);

    KXSynthProgram mProgram;
    std::string mProgramName;
    std::string mDescription;
    std::vector<Parameter> mParamMap;
};

} // namespace Kraxwerke
