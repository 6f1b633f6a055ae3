// The filter effect unit and the modulation effect unit.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initFilterUnit()
{
}

void ZorbVexor::initModFxUnit()
{
}
