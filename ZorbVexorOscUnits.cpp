// The three oscillator units.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initOsc1Unit()
{
}

void ZorbVexor::initOsc2Unit()
{
}

void ZorbVexor::initOsc3Unit()
{
}
