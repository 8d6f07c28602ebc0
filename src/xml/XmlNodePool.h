#pragma once
// Storage for the many small objects of a tree (elements and attributes). A data file
// holds hundreds of thousands of them; taking them from large blocks instead of one
// heap allocation each makes loading faster, keeps a tree's objects close together
// in memory and saves the heap's bookkeeping per object.
#include <cstddef>

namespace tesvo::detail {

// Memory for one object of `size` bytes. Each thread keeps its own free lists, and an
// object may be released on any thread. Blocks are kept for reuse, never given back.
void* AllocateNode(size_t size);
void ReleaseNode(void* node, size_t size) noexcept;

} // namespace tesvo::detail
