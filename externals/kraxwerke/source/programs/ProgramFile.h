#pragma once

#include <cstddef>

namespace Kraxwerke::File {

// Program text files: the program section is "key = value;" lines, the
// plug-in core's configuration section follows under its own header.
constexpr const char* kProgramSection = "[ZorbVexor_Program]";
constexpr const char* kConfigSection = "[ZorbVexor_Config]";
// Keys of the two data lines that end the program section.
constexpr const char* kLutDataString = "DistortionCurveData";
constexpr const char* kWaveDataString = "OscWaveData";

// Bounds that keep reading any input cheap: a larger file is refused as one
// that cannot be read, and a longer line is skipped. The longest real line
// (the waveform data) is about 53 KB.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

} // namespace Kraxwerke::File
