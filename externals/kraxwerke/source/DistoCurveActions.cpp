/*
 * Edits the points of one transfer curve in place, without a scratch buffer. A null pointer makes
 * each function return before it touches a point.
 */
#include "DistoCurveActions.h"

#include "LookUp.h"

#include <cfloat>
#include <cmath>

namespace Kraxwerke::CurveActions {

void restore(double* p, int n, const double* source, int sourceCount)
{
    if (p == nullptr || source == nullptr || n <= 0 || sourceCount != n)
        return;
    for (int k = 0; k < n; ++k)
        p[k] = cleanCurveValue(source[k]);
}

void normalize(double* p, int n)
{
    if (p == nullptr)
        return;
    double m = 0.0;
    for (int k = 0; k < n; ++k)
        m = std::fmax(m, std::fabs(p[k]));
    if (m <= DBL_EPSILON)
        return;
    const double scale = 1.0 / m;
    for (int k = 0; k < n; ++k)
        p[k] = holdUnit(p[k] * scale);
}

// Each pass averages with the neighbour it has just rewritten, so a spike leaves a decaying trail:
// 0, 1, 0, 0 becomes 0, 0.5, 0.25, 0.125 going forward. The backward pass then spreads it the
// other way.
void smooth(double* p, int n)
{
    if (p == nullptr || n < 2)
        return;
    p[0] = holdUnit((p[0] + p[0]) * 0.5);
    for (int k = 1; k < n; ++k)
        p[k] = holdUnit((p[k - 1] + p[k]) * 0.5);
    for (int k = n - 2; k >= 0; --k)
        p[k] = holdUnit((p[k + 1] + p[k]) * 0.5);
}

void addNoise(double* p, int n, KxRandom& random)
{
    if (p == nullptr)
        return;
    for (int k = 0; k < n; ++k) {
        const double sign = p[k] < 0.0 ? -1.0 : 1.0;
        const int r = random.next();
        // Maps remainders 0 to 2147483646 onto -1 to just under 1.
        const double u = ((r % 2147483647) - 1073741823.5) / 1073741823.5;
        p[k] = holdUnit(p[k] + u * sign * 0.0777);
    }
}

void quantize16(double* p, int n)
{
    if (p == nullptr || n < 16)
        return;
    const int step = n / 16;
    double hold = p[0];
    int next = step;
    for (int k = 0; k < n; ++k) {
        // With 512 points the held value changes at points 32, 64, 96 and so on.
        if (k == next) {
            hold = p[k];
            next += step;
        } else {
            p[k] = hold;
        }
    }
}

} // namespace Kraxwerke::CurveActions
