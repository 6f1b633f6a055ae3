#pragma once

// Builds RIFF/WAVE files in memory, valid or broken on purpose, for the
// reader's tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace WaveBytes {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

inline void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void put64(Bytes& b, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void putF32(Bytes& b, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    put32(b, u);
}

inline void putF64(Bytes& b, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    put64(b, u);
}

// Little-endian doubles: a raw waveform file, or what "sox -t f64" reads.
inline Bytes f64(const std::vector<double>& values)
{
    Bytes b;
    for (double v : values)
        putF64(b, v);
    return b;
}

struct Chunk {
    std::string id;
    Bytes body;
    int64_t declaredSize = -1; // -1: the body's size
    bool pad = true;           // a pad byte after an odd body
};

inline void appendChunk(Bytes& out, const Chunk& c)
{
    out.insert(out.end(), c.id.begin(), c.id.end());
    put32(out, static_cast<uint32_t>(c.declaredSize < 0 ? c.body.size() : c.declaredSize));
    out.insert(out.end(), c.body.begin(), c.body.end());
    if (c.pad && c.body.size() % 2)
        out.push_back(0);
}

struct Spec {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t bits = 16;
    int64_t blockAlign = -1; // -1: channels * bits / 8
    uint32_t fmtSize = 16;   // bytes of the fmt body, at least 16 are filled
    Bytes data;
    int64_t dataSize = -1; // -1: the data's size
    bool dataPad = true;
    std::string fmtId = "fmt ";
    std::string dataId = "data";
    bool dataFirst = false;
    std::vector<Chunk> before, between, after;
    int64_t riffDelta = 0; // added to the true RIFF size
    int64_t riffSize = -1; // when set, replaces it
    std::string riffMark = "RIFF";
    std::string waveMark = "WAVE";
};

inline Bytes build(const Spec& s)
{
    Chunk fmt{s.fmtId, {}, -1, true};
    const int64_t align = s.blockAlign < 0 ? s.channels * s.bits / 8 : s.blockAlign;
    put16(fmt.body, s.tag);
    put16(fmt.body, s.channels);
    put32(fmt.body, 44100);
    put32(fmt.body, static_cast<uint32_t>(44100 * align));
    put16(fmt.body, static_cast<uint32_t>(align));
    put16(fmt.body, s.bits);
    fmt.body.resize(s.fmtSize, 0);
    const Chunk data{s.dataId, s.data, s.dataSize, s.dataPad};

    Bytes body;
    body.insert(body.end(), s.waveMark.begin(), s.waveMark.end());
    for (const Chunk& c : s.before)
        appendChunk(body, c);
    appendChunk(body, s.dataFirst ? data : fmt);
    for (const Chunk& c : s.between)
        appendChunk(body, c);
    appendChunk(body, s.dataFirst ? fmt : data);
    for (const Chunk& c : s.after)
        appendChunk(body, c);

    Bytes out(s.riffMark.begin(), s.riffMark.end());
    put32(out, static_cast<uint32_t>(s.riffSize >= 0 ? s.riffSize : static_cast<int64_t>(body.size()) + s.riffDelta));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A mono 32-bit float file, byte by byte, so it can carry NaN and infinities.
inline Bytes float32Mono(const std::vector<float>& values)
{
    Spec s;
    s.tag = 3;
    s.bits = 32;
    for (float v : values)
        putF32(s.data, v);
    return build(s);
}

inline Bytes pcm16(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        put16(b, static_cast<uint32_t>(v));
    return b;
}

} // namespace WaveBytes
