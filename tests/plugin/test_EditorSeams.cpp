/*
 * Stops the build if an interface included here loses its virtual destructor, since deleting the
 * plug-in through a pointer to it would then be undefined behaviour; there is nothing to run, as
 * the checks are all made by the compiler.
 */
#include "IDistoCurveEditor.h"
#include "IDistoDataProvider.h"
#include "IDistoFileController.h"
#include "IFilterDataProvider.h"
#include "ILfoSignalDataProvider.h"
#include "IOscWaveformDataProvider.h"
#include "IPlugPresetProvider.h"
#include "IScopeController.h"
#include "ITabController.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Kraxwerke;

// The plug-in is deleted through any of its interfaces' pointers.
static_assert(std::has_virtual_destructor_v<ITabController>);
static_assert(std::has_virtual_destructor_v<IFilterDataProvider>);
static_assert(std::has_virtual_destructor_v<IPlugPresetProvider>);
static_assert(std::has_virtual_destructor_v<IDistoCurveEditor>);
static_assert(std::has_virtual_destructor_v<IDistoDataProvider>);
static_assert(std::has_virtual_destructor_v<IDistoFileController>);
static_assert(std::has_virtual_destructor_v<IScopeController>);
static_assert(std::has_virtual_destructor_v<IOscWaveformDataProvider>);
static_assert(std::has_virtual_destructor_v<ILfoSignalDataProvider>);
