// Renders one kick of the factory kick settings so a person can listen to
// it: key 60 at velocity 127, one second at 44100 Hz in blocks of 32, the
// MIDI bytes going through the receiver as in the plug-in.
//   zv_render_kick [out.wav]        (default: kick.wav)
#include "VoiceEngineRig.h"
#include "WaveFile.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: zv_render_kick [out.wav]\n";
        return 2;
    }
    const std::string path = argc == 2 ? argv[1] : "kick.wav";
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 32;

    VoiceEngineRig rig(kRate, kBlock);
    applyKickSettings(rig.host, *rig.voices);
    rig.noteOn(60, 127);
    std::vector<double> left, right;
    const int total = static_cast<int>(kRate);
    while (static_cast<int>(left.size()) < total) {
        const int n = std::min(kBlock, total - static_cast<int>(left.size()));
        rig.renderBlock(n);
        left.insert(left.end(), rig.left.begin(), rig.left.begin() + n);
        right.insert(right.end(), rig.right.begin(), rig.right.begin() + n);
    }

    Kraxwerke::WaveFile wave(path, 2);
    wave.setSampleRate(kRate);
    wave.setBitDepth(Kraxwerke::kKxWave24Bit);
    wave.setData(left.data(), right.data(), total);
    if (!wave.saveData()) {
        std::cerr << "zv_render_kick: cannot write " << path << "\n";
        return 1;
    }
    std::cout << path << "\n";
    return 0;
}
