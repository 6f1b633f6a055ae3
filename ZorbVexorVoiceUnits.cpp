// The voice units: unison, FM, ring modulation, transpose, sub-oscillator and pitch bend.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initUnisonUnit()
{
}

void ZorbVexor::initFmModulationUnit()
{
}

void ZorbVexor::initAmModulationUnit()
{
}

void ZorbVexor::initGlobalTransposeUnit()
{
}

void ZorbVexor::initSubOscUnit()
{
}

void ZorbVexor::initPitchBendUnit()
{
}
