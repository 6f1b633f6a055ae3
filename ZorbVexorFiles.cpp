#include "ZorbVexor.h"

#include "FileBackup.h"
#include "IGraphics.h"
#include "RegularFile.h"
#include "SynthProgram.h"
#include "TextFile.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

using namespace Kraxwerke;

std::string ZorbVexor::GetLastSelectedProgramFile()
{
    return mConfig.lastSelectedProgramFile;
}

bool ZorbVexor::SaveProgAsKX(const std::string& path)
{
    SynthProgram program;
    Distortion::CurveCopy curve;
    std::vector<double> wave;
    std::string configText;
    {
        // The mutex only while the state is copied: the file is made and
        // written without it, so no block waits on the disk, and it still
        // holds the one state copied here.
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        curve = mDistoFxUnit.getDisplayChain().getDistortion().copyCurve();
        wave = mWaveformProvider.getWaveData(mProgram.osc1params.waveform);
        program.setProgramName(GetPresetName(GetCurrentPresetIdx()));
        program.getSynthProgram() = mProgram;
        // The section records the path chosen before this save.
        mConfig.appendConfig(configText);
        PlugConfig::setText(mConfig.lastSelectedProgramFile, path.c_str());
    }
    // The program part, then the section, written as one file: a failed
    // write leaves the old file whole.
    std::string text;
    program.writeProgram(text, Distortion::getLutDataString(curve), WaveformProvider::waveDataText(wave));
    text += configText;
    return !path.empty() && writeTextFile(path, text);
}

void ZorbVexor::LoadProgFromKX(const std::string& path)
{
    // Read and parsed before the mutex is taken, so no block waits on the
    // disk, then applied between two blocks. The readers refuse a FIFO or
    // device, and a file over their bound, as a file that cannot be opened.
    SynthProgram program;
    std::string curveText;
    const bool loaded = program.loadProgram(path, curveText);
    std::optional<std::vector<double>> curve;
    if (loaded && !curveText.empty())
        curve = Distortion::parseCurveText(curveText);
    const std::optional<PlugConfig::Entries> config = PlugConfig::readConfig(path);

    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    if (loaded) {
        mProgram = program.getSynthProgram();
        for (int tag = 0; tag < kNumParams; ++tag) {
            double v = program.getParameterValue(static_cast<Synth::eParameterTags>(tag), true);
            // Whatever the reader hands on, no value that is not finite
            // reaches the engine.
            if (!std::isfinite(v))
                v = 0.0;
            if (IGraphics* gui = GetGUI())
                gui->SetParameterFromPlug(tag, v, true);
            GetParam(tag)->SetNormalized(v);
            InternalParamChange(tag);
        }
        if (!curveText.empty()) {
            if (curve) {
                const int points = static_cast<int>(curve->size());
                mDistoFxUnit.getDisplayChain().getDistortion().setLutData(curve->data(), points);
                mDistoFxUnit.getAudioChain().getDistortion().setLutData(curve->data(), points);
            }
            updateDistoCurveDisplay();
        }
        ModifyCurrentPreset(program.getProgramName().c_str());
    }
    PlugConfig::setText(mConfig.lastSelectedProgramFile, path.c_str());
    if (!config)
        return;
    mConfig.applyConfig(*config);
    switch (mConfig.visibleTabIndex()) {
    case kAboutTab:
        onAboutTab();
        break;
    case kScopeTab:
        onScopeTab();
        break;
    case kPlugTab:
        onPlugTab();
        break;
    default:
        break;
    }
}

PresetFile::Identity ZorbVexor::presetIdentity() const
{
    return {GetUniqueID(), GetEffectVersion(true), NParams()};
}

bool ZorbVexor::SaveProgAsFXP(const std::string& path)
{
    if (path.empty())
        return false;
    ByteChunk payload;
    InitChunkWithIPlugVer(&payload);
    if (!SerializeState(&payload))
        return false;
    const std::vector<uint8_t> file = PresetFile::write(presetIdentity(), GetPresetName(GetCurrentPresetIdx()), payload);
    return writeTextFile(path, std::string(file.begin(), file.end()));
}

bool ZorbVexor::LoadProgFromFXP(const std::string& path)
{
    std::FILE* in = openRegularFile(path);
    if (in == nullptr)
        return false;
    // The size is checked before anything is allocated for it.
    long size = -1;
    if (std::fseek(in, 0, SEEK_END) == 0)
        size = std::ftell(in);
    ByteChunk file;
    bool complete = false;
    if (size >= PresetFile::kMinFileSize && size <= PresetFile::kMaxFileSize && std::fseek(in, 0, SEEK_SET) == 0) {
        file.Resize(static_cast<int>(size));
        complete = std::fread(file.GetBytes(), 1, static_cast<std::size_t>(size), in) == static_cast<std::size_t>(size);
    }
    std::fclose(in);
    return complete && LoadProgFromFXPBuffer(file);
}

bool ZorbVexor::LoadProgFromFXPBuffer(ByteChunk& file)
{
    const std::optional<PresetFile::Contents> contents = PresetFile::read(file, presetIdentity());
    if (!contents)
        return false;
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    if (contents->chunkForm) {
        if (UnserializeState(&file, contents->statePos) != file.Size())
            return false;
        ModifyCurrentPreset(contents->name.c_str());
        InformHostOfProgramChange();
        return true;
    }
    // The parameter form: the values, with the current curve and
    // configuration, become the current slot, which then applies them to the
    // whole engine.
    for (int tag = 0; tag < kNumParams; ++tag)
        GetParam(tag)->SetNormalized(contents->values[static_cast<std::size_t>(tag)]);
    ModifyCurrentPreset(contents->name.c_str());
    return RestorePreset(GetCurrentPresetIdx());
}

std::string ZorbVexor::createFileBackup(const std::string& path)
{
    return createFileBackup(path, std::time(nullptr));
}

std::string ZorbVexor::createFileBackup(const std::string& path, std::time_t time)
{
    return FileBackup::create(path, time);
}

std::string ZorbVexor::getFileTimeStampStr()
{
    return getFileTimeStampStr(std::time(nullptr));
}

std::string ZorbVexor::getFileTimeStampStr(std::time_t time)
{
    return FileBackup::timeStamp(time);
}

bool ZorbVexor::CanLoadWaveform()
{
    return mWaveformProvider.canLoadWaveform(mProgram.osc1params.waveform);
}

void ZorbVexor::LoadWaveform(const std::string& path)
{
    const double selection = mProgram.osc1params.waveform;
    if (mWaveformProvider.canLoadWaveform(selection))
        mWaveformProvider.loadWaveformAction(selection, path.c_str());
}
