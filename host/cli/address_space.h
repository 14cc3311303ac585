// How the program fits its memory to a cap on its address space.
#pragma once

namespace qpwhost {

// Under a finite address-space limit (ulimit -v), keeps the allocator to two
// arenas: each thread's arena reserves 64 MB of address space, so the threads
// of the picture libraries could not start under a cap of a few hundred MB,
// and those libraries end the program when a thread cannot start. Without a
// cap the allocator keeps its defaults.
void FitArenasToAddressSpace();

}  // namespace qpwhost
