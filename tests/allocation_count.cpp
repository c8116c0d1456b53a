/*
 * Replaces global operator new and delete with malloc and free, counting each new call for
 * AllocationCount.
 */
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
} // namespace

long AllocationCount() {
    return allocations;
}

void* operator new(std::size_t size) {
    ++allocations;
    // A zero-byte request asks malloc for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
