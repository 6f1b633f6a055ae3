// The program section of program text files: writing and reading.

#include "SynthProgram.h"

#include "Distortion.h"
#include "FilterUti.h"
#include "NumberText.h"
#include "ProgramFile.h"
#include "RegularFile.h"
#include "TextFile.h"
#include "Utf8Text.h"
#include "WaveformProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <streambuf>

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

// Bounds that keep any input cheap: the longest real line (the waveform
// data) is about 53 KB.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

// Lines end at LF; a CR before it stays in the line. A line longer than
// kMaxLineBytes is consumed but comes back empty and marked, and reading
// ends after kMaxFileBytes (a line cut there is dropped).
class BoundedLineReader {
public:
    explicit BoundedLineReader(std::istream& in)
        : mIn(in)
        , mChunk(std::make_unique_for_overwrite<char[]>(kReadChunk))
    {
    }

    // False when no further line exists.
    bool next(std::string& line, bool& tooLong)
    {
        line.clear();
        tooLong = false;
        bool any = false;
        for (;;) {
            if (mPos == mEnd && !fill())
                return any && !mCapped;
            const char* start = mChunk.get() + mPos;
            const std::size_t avail = mEnd - mPos;
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
            const std::size_t take = lf ? static_cast<std::size_t>(lf - start) : avail;
            if (!tooLong) {
                if (line.size() + take > kMaxLineBytes) {
                    tooLong = true;
                    line.clear();
                } else {
                    line.append(start, take);
                }
            }
            any = true;
            mPos += lf ? take + 1 : take;
            if (lf)
                return true;
        }
    }

private:
    bool fill()
    {
        if (mTotal >= kMaxFileBytes) {
            mCapped = true;
            return false;
        }
        const auto want = static_cast<std::streamsize>(std::min(kReadChunk, kMaxFileBytes - mTotal));
        // The stream turns a read error (a folder, say) into its end.
        mIn.read(mChunk.get(), want);
        const std::streamsize got = mIn.gcount();
        if (got <= 0)
            return false;
        mPos = 0;
        mEnd = static_cast<std::size_t>(got);
        mTotal += mEnd;
        return true;
    }

    std::istream& mIn;
    std::unique_ptr<char[]> mChunk;
    std::size_t mPos = 0;
    std::size_t mEnd = 0;
    std::size_t mTotal = 0;
    bool mCapped = false;
};

// An input stream's buffer over a file opened as a regular file only. It
// holds at most one byte itself: reads of a block go straight to the file.
class FileReadBuffer final : public std::streambuf {
public:
    explicit FileReadBuffer(std::FILE* file) : mFile(file) {}

private:
    int_type underflow() override
    {
        if (std::fread(&mByte, 1, 1, mFile) != 1)
            return traits_type::eof();
        setg(&mByte, &mByte, &mByte + 1);
        return traits_type::to_int_type(mByte);
    }

    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        std::streamsize taken = 0;
        if (count > 0 && gptr() < egptr()) {
            *out = *gptr();
            gbump(1);
            taken = 1;
        }
        if (count > taken)
            taken += static_cast<std::streamsize>(
                std::fread(out + taken, 1, static_cast<std::size_t>(count - taken), mFile));
        return taken;
    }

    std::FILE* mFile;
    char mByte = 0;
};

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
    // A FIFO, device or folder is refused at once: the caller may hold the
    // plug-in's mutex, which the audio thread waits on.
    std::FILE* file = openRegularFile(path);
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
    if (!counted)
        return false;
    mProgram = record;
    mProgramName = std::move(name);
    curveText = std::move(curve);
    return true;
}

} // namespace Kraxwerke
