// Marks the roads of a hot function: the slow road kept out of line, so that
// the fast road's code stays small and its registers are not spent on the
// other; a fast road kept in line where the compiler would call it; a road of
// a dispatch kept out of line, so that the dispatch is a jump to it.
#pragma once

#define QPW_COLD __attribute__((noinline))
#define QPW_IN_LINE __attribute__((always_inline)) inline
#define QPW_OUT_OF_LINE __attribute__((noinline))
