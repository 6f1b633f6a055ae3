#pragma once

#include "IPlugBase.h"

// The plug-in base as the standalone application drives it.
class IPlugStandalone : public IPlugBase {
public:
    using IPlugBase::IPlugBase;

    // The audio callback's entry: one block under the plug-in's mutex, with
    // subnormals flushed and the thread marked as inside a block.
    void LockMutexAndProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
};
