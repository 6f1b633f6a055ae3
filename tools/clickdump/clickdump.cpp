// Writes the attack-click tables as raw 64-bit float files (mono, 44100 Hz)
// for listening and inspection:
//   clickdump <folder>
//   sox -t f64 -r 44100 -c 1 <folder>/click1_00.f64 click.wav
//   sox click.wav -n spectrogram -o click.png
#include "ClickSamples.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: clickdump <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    const int counts[] = {Kraxwerke::kNumClickSamples1, Kraxwerke::kNumClickSamples2};
    for (int set = 1; set <= 2; ++set) {
        for (int i = 0; i < counts[set - 1]; ++i) {
            const std::string name = folder + "/click" + std::to_string(set) + "_0" + std::to_string(i) + ".f64";
            const std::vector<double>& table = Kraxwerke::getClickSample(set, i);
            std::ofstream out(name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(table.data()),
                      static_cast<std::streamsize>(table.size() * sizeof(double)));
            if (!out) {
                std::cerr << "clickdump: cannot write " << name << "\n";
                return 1;
            }
            std::cout << name << "\n";
        }
    }
    return 0;
}
