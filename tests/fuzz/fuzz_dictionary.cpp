// Prints a libFuzzer dictionary of the program file keys, taken from a
// program's parameter map so that no copy of the keys is kept.

#include "SynthProgram.h"

#include <cstdio>

int main()
{
    const Kraxwerke::SynthProgram program;
    for (const Kraxwerke::Parameter& p : program.getParamMap())
        std::printf("\"%s\"\n", p.name.c_str());
    return 0;
}
