// The equaliser, tempo delay and output units.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initEqUnit()
{
}

void ZorbVexor::initTempoDelayUnit()
{
}

void ZorbVexor::initOutputUnit()
{
}
