// Encoder of BWL coefficient blocks, the exact counterpart of BitPlaneCoder:
// per plane, the significance pass codes the gaps between newly significant
// coefficients with adaptive run lengths (choosing the start length that
// costs fewest bits), then the refinement pass gives one bit per coefficient
// that was already significant.
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace bwl {

// Appends a coefficient block (count, bitBytes, planeCount, bit data) for
// `count` sign-magnitude coefficients to `out`.
void encodeCoefficientBlock(const uint32_t* coefficients, uint32_t count, std::vector<uint8_t>& out);

}  // namespace bwl
