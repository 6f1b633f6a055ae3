// The program section of program text files: writing and reading.

#include "SynthProgram.h"

#include "Distortion.h"
#include "FilterUti.h"
#include "NumberText.h"
#include "ProgramFile.h"
#include "ProgramTextLines.h"
#include "TextFile.h"
#include "Utf8Text.h"
#include "WaveformProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>

namespace Kraxwerke {

namespace {

// How a tag's value is written and read.
enum class ValueForm {
    kNumber,          // "%g", read back held to 0..1
    kWaveform,        // waveform name
    kDistortionType,  // distortion type name
    kFilterMode,      // filter effect type name
    kFilterCutoffHz,  // "%g" of hertz; read back normalised
    kBassLayerAmount, // "%g" of 0..1.259; read back normalised
};

struct SpecialForm {
    Synth::eParameterTags tag;
    ValueForm form;
};

constexpr SpecialForm kSpecialForms[] = {
    {Synth::kOscWaveform1, ValueForm::kWaveform},
    {Synth::kOscWaveform2, ValueForm::kWaveform},
    {Synth::kOscWaveform3, ValueForm::kWaveform},
    {Synth::kDistortionType, ValueForm::kDistortionType},
    {Synth::kFilterMode1, ValueForm::kFilterMode},
    {Synth::kFilterMode2, ValueForm::kFilterMode},
    {Synth::kFilterCutoff, ValueForm::kFilterCutoffHz},
    {Synth::kBassLayerAmount, ValueForm::kBassLayerAmount},
};

ValueForm formOf(Synth::eParameterTags tag)
{
    for (const SpecialForm& s : kSpecialForms)
        if (s.tag == tag)
            return s.form;
    return ValueForm::kNumber;
}

// Written for a type index that names no type.
constexpr const char* kUnknownDistortionName = "Distortion";
constexpr int kNumberPrecision = 6;

// "key = value;": the value runs from two characters after the first "="
// to the first ";", and must not be empty. Nothing is trimmed.
struct KeyValue {
    std::size_t equals = 0;
    std::string_view value;
};

bool findValue(std::string_view line, KeyValue& kv)
{
    const std::size_t p = line.find('=');
    const std::size_t q = line.find(';');
    if (q == std::string_view::npos || p == std::string_view::npos || q <= p + 2)
        return false;
    kv.equals = p;
    kv.value = line.substr(p + 2, q - p - 2);
    return true;
}

// A key line also needs room for a key: the key is the text before the "="
// less its last character (the blank of " = ").
bool splitLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    KeyValue kv;
    if (!findValue(line, kv) || kv.equals < 3)
        return false;
    key = line.substr(0, kv.equals - 1);
    value = kv.value;
    return true;
}

// The C number reader's rules, on a value that may hold a NUL.
double readNumber(std::string_view value)
{
    return NumberText::parse(std::string(value).c_str());
}

// n of the cutoff's shape-5 law over 20..21000 Hz. Values up to 1 are taken
// as already normalised; anything not finite gives 0.
double normalisedCutoff(double x)
{
    if (x <= 1.0)
        return x;
    if (!std::isfinite(x) || x <= SynthProgram::kFilterCutoffMinHz)
        return 0.0;
    if (x >= SynthProgram::kFilterCutoffMaxHz)
        return 1.0;
    const double span = SynthProgram::kFilterCutoffMaxHz - SynthProgram::kFilterCutoffMinHz;
    return std::pow((x - SynthProgram::kFilterCutoffMinHz) / span, 1.0 / SynthProgram::kFilterCutoffShape);
}

double waveformSelector(std::string_view name)
{
    return WaveformProvider::getWaveformSel(WaveformProvider::getWaveformType(std::string(name).c_str()));
}

void appendLine(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key);
    out.append(" = ");
    out.append(value);
    out.append(";\n");
}

} // namespace

