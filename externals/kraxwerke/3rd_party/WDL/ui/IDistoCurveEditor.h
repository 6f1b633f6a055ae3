#pragma once

#include "DistortionTypes.h"

#include <string>

namespace Kraxwerke {

// What the distortion curve editor asks of the plug-in.
class IDistoCurveEditor {
public:
    // Applied at the next block boundary while audio plays, else at once.
    virtual void distoCurveAction(Types::eDistoCurveAction action) = 0;
    // The last curve file imported or exported; empty when none.
    virtual std::string GetLastSelectedDistoCurveFile() = 0;
    // Each checks the path's extension first; a failed check does nothing.
    virtual void ImportDistoCurve(const std::string& path) = 0;
    virtual void ImportDistoCurveFromWAVE(const std::string& path) = 0;
    virtual void ExportDistoCurve(const std::string& path) = 0;
    virtual void ExportDistoCurveToWave(const std::string& path) = 0;
    virtual void ExportDistoCurveToCode(const std::string& path) = 0;
    // Takes the drawn curve into both distortion chains.
    virtual void updateDistoCurveValuesFromGUI() = 0;
    // True while the audio stream may run a block.
    virtual bool isPlaying() = 0;

    virtual ~IDistoCurveEditor() = default;
};

} // namespace Kraxwerke
