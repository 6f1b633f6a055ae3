#pragma once

namespace Kraxwerke::File {

// Program text files: the program section is "key = value;" lines, the
// plug-in core's configuration section follows under its own header.
constexpr const char* kProgramSection = "[ZorbVexor_Program]";
constexpr const char* kConfigSection = "[ZorbVexor_Config]";
// Keys of the two data lines that end the program section.
constexpr const char* kLutDataString = "DistortionCurveData";
constexpr const char* kWaveDataString = "OscWaveData";

} // namespace Kraxwerke::File
