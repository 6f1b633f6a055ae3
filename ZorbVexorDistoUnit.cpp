// The distortion unit with its dynamic shaper.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initDistoUnit()
{
}
