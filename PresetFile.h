#pragma once

#include "ByteChunk.h"
#include "IPlugBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Standard plug-in preset files: big-endian header fields around either the
// plug-in's state chunk ("FPCh", what we write) or one 32-bit float per
// parameter ("FxCk", read only).
namespace PresetFile {

constexpr uint32_t kMagic = MakeFourCC("CcnK");
constexpr uint32_t kChunkKind = MakeFourCC("FPCh");
constexpr uint32_t kParamKind = MakeFourCC("FxCk");
constexpr uint32_t kFormatVersion = 1;
constexpr int kNameOffset = 28;
constexpr int kNameBytes = 28;
// The header ends with the name; the chunk form adds its size and payload.
constexpr int kHeaderSize = kNameOffset + kNameBytes;
constexpr int kChunkSizeOffset = kHeaderSize;
constexpr int kPayloadOffset = kChunkSizeOffset + 4;
// Anything outside is refused before it is read.
constexpr long kMinFileSize = kHeaderSize;
constexpr long kMaxFileSize = 1L << 20;

// What a file must carry to be ours.
struct Identity {
    uint32_t uniqueId;
    int32_t version; // decimal form, 10900 for 1.9.0
    int32_t paramCount;
};

// The whole file for a payload (the framework's marker and version, then a
// state chunk). The name keeps at most kNameBytes - 1 bytes, cut on a
// character.
std::vector<uint8_t> write(const Identity& identity, const char* name, const ByteChunk& payload);

struct Contents {
    // At most kNameBytes characters, whether or not the header ends it.
    std::string name;
    // Chunk form: where the state chunk starts in the file.
    bool chunkForm = false;
    int statePos = 0;
    // Parameter form: one normalised value per parameter, each within 0..1.
    std::vector<double> values;
};

// Every header and size test, in order; nothing when one fails. The chunk
// form's state chunk is checked for its size and its two count words only.
std::optional<Contents> read(ByteChunk& file, const Identity& identity);

} // namespace PresetFile
