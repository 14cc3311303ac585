// Marks the slow road of a hot function: kept out of line, so that the fast
// road's code stays small and its registers are not spent on the other.
#pragma once

#define QPW_COLD __attribute__((noinline))
