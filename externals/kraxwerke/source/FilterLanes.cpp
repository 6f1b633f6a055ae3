#include "FilterLanes.h"

#include "KellettLanes.h"

namespace Kraxwerke::FilterLanes {

void run(const SallenKeyJob* jobs, int count)
{
    KellettLanes::run(jobs, count);
    // The Sallen-Key jobs in their order, so that a pair's two sides stay
    // neighbours; a few at a time on the stack.
    constexpr int kBatch = 32;
    SallenKeyJob sallenKey[kBatch];
    int n = 0;
    for (int j = 0; j < count; ++j) {
        if (jobs[j].kellett)
            continue;
        sallenKey[n++] = jobs[j];
        if (n == kBatch) {
            SallenKeyLanes::run(sallenKey, n);
            n = 0;
        }
    }
    SallenKeyLanes::run(sallenKey, n);
}

} // namespace Kraxwerke::FilterLanes
