#include "PlugConfig.h"

#include <cstdio>
#include <cstring>

namespace Kraxwerke {

PlugConfig::PlugConfig()
{
    for (char* text : {name, lastSelectedProgramFile, lastSelectedDistoCurveFile, reserved1, reserved2})
        std::memset(text, 0, kTextSize);
    setText(name, kDefaultName);
}

PlugConfig::PlugConfig(double major, double minor, double bugfix, double build) : PlugConfig()
{
    version[0] = major;
    version[1] = minor;
    version[2] = bugfix;
    version[3] = build;
}

void PlugConfig::setText(char (&field)[kTextSize], const char* text)
{
    std::snprintf(field, kTextSize, "%s", text ? text : "");
}

} // namespace Kraxwerke
