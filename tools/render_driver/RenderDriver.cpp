#include "RenderDriver.h"

#include "IPlugStandalone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Render {
namespace {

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
    const int block = std::max(settings.blockSize, 1);
    const int64_t lastFrame = messages.empty() ? 0 : messages.back().frame;
    const int64_t total = lastFrame + std::llround(settings.tailSeconds * settings.sampleRate);

    std::vector<double> left(static_cast<std::size_t>(block));
    std::vector<double> right(static_cast<std::size_t>(block));
    double* outputs[2] = {left.data(), right.data()};

    Stats stats;
    double sumOfSquares = 0.0;
    std::size_t next = 0;
    for (int64_t start = 0; start < total; start += block) {
        const int n = static_cast<int>(std::min<int64_t>(block, total - start));
        for (; next < messages.size() && messages[next].frame < start + n; ++next) {
            const Smf::TimedMessage& m = messages[next];
            IMidiMsg msg(static_cast<int32_t>(std::max<int64_t>(m.frame - start, 0)), m.status, m.data1, m.data2);
            plug.ProcessMidiMsg(&msg);
        }
        const double before = threadCpuSeconds();
        plug.LockMutexAndProcessDoubleReplacing(nullptr, outputs, n);
        stats.cpuSeconds += threadCpuSeconds() - before;

        for (int i = 0; i < n; ++i) {
            stats.peak = std::max({stats.peak, std::fabs(left[i]), std::fabs(right[i])});
            sumOfSquares += left[i] * left[i] + right[i] * right[i];
        }
        if (sink)
            sink(left.data(), right.data(), n);
        stats.frames += n;
    }
    stats.audioSeconds = static_cast<double>(stats.frames) / settings.sampleRate;
    stats.rms = stats.frames ? std::sqrt(sumOfSquares / (2.0 * static_cast<double>(stats.frames))) : 0.0;
    return stats;
}

std::string reportLine(const Settings& settings, const Stats& stats)
{
    const double rtf = stats.audioSeconds > 0.0 ? stats.cpuSeconds / stats.audioSeconds : 0.0;
    char line[256];
    std::snprintf(line, sizeof(line), "rate=%d block=%d audio_s=%.2f cpu_s=%.4f rtf=%.5f peak=%.3f rms=%.4f",
                  static_cast<int>(settings.sampleRate), settings.blockSize, stats.audioSeconds, stats.cpuSeconds,
                  rtf, stats.peak, stats.rms);
    return line;
}

} // namespace Render
