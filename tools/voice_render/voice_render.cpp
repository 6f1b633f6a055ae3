// Renders the benchmark loads of the voice engine to raw files of doubles and
// compares two such files, so an optimisation can be checked against a
// render saved before it or against the engine's exact path:
//   zv_voice_render render all_on|kick out.bin [exact]
//   zv_voice_render compare reference.bin candidate.bin [tolerance]
// A render holds, block after block, the left, right, bass-layer and both
// side buses. compare reports the largest difference relative to the
// larger of the two samples (samples below 1e-9 of the bus peak are judged
// against that floor, so a near-zero crossing does not count as a large
// relative error) and fails above the tolerance (default 1e-9).
#include "NumberText.h"
#include "RegularFile.h"
#include "VoiceEngineRig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kVoices = 64;
constexpr int kFirstKey = 30;
constexpr int kBuses = 5;

struct Render {
    std::vector<double> bus[kBuses];

    void append(const VoiceEngineRig& rig)
    {
        const std::vector<double>* src[kBuses] = {&rig.left, &rig.right, &rig.bass, &rig.sideA, &rig.sideB};
        for (int b = 0; b < kBuses; ++b)
            bus[b].insert(bus[b].end(), src[b]->begin(), src[b]->end());
    }
};

// As the benchmark: 64 held notes for 1 s, released, the tail run to idle,
// then retriggered and held for another 0.25 s.
Render renderAllOn(Kraxwerke::VoicePath path)
{
    VoiceEngineRig rig(kRate, kBlock);
    rig.voices->setPath(path);
    applyAllOnSettings(rig.host, *rig.voices);
    Render r;
    const int holdBlocks = static_cast<int>(kRate) / kBlock;
    for (int k = 0; k < kVoices; ++k)
        rig.noteOn(kFirstKey + k);
    for (int b = 0; b < holdBlocks; ++b) {
        rig.renderBlock(kBlock);
        r.append(rig);
    }
    for (int k = 0; k < kVoices; ++k)
        rig.noteOff(kFirstKey + k);
    while (rig.voices->getPlayingCount() > 0) {
        rig.renderBlock(kBlock);
        r.append(rig);
    }
    for (int k = 0; k < kVoices; ++k)
        rig.noteOn(kFirstKey + k);
    for (int b = 0; b < holdBlocks / 4; ++b) {
        rig.renderBlock(kBlock);
        r.append(rig);
    }
    return r;
}

// As the benchmark: 64 kicks, each retriggered in the block after it ends;
// 2 s, so every voice plays several kicks.
Render renderKick(Kraxwerke::VoicePath path)
{
    VoiceEngineRig rig(kRate, kBlock);
    rig.voices->setPath(path);
    applyKickSettings(rig.host, *rig.voices);
    for (int k = 0; k < kVoices; ++k)
        rig.noteOn(kFirstKey + k);
    Render r;
    const int blocks = 2 * static_cast<int>(kRate) / kBlock;
    for (int b = 0; b < blocks; ++b) {
        rig.renderBlock(kBlock);
        r.append(rig);
        rig.retriggerEndedVoices(kVoices);
    }
    return r;
}

bool save(const Render& r, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::vector<double>& b : r.bus)
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size() * sizeof(double)));
    return static_cast<bool>(out);
}

bool load(const std::string& path, std::vector<double>& data)
{
    // A FIFO, device or folder is refused at once, as a missing file is.
    std::FILE* in = Kraxwerke::openRegularFile(path);
    if (in == nullptr)
        return false;
    long bytes = -1;
    if (std::fseek(in, 0, SEEK_END) == 0)
        bytes = std::ftell(in);
    bool read = false;
    if (bytes >= 0 && bytes % static_cast<long>(kBuses * sizeof(double)) == 0 && std::fseek(in, 0, SEEK_SET) == 0) {
        data.resize(static_cast<std::size_t>(bytes) / sizeof(double));
        read = std::fread(data.data(), sizeof(double), data.size(), in) == data.size();
    }
    std::fclose(in);
    return read;
}

std::string text(double v)
{
    char buf[32];
    Kraxwerke::NumberText::formatG(buf, sizeof buf, v, 4);
    return buf;
}

int compare(const std::string& refPath, const std::string& candPath, double tolerance)
{
    std::vector<double> ref, cand;
    if (!load(refPath, ref) || !load(candPath, cand)) {
        std::cerr << "zv_voice_render: cannot read the renders\n";
        return 2;
    }
    if (ref.size() != cand.size()) {
        std::cerr << "zv_voice_render: the renders differ in length\n";
        return 1;
    }
    const std::size_t n = ref.size() / kBuses;
    static const char* const names[kBuses] = {"left", "right", "bass", "sideA", "sideB"};
    double worst = 0.0;
    for (int b = 0; b < kBuses; ++b) {
        const double* x = ref.data() + static_cast<std::size_t>(b) * n;
        const double* y = cand.data() + static_cast<std::size_t>(b) * n;
        double peak = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::fabs(x[i]));
        const double floor = std::max(peak * 1e-9, 1e-300);
        double rel = 0.0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::memcmp(&x[i], &y[i], sizeof(double)) != 0)
                ++differing;
            const double d = std::fabs(x[i] - y[i]);
            const double scale = std::max({std::fabs(x[i]), std::fabs(y[i]), floor});
            // NaN on either side counts as the largest difference.
            rel = std::max(rel, d == d ? d / scale : INFINITY);
        }
        worst = std::max(worst, rel);
        std::cout << names[b] << ": " << differing << " of " << n << " samples differ, max relative "
                  << text(rel) << ", peak " << text(peak) << "\n";
    }
    const bool ok = worst <= tolerance;
    std::cout << (ok ? "within " : "OUTSIDE ") << text(tolerance) << "\n";
    return ok ? 0 : 1;
}

int usage()
{
    std::cerr << "usage: zv_voice_render render all_on|kick out.bin [exact]\n"
                 "       zv_voice_render compare reference.bin candidate.bin [tolerance]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string command = argv[1];
    if (command == "render" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "exact"))) {
        const std::string load = argv[2];
        if (load != "all_on" && load != "kick")
            return usage();
        const Kraxwerke::VoicePath path = argc == 5 ? Kraxwerke::VoicePath::kExact : Kraxwerke::VoicePath::kFast;
        const Render r = load == "all_on" ? renderAllOn(path) : renderKick(path);
        if (!save(r, argv[3])) {
            std::cerr << "zv_voice_render: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "compare" && argc <= 5) {
        const double tolerance = argc == 5 ? Kraxwerke::NumberText::parse(argv[4]) : 1e-9;
        return compare(argv[2], argv[3], tolerance);
    }
    return usage();
}
