#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Kraxwerke {

// Sample format: the code is the number of bytes per sample.
enum eKxWaveBitDepth : int {
    kKxWave8Bit = 1,  // unsigned PCM
    kKxWave16Bit = 2, // signed PCM
    kKxWave24Bit = 3, // signed PCM
    kKxWave32Bit = 4, // float when written; PCM or float when read
    kKxWave64Bit = 8, // float
    kKxWaveUnsupported = 9,
};

struct KxWaveFrame {
    double left = 0.0;
    double right = 0.0;
};

// The canonical 44-byte header, field by field; toBytes() gives its
// little-endian file form.
struct KxWaveHeader {
    uint32_t riffSize = 0;
    uint16_t formatTag = 0;
    uint16_t numChannels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataSize = 0;

    static constexpr std::size_t kSize = 44;
    void toBytes(unsigned char out[kSize]) const;
};

// RIFF/WAVE reader and writer. Reading keeps the raw sample values (PCM is
// not scaled) and folds stereo into its mean in the left slot.
class WaveFile {
public:
    explicit WaveFile(const std::string& path);
    WaveFile(const std::string& path, uint16_t numChannels);
    ~WaveFile() = default;

    // On failure nothing changes; anything but a regular file is refused
    // without being waited on. The stored rate and channel count are kept.
    bool loadData();
    bool saveData();

    // Scales the samples into -1..1 for the PCM codes when their peak is
    // above 1; the object's samples change.
    void normalizeForPCM();
    // False only for a null file or a failed write.
    bool saveCuePoints(std::FILE* file) const;

    void setData(const double* values, int n);
    void setData(const double* left, const double* right, int n);
    void appendData(const double* values, int n);
    void appendData(const double* left, const double* right, int n);
    void appendSample(double value);
    void appendSample(double left, double right);
    void addCuePoint(uint32_t position) { mCuePoints.push_back(position); }

    void normalize();
    void normalize(uint16_t channel, double factor);
    double getMaxValue() const;
    double getMaxValue(uint16_t channel) const;
    void autoCrop(double threshold);
    void fadeOut(int n);
    void invert();

    // Fifty sine cycles over the given length, whatever the rate.
    void genMonoData(double seconds, bool markZeroCrossings);
    void genStereoData(double seconds, bool markZeroCrossings);

    void setSampleRate(double rate) { mSampleRate = rate; }
    void setNumberOfChannels(int n) { mNumChannels = static_cast<uint16_t>(n); }
    void setBitDepth(eKxWaveBitDepth code);

    static eKxWaveBitDepth getBitDepthType(uint16_t bits);
    static uint16_t getBitsPerSample(eKxWaveBitDepth code);
    // One raw sample from little-endian bytes (code bytes are read).
    static double getSampleValue(const unsigned char* bytes, eKxWaveBitDepth code, int formatTag);

    KxWaveHeader writeHeader(uint16_t numChannels, unsigned numFrames) const;

    // Writes the samples as source code next to the file (".wav" -> ".h").
    bool genHeader(bool split);

    const std::string& getPath() const { return mPath; }
    eKxWaveBitDepth getBitDepth() const { return mBitDepth; }
    int getFormatTag() const { return mFormatTag; }
    double getSampleRate() const { return mSampleRate; }
    uint16_t getNumberOfChannels() const { return mNumChannels; }
    const std::vector<KxWaveFrame>& getSamples() const { return mSamples; }
    const std::vector<uint32_t>& getCuePoints() const { return mCuePoints; }

private:
    // The cue chunk, nothing without cue points.
    void appendCuePoints(std::string& out) const;

    std::string mPath;
    eKxWaveBitDepth mBitDepth = kKxWave32Bit;
    int mFormatTag = 3;
    double mSampleRate = 44100.0;
    uint16_t mNumChannels = 1;
    std::vector<KxWaveFrame> mSamples;
    std::vector<uint32_t> mCuePoints;

    void genData(double seconds, bool markZeroCrossings, bool stereo);
    void scaleAll(double factor);
};

// The reader's parse of a whole file already in memory. Exposed for tests.
namespace WaveParse {

constexpr int64_t kMinFileSize = 12;
constexpr int64_t kMaxFileSize = 10485759;

struct Result {
    eKxWaveBitDepth code = kKxWaveUnsupported;
    int formatTag = 0;
    uint16_t numChannels = 0;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    std::vector<KxWaveFrame> frames;
};

// False for anything the reader refuses; `out` is then unspecified.
bool parse(const unsigned char* bytes, std::size_t size, Result& out);

} // namespace WaveParse

} // namespace Kraxwerke
