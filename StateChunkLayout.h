#pragma once

#include "PlugConfig.h"

#include <cstdint>

// The plug-in's state chunk: the configuration record (doubles first, then
// its five texts), the distortion curve and the 157 parameter values, as
// little-endian host copies.
namespace StateChunkLayout {

constexpr int kVersionCount = 4;
constexpr int kSettingCount = 5; // visible tab, scope draw mode, input, output, zoom
constexpr int kTextCount = 5;
constexpr int kCurvePoints = 512;
constexpr int kParamCount = 157;

// Leads the chunk: the size of the configuration part that follows.
constexpr int32_t kConfigPartSize =
    kTextCount * Kraxwerke::PlugConfig::kTextSize + (kVersionCount + kSettingCount) * int(sizeof(double));
// Leads the values: the curve's points and the parameters.
constexpr int32_t kValueCount = kCurvePoints + kParamCount;

constexpr int kConfigSizeOffset = 0;
constexpr int kVersionOffset = 4;
constexpr int kTextOffset = kVersionOffset + (kVersionCount + kSettingCount) * int(sizeof(double));
constexpr int kValueCountOffset = 4 + kConfigPartSize;
constexpr int kCurveOffset = kValueCountOffset + 4;
constexpr int kParamOffset = kCurveOffset + kCurvePoints * int(sizeof(double));
constexpr int kSize = kParamOffset + kParamCount * int(sizeof(double));

static_assert(kConfigPartSize == 5192 && kValueCount == 669);
static_assert(kTextOffset == 76 && kValueCountOffset == 5196 && kCurveOffset == 5200);
static_assert(kParamOffset == 9296 && kSize == 10552);

} // namespace StateChunkLayout
