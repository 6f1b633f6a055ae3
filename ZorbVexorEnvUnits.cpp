// The pitch, volume and filter envelope units.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initPitchEnvUnit()
{
}

void ZorbVexor::initVolumeEnvUnit()
{
}

void ZorbVexor::initFilterEnvUnit()
{
}
