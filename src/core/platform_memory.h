// The platform memory layer: zero-filled blocks that are resized and released
// from the same address. Every allocation of the library goes through here, so
// a failure is seen (and can be injected by tests) in one place.
#pragma once

#include <cstddef>

namespace qpw {

// A zero-filled block of `size` bytes, or nullptr when memory is short.
void *PlatformAlloc(size_t size);

// Resizes `block` to `size` bytes keeping its content (new bytes are zero);
// nullptr when memory is short, in which case `block` is left as it was.
// `oldSize` is the block's current size.
void *PlatformResize(void *block, size_t oldSize, size_t size);

// Releases a block from PlatformAlloc or PlatformResize; nullptr is ignored.
void PlatformFree(void *block);

}  // namespace qpw
