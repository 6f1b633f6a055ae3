/*
 * Loads, edits and saves RIFF/WAVE audio, held in memory as frames of two doubles. Loading reads
 * the whole file, lets the parser check it and takes the result over only when everything fits;
 * stereo files are mixed into the left value. Saving checks depth, channels and sizes, then writes
 * header, samples and cue points in that order. Integer samples are loaded in their raw units but
 * encoded from -1..1, so saving to an integer depth first scales down a peak above 1, which
 * changes the frames in memory. The frames can also be exported as a C++ array.
 */
#include "WaveFile.h"

#include "DspConstants.h"
#include "NumberText.h"
#include "FileReplace.h"
#include "RegularFile.h"
#include "TextFile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/types.h>

namespace Kraxwerke {

namespace {

constexpr const char* kWavExt = ".wav";
constexpr const char* kCodeExt = ".h";

// Put together byte by byte, low byte first, so neither the host's byte order nor the alignment of
// p matters.
uint16_t readU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

void putU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool isTag(const unsigned char* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// The tag a code is written with; codes without an encoding keep the stored one.
int writtenTag(eKxWaveBitDepth code, int storedTag)
{
    // Tag 1 is integer PCM and tag 3 is IEEE float. A 32-bit code is therefore written as float,
    // even when the samples came from a 32-bit integer file.
    switch (code) {
    case kKxWave8Bit:
    case kKxWave16Bit:
    case kKxWave24Bit: return 1;
    case kKxWave32Bit:
    case kKxWave64Bit: return 3;
    default: return storedTag;
    }
}

// trunc(v * scale) held to the code's range; a non-finite sample gives 0.
int64_t pcmValue(double v, double scale)
{
    if (!std::isfinite(v))
        return 0;
    // Truncation goes towards zero: 0.5 at scale 32767 is 16383.5 and gives 16383.
    const double x = std::trunc(v * scale);
    // The range is tested while x is still a double, because converting one too large for int64_t
    // is undefined. The limits are symmetric, so -1.0 in 16 bits gives -32767 and -32768 is not
    // produced.
    if (x > scale)
        return static_cast<int64_t>(scale);
    if (x < -scale)
        return -static_cast<int64_t>(scale);
    return static_cast<int64_t>(x);
}

// One sample in the file's form; returns the number of bytes.
int encodeSample(unsigned char* out, double v, eKxWaveBitDepth code)
{
    switch (code) {
    case kKxWave8Bit:
        // 8-bit WAVE samples are unsigned with silence at 128: -1.0 gives 1, 0.0 gives 128 and 1.0
        // gives 255.
        out[0] = static_cast<unsigned char>((pcmValue(v, 127.0) + 128) & 0xFF);
        return 1;
    case kKxWave16Bit: {
        // The conversion to unsigned keeps the two's complement bits, so the shifts are well
        // defined for negative values: -2 is stored as FE FF.
        const auto u = static_cast<uint64_t>(pcmValue(v, 32767.0));
        out[0] = static_cast<unsigned char>(u);
        out[1] = static_cast<unsigned char>(u >> 8);
        return 2;
    }
    case kKxWave24Bit: {
        const auto u = static_cast<uint64_t>(pcmValue(v, 8388607.0));
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<unsigned char>(u >> (8 * i));
        return 3;
    }
    case kKxWave32Bit: {
        // Beyond float range the result is an infinity, as IEEE rounding gives.
        float f;
        // Converting a double outside float's range is undefined, hence the tests before the cast.
        // A NaN fails both comparisons and stays a NaN through the cast.
        if (v > std::numeric_limits<float>::max())
            f = std::numeric_limits<float>::infinity();
        else if (v < -std::numeric_limits<float>::max())
            f = -std::numeric_limits<float>::infinity();
        else
            f = static_cast<float>(v);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        putU32(out, u);
        return 4;
    }
    case kKxWave64Bit: {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<unsigned char>(u >> (8 * i));
        return 8;
    }
    // No bytes for a code without an encoding; saveData refuses such codes before it gets here.
    default: return 0;
    }
}

// The rate field: the rate truncated, held to what 32 bits can carry.
uint32_t rateField(double rate)
{
    // Written as a negation so that a NaN rate gives 0, like a negative one.
    if (!(rate >= 0.0))
        return 0;
    if (rate >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(rate);
}

bool writeAll(std::FILE* f, const void* data, std::size_t size)
{
    return std::fwrite(data, 1, size, f) == size;
}

} // namespace

// Places each field at its fixed offset, 44 bytes in all, so padding in the struct and the host's
// byte order do not reach the file.
void KxWaveHeader::toBytes(unsigned char out[kSize]) const
{
    std::memcpy(out + 0, "RIFF", 4);
    putU32(out + 4, riffSize);
    std::memcpy(out + 8, "WAVE", 4);
    std::memcpy(out + 12, "fmt ", 4);
    // The size of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    putU32(out + 16, 16);
    putU16(out + 20, formatTag);
    putU16(out + 22, numChannels);
    putU32(out + 24, sampleRate);
    putU32(out + 28, byteRate);
    putU16(out + 32, blockAlign);
    putU16(out + 34, bitsPerSample);
    std::memcpy(out + 36, "data", 4);
    putU32(out + 40, dataSize);
}

namespace WaveParse {

// Finds the format and the data chunk, checks that they agree and decodes the samples. out is
// first written after the last check, so a refused file leaves it untouched.
bool parse(const unsigned char* bytes, std::size_t size, Result& out)
{
    // All positions and sizes are 64-bit signed: 32-bit fields near 2^32
    // must not wrap past the bounds checks.
    const auto fileSize = static_cast<int64_t>(size);
    if (!bytes || fileSize < kMinFileSize || fileSize > kMaxFileSize)
        return false;
    if (!isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE"))
        return false;
    const int64_t riffSize = readU32(bytes + 4);
    // The RIFF size counts from byte 8 and so includes the four bytes of the WAVE tag.
    if (riffSize < 4)
        return false;
    // The position just past the RIFF content. A 44-byte file that states 48 instead of 36 gives
    // end = 56, which is 12 too many, and end is then set to 44. Bytes of the file beyond end are
    // ignored.
    int64_t end = riffSize + 8;
    if (end > fileSize) {
        // Some writers count 12 bytes too many; accept exactly that.
        if (end - fileSize != 12)
            return false;
        end = fileSize;
    }

    bool haveFmt = false, haveData = false;
    int formatTag = 0;
    uint16_t channels = 0, blockAlign = 0;
    eKxWaveBitDepth code = kKxWaveUnsupported;
    int64_t dataPos = 0, dataSize = 0;

    // Walks the chunk headers while a whole one fits before the end.
    for (int64_t p = 12; end - p >= 8;) {
        const unsigned char* chunk = bytes + p;
        const int64_t s = readU32(chunk + 4);
        // A chunk that claims more bytes than remain before end is refused, so the reads of its
        // body below stay inside the buffer.
        if (s > end - (p + 8))
            return false;
        // The first chunk of each kind counts. Others are stepped over by their size, and the two
        // may come in either order.
        if (!haveFmt && isTag(chunk, "fmt ")) {
            if (s < 16)
                return false;
            // Offsets count from the chunk's tag, so the body starts at 8. The sample rate at 12
            // and the byte rate at 16 are skipped, and a body longer than 16 bytes is accepted.
            formatTag = readU16(chunk + 8);
            channels = readU16(chunk + 10);
            blockAlign = readU16(chunk + 20);
            code = WaveFile::getBitDepthType(readU16(chunk + 22));
            haveFmt = true;
        } else if (!haveData && isTag(chunk, "data")) {
            dataSize = s;
            dataPos = p + 8;
            haveData = true;
        }
        if (haveFmt && haveData)
            break;
        p = p + 8 + s;
        // Chunks start at even offsets, so an odd size is followed by one pad byte: a 5-byte body
        // at p = 12 ends at 25 and the next header is at 26. The pad must itself lie before end.
        if (s & 1) {
            if (p == end)
                return false;
            ++p;
        }
    }

    if (!haveFmt || !haveData || (channels != 1 && channels != 2) || code == kKxWaveUnsupported)
        return false;
    // 64-bit PCM has no decoding; taking it would lose the data.
    const bool pcm = formatTag == 1 && code != kKxWave64Bit;
    const bool flt = formatTag == 3 && (code == kKxWave32Bit || code == kKxWave64Bit);
    if (!pcm && !flt)
        return false;
    // The code's numeric value serves as the bytes per sample here, as it does in saveData, so the
    // enum values must keep that meaning.
    const int frameBytes = static_cast<int>(code) * channels;
    // The data must be whole frames, at least one, which also keeps the division and the decoding
    // loop below exact.
    if (blockAlign != frameBytes || dataSize == 0 || dataSize % frameBytes != 0)
        return false;

    out.code = code;
    out.formatTag = formatTag;
    out.numChannels = channels;
    out.dataOffset = static_cast<std::size_t>(dataPos);
    out.dataSize = static_cast<std::size_t>(dataSize);
    const int64_t frames = dataSize / frameBytes;
    out.frames.assign(static_cast<std::size_t>(frames), KxWaveFrame{});
    const unsigned char* d = bytes + dataPos;
    for (int64_t i = 0; i < frames; ++i, d += frameBytes) {
        // Integer samples keep their raw size and are not scaled to -1..1. Two channels become
        // their mean in left: 100 and 50 give 75.
        double v = WaveFile::getSampleValue(d, code, formatTag);
        if (channels == 2)
            v = (v + WaveFile::getSampleValue(d + static_cast<int>(code), code, formatTag)) / 2.0;
        out.frames[static_cast<std::size_t>(i)].left = v;
    }
    return true;
}

} // namespace WaveParse

WaveFile::WaveFile(const std::string& path) : mPath(path) {}

WaveFile::WaveFile(const std::string& path, uint16_t numChannels) : mPath(path), mNumChannels(numChannels) {}

// The members change only after parse has succeeded, so a failed load keeps the earlier samples.
// Channel count, sample rate and cue points are not taken from the file.
bool WaveFile::loadData()
{
    // Only a regular file: a FIFO, device or folder is refused at once.
    std::FILE* f = openRegularFile(mPath);
    if (!f)
        return false;
    // The size is checked before anything is allocated.
    int64_t size = -1;
    // If seeking fails, size stays -1 and the range check below refuses it.
    if (fseeko(f, 0, SEEK_END) == 0)
        size = static_cast<int64_t>(ftello(f));
    if (size < WaveParse::kMinFileSize || size > WaveParse::kMaxFileSize || fseeko(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != bytes.size())
        return false;

    WaveParse::Result r;
    if (!WaveParse::parse(bytes.data(), bytes.size(), r))
        return false;
    mBitDepth = r.code;
    mFormatTag = r.formatTag;
    mSamples.swap(r.frames);
    return true;
}

// Brings a peak above 1 down to 1, since pcmValue would otherwise clip it; quieter material keeps
// its level. Samples loaded from a 16-bit file with peak 20000 are all multiplied by 1/20000.
// Float depths can hold larger values and are left alone. The range test relies on the codes being
// ordered by depth.
void WaveFile::normalizeForPCM()
{
    if (mBitDepth < kKxWave8Bit || mBitDepth > kKxWave24Bit)
        return;
    const double peak = getMaxValue();
    if (peak > 1.0)
        scaleAll(1.0 / peak);
}

// Without cue points nothing is written and the result is still true.
bool WaveFile::saveCuePoints(std::FILE* file) const
{
    if (!file)
        return false;
    std::string bytes;
    appendCuePoints(bytes);
    return writeAll(file, bytes.data(), bytes.size());
}

void WaveFile::appendCuePoints(std::string& out) const
{
    const std::size_t n = mCuePoints.size();
    if (n == 0)
        return;
    unsigned char head[12];
    std::memcpy(head, "cue ", 4);
    // The size leaves out the tag and the size field: 4 bytes for the count and 24 for each point,
    // so two points give 52.
    putU32(head + 4, static_cast<uint32_t>(24 * n + 4));
    putU32(head + 8, static_cast<uint32_t>(n));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char point[24];
        // Identifiers count from 1. The frame index is stored twice, as play position and as
        // sample offset; the zeros between them are the chunk start and the block start, measured
        // within the data chunk.
        putU32(point + 0, static_cast<uint32_t>(i + 1));
        putU32(point + 4, mCuePoints[i]);
        std::memcpy(point + 8, "data", 4);
        putU32(point + 12, 0);
        putU32(point + 16, 0);
        putU32(point + 20, mCuePoints[i]);
        out.append(reinterpret_cast<const char*>(point), sizeof point);
    }
}

// Everything that can be refused is checked before the target is opened. Once it is open the
// samples may be scaled, and they stay scaled even if a later write fails.
bool WaveFile::saveData()
{
    if (mSamples.empty())
        return false;
    // Only these codes have an encoding, and only these channel layouts
    // match what is written per frame.
    switch (mBitDepth) {
    case kKxWave8Bit:
    case kKxWave16Bit:
    case kKxWave24Bit:
    case kKxWave32Bit:
    case kKxWave64Bit: break;
    default: return false;
    }
    if (mNumChannels != 1 && mNumChannels != 2)
        return false;
    // Sizes must fit the 32-bit fields.
    const uint64_t dataSize = static_cast<uint64_t>(mSamples.size()) * mNumChannels * static_cast<uint64_t>(mBitDepth);
    // Must match the bytes appendCuePoints produces: a 12-byte head and 24 per point.
    const uint64_t cueSize = mCuePoints.empty() ? 0 : 12 + 24 * static_cast<uint64_t>(mCuePoints.size());
    // 36 is the part of the 44-byte header that the RIFF size counts. Summing in 64 bits lets the
    // comparison see a total that would wrap in 32.
    if (36 + dataSize + cueSize > 0xFFFFFFFFu)
        return false;

    // A refused target leaves the samples unscaled.
    probeFileAccess(mPath);
    OsFile::Writer out(mPath);
    if (!out.ok())
        return false;
    // Has to come before the first encodeSample, which clips to full scale.
    normalizeForPCM();
    const KxWaveHeader header = writeHeader(mNumChannels, static_cast<unsigned>(mSamples.size()));

    // Written in pieces of about this size, never the whole render at once.
    constexpr std::size_t kPieceBytes = 1 << 16;
    std::string piece;
    // The piece is flushed on reaching kPieceBytes, so one frame of at most 16 bytes can run past
    // it; the extra room avoids a reallocation for that.
    piece.reserve(kPieceBytes + 64);
    unsigned char head[KxWaveHeader::kSize];
    header.toBytes(head);
    piece.append(reinterpret_cast<const char*>(head), sizeof head);
    bool ok = true;
    // Holds the largest frame, two 8-byte samples.
    unsigned char buf[16];
    for (std::size_t i = 0; i < mSamples.size() && ok; ++i) {
        int len = encodeSample(buf, mSamples[i].left, mBitDepth);
        if (mNumChannels == 2)
            len += encodeSample(buf + len, mSamples[i].right, mBitDepth);
        piece.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
        if (piece.size() >= kPieceBytes) {
            ok = out.write(piece);
            piece.clear();
        }
    }
    // Cue points follow the samples, in the same last write as whatever has not been flushed yet.
    appendCuePoints(piece);
    // commit() is reached only when every write succeeded.
    return ok && out.write(piece) && out.commit();
}

// Fills in a header and writes nothing. 1000 stereo frames of 16 bits at 44100 Hz give blockAlign
// 4, byteRate 176400, dataSize 4000 and, without cue points, riffSize 4036. The products are
// formed in 64 bits and then cut to 32, so the caller has to check the sizes, as saveData does.
KxWaveHeader WaveFile::writeHeader(uint16_t numChannels, unsigned numFrames) const
{
    KxWaveHeader h;
    const uint16_t bits = getBitsPerSample(mBitDepth);
    const uint32_t bytesPerSample = bits / 8u;
    const uint32_t rate = rateField(mSampleRate);
    h.formatTag = static_cast<uint16_t>(writtenTag(mBitDepth, mFormatTag));
    h.numChannels = numChannels;
    h.sampleRate = rate;
    h.byteRate = static_cast<uint32_t>(static_cast<uint64_t>(numChannels) * bytesPerSample * rate);
    h.blockAlign = static_cast<uint16_t>(numChannels * bytesPerSample);
    h.bitsPerSample = bits;
    h.dataSize = static_cast<uint32_t>(static_cast<uint64_t>(numFrames) * numChannels * bytesPerSample);
    uint64_t riff = 36 + static_cast<uint64_t>(h.dataSize);
    if (!mCuePoints.empty())
        riff += 12 + 24 * static_cast<uint64_t>(mCuePoints.size());
    h.riffSize = static_cast<uint32_t>(riff);
    return h;
}

// The old frames go first, so a null pointer or a count of 0 leaves the object empty.
void WaveFile::setData(const double* values, int n)
{
    mNumChannels = 1;
    mSamples.clear();
    appendData(values, n);
}

void WaveFile::setData(const double* left, const double* right, int n)
{
    mNumChannels = 2;
    mSamples.clear();
    appendData(left, right, n);
}

// Leaves the channel count as it is and sets the right value to 0. A null pointer or a count below
// 1 adds nothing.
void WaveFile::appendData(const double* values, int n)
{
    if (!values)
        return;
    for (int i = 0; i < n; ++i)
        mSamples.push_back({values[i], 0.0});
}

void WaveFile::appendData(const double* left, const double* right, int n)
{
    if (!left || !right)
        return;
    for (int i = 0; i < n; ++i)
        mSamples.push_back({left[i], right[i]});
}

void WaveFile::appendSample(double value)
{
    mSamples.push_back({value, 0.0});
}

void WaveFile::appendSample(double left, double right)
{
    mSamples.push_back({left, right});
}

void WaveFile::scaleAll(double factor)
{
    for (KxWaveFrame& f : mSamples) {
        f.left *= factor;
        if (mNumChannels == 2)
            f.right *= factor;
    }
}

double WaveFile::getMaxValue() const
{
    double peak = 0.0;
    for (const KxWaveFrame& f : mSamples) {
        // std::fmax ignores a NaN when the other argument is a number, so a NaN sample does not
        // spoil the peak. No frames give 0.
        peak = std::fmax(peak, std::fabs(f.left));
        if (mNumChannels == 2)
            peak = std::fmax(peak, std::fabs(f.right));
    }
    return peak;
}

// Channel 0 is left and any other number is right, whatever the channel count.
double WaveFile::getMaxValue(uint16_t channel) const
{
    double peak = 0.0;
    for (const KxWaveFrame& f : mSamples)
        peak = std::fmax(peak, std::fabs(channel == 0 ? f.left : f.right));
    return peak;
}

// Brings the peak to exactly full scale, up as well as down. Both channels share one divisor,
// which keeps their balance: peaks of 0.5 and 0.25 become 1 and 0.5. Silence is left alone to
// avoid dividing by 0.
void WaveFile::normalize()
{
    const double peak = getMaxValue();
    if (peak != 0.0) {
        for (KxWaveFrame& f : mSamples) {
            f.left /= peak;
            if (mNumChannels == 2)
                f.right /= peak;
        }
    }
}

// Multiplies one channel by the given factor; no peak is measured.
void WaveFile::normalize(uint16_t channel, double factor)
{
    for (KxWaveFrame& f : mSamples)
        (channel == 0 ? f.left : f.right) *= factor;
}

// Cuts the tail behind the last frame louder than the threshold; a quiet start is kept. With
// threshold 0.1, left values 0, 0.5, 0.05, 0.2, 0.01 keep the first four.
void WaveFile::autoCrop(double threshold)
{
    if (mSamples.empty())
        return;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < mSamples.size(); ++i) {
        const KxWaveFrame& f = mSamples[i];
        if (std::fabs(f.left) > threshold || (mNumChannels == 2 && std::fabs(f.right) > threshold))
            keep = i + 1;
    }
    // All quiet: a single fresh frame remains, so the object does not become empty, which saveData
    // would refuse.
    if (keep == 0)
        mSamples.assign(1, KxWaveFrame{});
    else
        mSamples.resize(keep);
}

void WaveFile::fadeOut(int n)
{
    // With fewer than n frames nothing is faded, rather than a shorter fade being used.
    if (n <= 0 || mSamples.size() < static_cast<std::size_t>(n))
        return;
    const std::size_t start = mSamples.size() - static_cast<std::size_t>(n);
    for (int j = 0; j < n; ++j) {
        // The gain starts at 1 and ends at 1/n, not at 0: n = 4 gives 1, 0.75, 0.5, 0.25.
        const double g = 1.0 - static_cast<double>(j) / n;
        KxWaveFrame& f = mSamples[start + static_cast<std::size_t>(j)];
        f.left *= g;
        if (mNumChannels == 2)
            f.right *= g;
    }
}

void WaveFile::invert()
{
    for (KxWaveFrame& f : mSamples) {
        if (f.left > 0.0)
            f.left = 1.0 - f.left;
        else if (f.left < 0.0)
            f.left = -1.0 - f.left;
    }
}

void WaveFile::genData(double seconds, bool markZeroCrossings, bool stereo)
{
    mNumChannels = stereo ? 2 : 1;
    mSamples.clear();
    // The frame count is checked before it becomes an integer; setData's
    // int count is the limit.
    const double count = std::trunc(seconds * mSampleRate);
    // The form of the test also refuses a NaN. The frames are already cleared by then, so a
    // refused length leaves the object empty.
    if (!(count >= 1.0 && count <= 2147483647.0))
        return;
    const auto n = static_cast<std::size_t>(count);
    mSamples.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Always 50 full cycles over the whole length, so the pitch depends on the duration: 2
        // seconds give 25 Hz. In stereo the right side is the negated left.
        const double v = std::sin(kTwoPi * 50.0 * static_cast<double>(i) / static_cast<double>(n));
        mSamples.push_back({v, stereo ? -v : 0.0});
        // Marks frames that fall almost exactly on a crossing. With n = 1000 these are frames 0,
        // 10, 20 up to 990, which makes 100 marks, added behind any cue points already present.
        if (markZeroCrossings && std::fabs(v) < 0.00001)
            mCuePoints.push_back(static_cast<uint32_t>(i));
    }
}

void WaveFile::genMonoData(double seconds, bool markZeroCrossings)
{
    genData(seconds, markZeroCrossings, false);
}

void WaveFile::genStereoData(double seconds, bool markZeroCrossings)
{
    genData(seconds, markZeroCrossings, true);
}

// Keeps the format tag in step with the depth; a code without an encoding leaves the tag
// unchanged.
void WaveFile::setBitDepth(eKxWaveBitDepth code)
{
    mBitDepth = code;
    mFormatTag = writtenTag(code, mFormatTag);
}

eKxWaveBitDepth WaveFile::getBitDepthType(uint16_t bits)
{
    switch (bits) {
    case 8: return kKxWave8Bit;
    case 16: return kKxWave16Bit;
    case 24: return kKxWave24Bit;
    case 32: return kKxWave32Bit;
    case 64: return kKxWave64Bit;
    default: return kKxWaveUnsupported;
    }
}

uint16_t WaveFile::getBitsPerSample(eKxWaveBitDepth code)
{
    switch (code) {
    case kKxWave8Bit: return 8;
    case kKxWave24Bit: return 24;
    case kKxWave32Bit: return 32;
    case kKxWave64Bit: return 64;
    // 16 bits also stands in for codes that have no encoding.
    default: return 16;
    }
}

// Decodes one sample in its stored units, so full scale depends on the depth. The caller must
// provide as many bytes as the code needs; a pair of tag and code without a decoding gives 0.
double WaveFile::getSampleValue(const unsigned char* bytes, eKxWaveBitDepth code, int formatTag)
{
    if (formatTag == 1) {
        switch (code) {
        case kKxWave8Bit: return static_cast<int>(bytes[0]) - 128;
        // The cast to a signed type turns the upper half of the range negative: FF FF gives -1.
        case kKxWave16Bit: return static_cast<int16_t>(readU16(bytes));
        case kKxWave24Bit: {
            // The three bytes fill the top of a 32-bit value, keeping the sign.
            const uint32_t u = (static_cast<uint32_t>(bytes[0]) << 8) | (static_cast<uint32_t>(bytes[1]) << 16)
                | (static_cast<uint32_t>(bytes[2]) << 24);
            // Values are thus 256 times the 24-bit number: bytes 01 00 00 give 256, which puts
            // 24-bit samples on the 32-bit scale.
            return static_cast<int32_t>(u);
        }
        case kKxWave32Bit: return static_cast<int32_t>(readU32(bytes));
        default: return 0.0;
        }
    }
    if (formatTag == 3) {
        if (code == kKxWave32Bit) {
            const uint32_t u = readU32(bytes);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        if (code == kKxWave64Bit) {
            uint64_t u = 0;
            for (int i = 0; i < 8; ++i)
                u |= static_cast<uint64_t>(bytes[i]) << (8 * i);
            double d;
            std::memcpy(&d, &u, 8);
            return d;
        }
    }
    return 0.0;
}

// Exports the left values as a C++ array, to the path with its first ".wav" replaced by ".h".
// Without that extension nothing is written.
bool WaveFile::genHeader(bool split)
{
    const std::size_t at = mPath.find(kWavExt);
    if (at == std::string::npos)
        return false;
    // No frames would leave an empty array, which is not valid code.
    if (mSamples.empty())
        return false;
    std::string outPath = mPath;
    outPath.replace(at, std::strlen(kWavExt), kCodeExt);
    // Changes the frames in memory as well, and they stay normalised after the export.
    normalize();

    std::string text = "#pragma once\n\n";
    if (!mPath.empty())
        text += "// generated from file: " + mPath + "\n\n";
    text += "namespace Kraxwerke\n{\n  static const double gKxWaveform[] = {";
    if (split)
        text += "\n    /* negative part */";
    const std::size_t frames = mSamples.size();
    const std::size_t perLine = split ? 8 : 10;
    char num[512];
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % perLine == 0) {
            if (i == frames / 2)
                text += "\n    /* positive part */";
            text += "\n    ";
        }
        NumberText::formatFixed(num, sizeof num, mSamples[i].left, 15);
        text += num;
        // Commas go only between values; the last one closes the array and adds its size.
        if (i + 1 < frames) {
            text += ", ";
        } else {
            text += " };\n";
            text += "  // waveform size\n";
            text += "  static const int gKxWaveformSize = sizeof(gKxWaveform) / sizeof(double);\n";
            text += "} // namespace Kraxwerke\n";
        }
    }
    return writeTextFile(outPath, text);
}

} // namespace Kraxwerke
