// The about tab and the scope tab.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initAboutTab()
{
}

void ZorbVexor::initScopeTab()
{
}
