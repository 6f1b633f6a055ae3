// The program bar, the information strip and the editor's tooltips.

#include "ZorbVexor.h"

using namespace Kraxwerke;

void ZorbVexor::initPresetUnit(const std::vector<PresetMenuGroup>& /*presetGroups*/,
                               const std::vector<SynthProgram>& /*programs*/)
{
}

void ZorbVexor::initDisplayUnit()
{
}

void ZorbVexor::initTooltips()
{
}
