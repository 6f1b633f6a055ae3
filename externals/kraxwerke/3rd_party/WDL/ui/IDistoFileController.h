#pragma once

#include <string>

namespace Kraxwerke {

// Program file commands of the editor.
class IDistoFileController {
public:
    virtual std::string GetLastSelectedProgramFile() = 0;
    // Program text files; a save is true when the whole file was written.
    virtual bool SaveProgAsKX(const std::string& path) = 0;
    virtual void LoadProgFromKX(const std::string& path) = 0;
    // Preset files; true on success.
    virtual bool SaveProgAsFXP(const std::string& path) = 0;
    virtual bool LoadProgFromFXP(const std::string& path) = 0;

    virtual ~IDistoFileController() = default;
};

} // namespace Kraxwerke
