#pragma once

#include "Surface.h"

#include <cstddef>
#include <optional>
#include <string>

namespace lice {

// Size limits, checked from the header before anything is allocated.
constexpr int kPngMaxSide = 16384;
constexpr long kPngMaxPixels = 64L * 1024 * 1024;

// Any PNG colour type and depth, interlaced or not, decoded to straight RGBA and
// premultiplied into a surface. A malformed, truncated or oversized file, or
// anything but a regular file (refused without being waited on), gives
// nothing, and `reason` (when given) says why.
std::optional<Surface> loadPng(const std::string& path, std::string* reason = nullptr);
std::optional<Surface> decodePng(const unsigned char* bytes, size_t size, std::string* reason = nullptr);

// 8-bit RGBA, or RGB without the alpha channel; no time or text chunks, so
// the same pixels always give the same bytes. The file appears whole or not at
// all (written under a temporary name, then renamed).
bool writePng(const Surface& surface, const std::string& path, bool withAlpha, std::string* reason = nullptr);

} // namespace lice
