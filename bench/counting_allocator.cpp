// The program's malloc, calloc, realloc and free count and pass on to glibc's own entry points;
// being defined in the executable, they serve the shared libraries too (Box2D, the C++ runtime).
#include "bench/counting_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> in_use{0};

void* counted(void* p) {
    if (p) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        in_use.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}
void uncount(void* p) {
    if (p) in_use.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }
void* realloc(void* pointer, std::size_t size) {
    uncount(pointer);
    void* p = __libc_realloc(pointer, size);
    if (!p && size != 0) {  // the old block stays as it was
        if (pointer)
            in_use.fetch_add(static_cast<std::int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed);
        return nullptr;
    }
    return counted(p);
}
void* memalign(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* pointer) {
    uncount(pointer);
    __libc_free(pointer);
}
}

namespace sr::bench {
std::uint64_t allocation_count() { return allocations.load(std::memory_order_relaxed); }
std::int64_t heap_bytes_in_use() { return in_use.load(std::memory_order_relaxed); }
}  // namespace sr::bench
