/*
 * Runs one audio block inside three scope guards; they end in reverse order, so the mutex is
 * released first.
 */
#include "IPlugStandalone.h"

#include "AudioBlockMarker.h"
#include "ScopedFlushDenormals.h"

void IPlugStandalone::LockMutexAndProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
    ScopedFlushDenormals flushDenormals;
    AudioBlockMarker insideBlock;
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    ProcessDoubleReplacing(inputs, outputs, nFrames);
}
