#pragma once
// A counting allocator for the benchmark program: malloc and its kin (and so operator new,
// and Box2D's own allocations) are counted on their way to the C library's allocator.
#include <cstdint>

namespace sr::bench {

// Allocations made since the program began.
std::uint64_t allocation_count();
// Heap bytes in use now (as the allocator rounds them).
std::int64_t heap_bytes_in_use();

}  // namespace sr::bench
