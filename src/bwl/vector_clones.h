// BWL_VECTOR_CLONES: marks a hot loop function to be built for baseline
// x86-64, AVX2 and x86-64-v4 (AVX-512, full-width vectors) with the best one
// chosen at load time (GCC function multiversioning). Empty elsewhere, where
// the baseline build runs, and under ThreadSanitizer, whose instrumented
// load-time choosers would run before its runtime has started.
// Depends on: nothing.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BWL_VECTOR_CLONES __attribute__((target_clones("default", "avx2", "arch=x86-64-v4")))
#else
#define BWL_VECTOR_CLONES
#endif
