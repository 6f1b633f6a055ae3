#include "ZorbVexor.h"

#include "FileBackup.h"
#include "IGraphics.h"
#include "RegularFile.h"
#include "SynthProgram.h"
#include "TextFile.h"

#include <cmath>
#include <cstdio>
#include <mutex>

using namespace Kraxwerke;

std::string ZorbVexor::GetLastSelectedProgramFile()
{
    return mConfig.lastSelectedProgramFile;
}

bool ZorbVexor::SaveProgAsKX(const std::string& path)
{
    // The whole save under the mutex, so the file holds one state. Nothing
    // here can block on the target: a FIFO or device there is refused.
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    const std::string curveText = mDistoFxUnit.getDisplayChain().getDistortion().getLutDataString();
    const std::string waveText = mWaveformProvider.getWaveDataString(mProgram.osc1params.waveform);
    SynthProgram program;
    program.setProgramName(GetPresetName(GetCurrentPresetIdx()));
    program.getSynthProgram() = mProgram;
    // The program part, then the section with the path chosen before this
    // save, written as one file: a failed write leaves the old file whole.
    std::string text;
    program.writeProgram(text, curveText, waveText);
    mConfig.appendConfig(text);
    const bool written = !path.empty() && writeTextFile(path, text);
    PlugConfig::setText(mConfig.lastSelectedProgramFile, path.c_str());
    return written;
}

void ZorbVexor::LoadProgFromKX(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    SynthProgram program;
    std::string curveText;
    // A FIFO or device would block the reader while the audio waits on the
    // mutex; the reader counts it as a file that cannot be opened.
    if (program.loadProgram(path, curveText)) {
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
            mDistoFxUnit.getDisplayChain().getDistortion().setLutDataString(curveText);
            mDistoFxUnit.getAudioChain().getDistortion().setLutDataString(curveText);
            updateDistoCurveDisplay();
        }
        ModifyCurrentPreset(program.getProgramName().c_str());
    }
    PlugConfig::setText(mConfig.lastSelectedProgramFile, path.c_str());
    if (!mConfig.loadConfig(path))
        return;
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
