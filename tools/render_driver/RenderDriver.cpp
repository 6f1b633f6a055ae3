/*
 * Plays a timed message list through the plug-in in blocks and measures its level and CPU time.
 * startUp has to come first with the same settings, because render reads the block size and rate
 * from them but does not pass them to the plug-in. Each run of blocks is rendered under the clock,
 * then measured and handed to the sink with the clock stopped. The resulting Stats are what
 * reportLine formats.
 */
#include "RenderDriver.h"

#include "IPlugStandalone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Render {
namespace {

// Counts only the calling thread, so time spent waiting or work done on other threads does not
// show up.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

void startUp(IPlugStandalone& plug, const Settings& settings)
{
    plug.SetBlockSize(settings.blockSize);
    plug.SetSampleRate(settings.sampleRate);
    plug.Reset();
    plug.OnActivate(true);
}

Stats render(IPlugStandalone& plug, const std::vector<Smf::TimedMessage>& messages, const Settings& settings,
             const BlockSink& sink)
{
    // A block size of zero or less would keep the loops below from advancing.
    const int block = std::max(settings.blockSize, 1);
    const int64_t lastFrame = messages.empty() ? 0 : messages.back().frame;
    // The tail counts from the last message: 2 s at 44100 Hz add 88200 frames. Without messages
    // the tail alone is rendered.
    const int64_t total = lastFrame + std::llround(settings.tailSeconds * settings.sampleRate);

    // A run of blocks is rendered into these and timed as a whole: reading
    // the clock costs more than a short block does.
    const std::size_t runFrames = static_cast<std::size_t>(block) * kBlocksPerRun;
    std::vector<double> left(runFrames);
    std::vector<double> right(runFrames);

    Stats stats;
    double sumOfSquares = 0.0;
    std::size_t next = 0;
    for (int64_t runStart = 0; runStart < total; runStart += static_cast<int64_t>(runFrames)) {
        const int64_t runEnd = std::min<int64_t>(runStart + static_cast<int64_t>(runFrames), total);
        const double before = threadCpuSeconds();
        for (int64_t start = runStart; start < runEnd; start += block) {
            const int n = static_cast<int>(std::min<int64_t>(block, runEnd - start));
            // next carries on across blocks and runs, so no message is sent twice. With start 64
            // and n 32, a message at frame 70 goes out at offset 6, before its block is processed.
            // A frame earlier than the block is sent at offset 0.
            for (; next < messages.size() && messages[next].frame < start + n; ++next) {
                const Smf::TimedMessage& m = messages[next];
                IMidiMsg msg(static_cast<int32_t>(std::max<int64_t>(m.frame - start, 0)), m.status, m.data1,
                             m.data2);
                plug.ProcessMidiMsg(&msg);
            }
            // Each block lands behind the one before it, so the whole run lies in one piece for
            // the level loop and the sink.
            double* outputs[2] = {left.data() + (start - runStart), right.data() + (start - runStart)};
            plug.LockMutexAndProcessDoubleReplacing(nullptr, outputs, n);
        }
        stats.cpuSeconds += threadCpuSeconds() - before;

        const int frames = static_cast<int>(runEnd - runStart);
        for (int i = 0; i < frames; ++i) {
            stats.peak = std::max({stats.peak, std::fabs(left[i]), std::fabs(right[i])});
            sumOfSquares += left[i] * left[i] + right[i] * right[i];
        }
        // Repeats the block boundaries used above: 100 frames in blocks of 32 arrive as 32, 32, 32
        // and 4.
        if (sink)
            for (int at = 0; at < frames; at += block)
                sink(left.data() + at, right.data() + at, std::min(block, frames - at));
        stats.frames += frames;
    }
    stats.audioSeconds = static_cast<double>(stats.frames) / settings.sampleRate;
    // Each frame adds two squares, one per channel, hence the factor 2.
    stats.rms = stats.frames ? std::sqrt(sumOfSquares / (2.0 * static_cast<double>(stats.frames))) : 0.0;
    return stats;
}

std::string reportLine(const Settings& settings, const Stats& stats)
{
    // CPU time per second of audio: 0.5 s spent on 10 s gives 0.05, and values below 1 are faster
    // than real time.
    const double rtf = stats.audioSeconds > 0.0 ? stats.cpuSeconds / stats.audioSeconds : 0.0;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "rate=%d block=%d audio_s=%.2f cpu_s=%.4f rtf=%.5f peak=%.3f rms=%.4f timed=%s",
                  static_cast<int>(settings.sampleRate), settings.blockSize, stats.audioSeconds, stats.cpuSeconds,
                  rtf, stats.peak, stats.rms, kTimedText);
    return line;
}

} // namespace Render
