/*
 * Builds and parses preset files held in memory. Writing produces the chunk form only, while
 * reading accepts that and the form with one float per parameter. The reader tests the identity
 * fields first, then the declared size, and then branches on the kind. For the chunk form it
 * returns an offset into the caller's buffer and not a copy, so the file must outlive the use of
 * that offset.
 */
#include "PresetFile.h"

#include "StateChunkLayout.h"
#include "Utf8Text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace PresetFile {

namespace {

uint32_t getBig32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void putBig32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// A copy in host byte order, unlike the header's fields; memcpy because the state may start at an
// unaligned address.
int32_t getLittle32(const uint8_t* p)
{
    int32_t value = 0;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

enum Field : int {
    kMagicOffset = 0,
    kByteSizeOffset = 4,
    kKindOffset = 8,
    kFormatVersionOffset = 12,
    kIdOffset = 16,
    kVersionOffset = 20,
    kParamCountOffset = 24,
};

} // namespace

std::vector<uint8_t> write(const Identity& identity, const char* name, const ByteChunk& payload)
{
    const int payloadSize = payload.Size();
    // Zero filling leaves the name field empty when no name is given.
    std::vector<uint8_t> file(static_cast<std::size_t>(kPayloadOffset + payloadSize), 0);
    uint8_t* p = file.data();
    // The byte size is the whole file's, as the plug-in has always written it.
    putBig32(p + kMagicOffset, kMagic);
    putBig32(p + kByteSizeOffset, static_cast<uint32_t>(payloadSize + kPayloadOffset));
    putBig32(p + kKindOffset, kChunkKind);
    putBig32(p + kFormatVersionOffset, kFormatVersion);
    putBig32(p + kIdOffset, identity.uniqueId);
    putBig32(p + kVersionOffset, static_cast<uint32_t>(identity.version));
    putBig32(p + kParamCountOffset, static_cast<uint32_t>(identity.paramCount));
    if (name != nullptr)
        Kraxwerke::copyToTextField(reinterpret_cast<char*>(p + kNameOffset), kNameBytes, name);
    putBig32(p + kChunkSizeOffset, static_cast<uint32_t>(payloadSize));
    if (payloadSize > 0)
        std::memcpy(p + kPayloadOffset, payload.GetBytes(), static_cast<std::size_t>(payloadSize));
    return file;
}

std::optional<Contents> read(ByteChunk& file, const Identity& identity)
{
    const int size = file.Size();
    if (size < kMinFileSize || size > kMaxFileSize)
        return std::nullopt;
    const uint8_t* p = file.GetBytes();
    if (getBig32(p + kMagicOffset) != kMagic || getBig32(p + kFormatVersionOffset) != kFormatVersion ||
        getBig32(p + kIdOffset) != identity.uniqueId ||
        static_cast<int32_t>(getBig32(p + kVersionOffset)) != identity.version ||
        static_cast<int32_t>(getBig32(p + kParamCountOffset)) != identity.paramCount)
        return std::nullopt;
    const uint32_t kind = getBig32(p + kKindOffset);
    const uint32_t byteSize = getBig32(p + kByteSizeOffset);
    // The whole size, or the format's usual count without the first 8 bytes.
    const bool sizeMatches = byteSize == static_cast<uint32_t>(size) || byteSize == static_cast<uint32_t>(size - 8);
    // A byte size of 0 is let through for the parameter form alone; the chunk form must state one
    // of the two sizes.
    if (!sizeMatches && !(byteSize == 0 && kind == kParamKind))
        return std::nullopt;

    Contents contents;
    const char* name = reinterpret_cast<const char*>(p + kNameOffset);
    // A name may fill all 28 bytes without a terminator, so the search for its end stops at the
    // field's edge.
    contents.name.assign(name, strnlen(name, kNameBytes));

    if (kind == kChunkKind) {
        // The smallest accepted file is 56 bytes, a bare header; the size word at 56..59 needs
        // this test before it is read.
        if (size < kPayloadOffset)
            return std::nullopt;
        const int32_t chunkSize = static_cast<int32_t>(getBig32(p + kChunkSizeOffset));
        if (chunkSize < 0 || chunkSize != size - kPayloadOffset)
            return std::nullopt;
        int pos = kPayloadOffset;
        // The payload opens with the framework's version data; pos comes back as the place where
        // the state chunk begins.
        IPlugBase::GetIPlugVerFromChunk(&file, &pos);
        const uint8_t* state = file.GetBytes() + pos;
        // The exact size, 10552 bytes, is tested first: the reads at state offsets 0 and 5196 rely
        // on it through short-circuiting.
        if (size - pos != StateChunkLayout::kSize ||
            getLittle32(state + StateChunkLayout::kConfigSizeOffset) != StateChunkLayout::kConfigPartSize ||
            getLittle32(state + StateChunkLayout::kValueCountOffset) != StateChunkLayout::kValueCount)
            return std::nullopt;
        contents.chunkForm = true;
        contents.statePos = pos;
        return contents;
    }
    if (kind == kParamKind) {
        // The values must fill the rest of the file exactly: 157 parameters would need 56 + 4 *
        // 157 = 684 bytes.
        if (identity.paramCount < 0 || size - kHeaderSize != 4L * identity.paramCount)
            return std::nullopt;
        contents.values.resize(static_cast<std::size_t>(identity.paramCount));
        for (int i = 0; i < identity.paramCount; ++i) {
            // The float's bits are stored big-endian, so the bytes 3F 00 00 00 give 0.5.
            const float value = std::bit_cast<float>(getBig32(p + kHeaderSize + 4 * i));
            // NaN fails both comparisons.
            if (!(value >= 0.0f && value <= 1.0f))
                return std::nullopt;
            contents.values[static_cast<std::size_t>(i)] = value;
        }
        return contents;
    }
    return std::nullopt;
}

} // namespace PresetFile