void SynthProgram::writeProgram(std::string& out, const std::string& curveText, const std::string& waveText) const
{
    // A ";" or a line break in the name would end its line early.
    std::string name = mProgramName;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ';' || c == '\r' || c == '\n'; }, ' ');
    appendLine(out, "Name", name);

    char number[64];
    for (int t = 0; t < Synth::kNumParams; ++t) {
        const auto tag = static_cast<Synth::eParameterTags>(t);
        const double v = getParameterValue(tag, true);
        const char* text = number;
        switch (formOf(tag)) {
        case ValueForm::kWaveform:
            text = WaveformProvider::getWaveformText(v);
            break;
        case ValueForm::kDistortionType: {
            const int type = distortionTypeIndex(v);
            text = type >= 0 && type < Types::kNumDistortionTypes ? Types::kDistortionTypeNames[type]
                                                                 : kUnknownDistortionName;
            break;
        }
        case ValueForm::kFilterMode:
            text = FilterUti::getFilterModeText(v);
            break;
        case ValueForm::kNumber:
        case ValueForm::kFilterCutoffHz:
        case ValueForm::kBassLayerAmount:
            NumberText::formatG(number, sizeof number, v, kNumberPrecision);
            break;
        }
        appendLine(out, getParameterNameText(tag), text);
    }
    appendLine(out, File::kLutDataString, curveText);
    appendLine(out, File::kWaveDataString, waveText);
}

bool SynthProgram::saveProgram(const std::string& path, const std::string& curveText,
                               const std::string& waveText) const
{
    if (path.empty())
        return false;
    std::string text;
    text.reserve(curveText.size() + waveText.size() + 8192);
    writeProgram(text, curveText, waveText);
    return writeTextFile(path, text);
}

bool SynthProgram::loadProgram(const std::string& path, std::string& curveText)
{
    if (path.empty())
        return false;
    // A FIFO, device or folder is refused at once, and so is a file over the
    // bound.
    std::FILE* file = openProgramTextFile(path);
    if (file == nullptr)
        return false;
    FileReadBuffer buffer(file);
    std::istream in(&buffer);
    const bool read = readProgram(in, curveText);
    std::fclose(file);
    return read;
}

bool SynthProgram::readProgram(std::istream& in, std::string& curveText)
{
    // Everything goes into copies, committed only when the input held at
    // least one line of a program: anything else leaves the object as it was.
    KXSynthProgram record = mProgram;
    std::string name = mProgramName;
    std::string curve = curveText;
    bool counted = false;

    // A file without these lines leaves them at 0.
    record.fm.rmOsc2 = 0.0;
    record.osc1params.lfoWaveWidth = 0.0;
    record.osc2params.lfoWaveWidth = 0.0;
    record.osc3params.lfoWaveWidth = 0.0;

    BoundedLineReader reader(in);
    std::string line;
    bool tooLong = false;
    for (bool first = true; reader.next(line, tooLong); first = false) {
        if (tooLong)
            continue;
        std::string_view key;
        std::string_view value;
        if (first) {
            // The first line names the program, whatever its key.
            if (splitLine(line, key, value))
                name = utf8Prefix(value.substr(0, value.find('\0')), kMaxNameBytes);
            continue;
        }
        KeyValue curveLine;
        if (line.find(File::kLutDataString) != std::string::npos && findValue(line, curveLine)) {
            curve = curveLine.value;
            counted = true;
            continue;
        }
        if (!splitLine(line, key, value))
            continue;
        const Synth::eParameterTags tag = getParameterTag(std::string(key));
        if (tag >= Synth::kNumParams)
            continue;
        counted = true;
        double* field = record.getParamField(tag);
        switch (formOf(tag)) {
        case ValueForm::kWaveform:
            *field = waveformSelector(value);
            break;
        case ValueForm::kDistortionType:
            *field = Distortion::getDistortionType(std::string(value)) / static_cast<double>(Distortion::kNumTypes);
            break;
        case ValueForm::kFilterMode:
            *field = FilterUti::getFilterModeSel(FilterUti::getFilterMode(value));
            break;
        case ValueForm::kFilterCutoffHz:
            storeLimited(record, tag, normalisedCutoff(readNumber(value)));
            break;
        case ValueForm::kBassLayerAmount:
            // The file holds the parameter's own value; the record after a
            // load holds it normalised, as the factory records do.
            storeLimited(record, tag, readNumber(value) / kBassLayerAmountMax);
            break;
        case ValueForm::kNumber:
            storeLimited(record, tag, readNumber(value));
            break;
        }
    }
    if (!counted || reader.overSize())
        return false;
    mProgram = record;
    mProgramName = std::move(name);
    curveText = std::move(curve);
    return true;
}

} // namespace Kraxwerke
