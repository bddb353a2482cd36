// Wrapping a coordinate that grows with time back into its range, for
// particles that leave at one end and come back at the other. Header only.
#pragma once
#include <cmath>

// Subtracts whole periods while value > limit, so the result lies in
// (limit - period, limit]. Computed in one step, so a large time cannot
// make it loop for long (or forever, once a float step stops changing
// the value).
inline double wrapAbove(double value, double limit, double period) {
    if (value <= limit) return value;
    return value - period * std::ceil((value - limit) / period);
}
