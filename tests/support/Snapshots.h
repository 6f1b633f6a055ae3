#pragma once

#include <cstddef>

// Regression locks: figures taken from the code itself rather than from an
// independent source. They catch any change to a table, not a fault in it;
// after a deliberate change, tools/snapshots prints the new rows.

// Sum, sum of squares and position-weighted sum of a table. The weighted sum
// tells a mirrored or negated table from the right one.
struct SnapshotSums {
    double sum = 0.0;
    double squares = 0.0;
    double weighted = 0.0;
};

inline SnapshotSums snapshotSums(const double* v, std::size_t n)
{
    SnapshotSums s;
    const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        s.sum += v[k];
        s.squares += v[k] * v[k];
        s.weighted += static_cast<double>(k) / last * v[k];
    }
    return s;
}
