// Renders the first factory kick so a person can listen to it: program 0
// played as the sound tests play segment A (key 60 at velocity 127, held
// 1 s, 3 s at 44100 Hz), at the level the application hands the device.
//   zv_render_kick [out.wav]        (default: kick.wav)
#include "ProgramRender.h"
#include "SynthProgram.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: zv_render_kick [out.wav]\n";
        return 2;
    }
    const std::string path = argc == 2 ? argv[1] : "kick.wav";

    VoiceEngineRig rig(44100.0, 32);
    Kraxwerke::SynthProgram kick;
    kick.buildFactoryProgram(0);
    ProgramRender::EnginePlayer player(rig);
    player.choose(0, kick.getSynthProgram());
    const SignalLevels::Stereo take =
        ProgramRender::playNote(player, ProgramRender::middleNote(ProgramRender::kMiddleHoldSeconds));
    if (!ProgramRender::writeWave(path, rig.sampleRate, {&take})) {
        std::cerr << "zv_render_kick: cannot write " << path << "\n";
        return 1;
    }
    std::cout << path << "\n";
    return 0;
}
