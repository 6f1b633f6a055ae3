#include "ZorbVexor.h"

#include "CurveFileExtensions.h"
#include "DisplayPublish.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

using namespace Kraxwerke;

namespace {

// The engine's curve has this many points; the editor's are resampled to it.
constexpr int kEngineCurvePoints = Distortion::kCurvePoints;
constexpr int kLastEnginePoint = kEngineCurvePoints - 1;

void redraw(IKxDistortionCurveEditor* control, bool focusDistortion)
{
    if (control == nullptr)
        return;
    if (focusDistortion)
        control->setFocus(0);
    control->SetDirty(true);
}

} // namespace

void ZorbVexor::distoCurveAction(Types::eDistoCurveAction action)
{
    if (isPlaying()) {
        // The next block applies it; an action not yet applied is replaced.
        mPendingCurveAction.store(action, std::memory_order_relaxed);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    applyDistoCurveAction(action);
}

void ZorbVexor::updateDistoCurveGuiData()
{
    mDistoFxUnit.updateDistoGuiData(mDistoCurveScratch.data(), kDistoCurvePoints, mDistoPreviewScratch.data(),
                                    kDistoPreviewPoints);
    publishDisplayPoints(mDistoCurveGuiData, mDistoCurveScratch);
    publishDisplayPoints(mDistoPreviewGuiData, mDistoPreviewScratch);
}

void ZorbVexor::updateDistoCurveDisplay()
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    if (mDistoCurveEditor != nullptr) {
        const Distortion& curve = mDistoFxUnit.getDisplayChain().getDistortion();
        const int entries = mDistoCurveEditor->getEntryCount();
        // Entry i is the curve at point 511 i / (E - 1), read linearly between
        // its two points, so the first and last entries are the curve's ends
        // and the take below maps every point back where it came from. The
        // editor holds the curve negated.
        for (int i = 0; entries >= 2 && i < entries; ++i) {
            const double p = static_cast<double>(kLastEnginePoint) * i / (entries - 1);
            const int k = std::min(static_cast<int>(p), kLastEnginePoint);
            const double fraction = p - k;
            double v = curve.getLutValue(k);
            if (fraction > 0.0 && k < kLastEnginePoint)
                v += fraction * (curve.getLutValue(k + 1) - v);
            mDistoCurveEditor->setCurveValue(i, -v);
        }
    }
    updateDistoCurveGuiData();
    redraw(mDistoCurveEditor, true);
    redraw(mDistoCurvePreview, true);
}

void ZorbVexor::updateDistoCurveValuesFromGUI()
{
    if (mDistoCurveEditor == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    Distortion& display = mDistoFxUnit.getDisplayChain().getDistortion();
    Distortion& audio = mDistoFxUnit.getAudioChain().getDistortion();
    const int entries = mDistoCurveEditor->getEntryCount();
    if (entries < 2)
        return;
    // Engine point k is the editor's cubic at entry coordinate
    // k (E - 1) / 511: the inverse of the push.
    for (int k = 0; k < kEngineCurvePoints; ++k) {
        const double x = static_cast<double>(k) * (entries - 1) / (static_cast<double>(kLastEnginePoint) * entries);
        const double v = -mDistoCurveEditor->getCurveValue(x);
        display.setLutValue(k, v);
        audio.setLutValue(k, v);
    }
    updateDistoCurveGuiData();
    redraw(mDistoCurveEditor, false);
    redraw(mDistoCurvePreview, false);
}

void ZorbVexor::updateDistoCurveValues(bool resetFocus)
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    updateDistoCurveGuiData();
    redraw(mDistoCurveEditor, resetFocus);
    redraw(mDistoCurvePreview, resetFocus);
}

void ZorbVexor::applyUserDistoCurve()
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    mDistoFxUnit.getDisplayChain().getDistortion().applyUserData();
    mDistoFxUnit.getAudioChain().getDistortion().applyUserData();
    updateDistoCurveDisplay();
}

int ZorbVexor::getDistortionType()
{
    return mDistoFxUnit.getDisplayChain().getDistortion().getType();
}

std::string ZorbVexor::GetLastSelectedDistoCurveFile()
{
    return mConfig.lastSelectedDistoCurveFile;
}

void ZorbVexor::ImportDistoCurve(const std::string& path)
{
    importDistoCurveFile(path, CheckCsvExtension, &Distortion::readCsvCurve);
}

void ZorbVexor::ImportDistoCurveFromWAVE(const std::string& path)
{
    importDistoCurveFile(path, CheckWavExtension, &Distortion::readWaveCurve);
}

void ZorbVexor::ExportDistoCurve(const std::string& path)
{
    exportDistoCurveFile(path, CheckCsvExtension, &Distortion::writeCsv);
}

void ZorbVexor::ExportDistoCurveToWave(const std::string& path)
{
    exportDistoCurveFile(path, CheckWavExtension, &Distortion::writeWave);
}

void ZorbVexor::ExportDistoCurveToCode(const std::string& path)
{
    exportDistoCurveFile(path, CheckSourceCodeExtension, &Distortion::writeCode);
}

// A passed check remembers the path whether or not the file work succeeded;
// a failed one does nothing at all.
void ZorbVexor::importDistoCurveFile(const std::string& path, PathCheck check, CurveReader read)
{
    if (!check(path))
        return;
    // Read without the mutex, so no block waits for the file; both chains
    // then change between two blocks.
    if (const std::optional<std::vector<double>> curve = read(path)) {
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        Distortion& display = mDistoFxUnit.getDisplayChain().getDistortion();
        if (display.setLutData(curve->data(), static_cast<int>(curve->size()))) {
            mDistoFxUnit.getAudioChain().getDistortion().copyLutData(&display);
            updateDistoCurveDisplay();
        }
    }
    PlugConfig::setText(mConfig.lastSelectedDistoCurveFile, path.c_str());
}

void ZorbVexor::exportDistoCurveFile(const std::string& path, PathCheck check, CurveExport exporter)
{
    if (!check(path))
        return;
    Distortion::CurveCopy curve;
    {
        // A curve action may be applied by a block meanwhile.
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        curve = mDistoFxUnit.getDisplayChain().getDistortion().copyCurve();
    }
    // Written without the mutex, so no block waits for the file.
    exporter(curve, path);
    PlugConfig::setText(mConfig.lastSelectedDistoCurveFile, path.c_str());
}
