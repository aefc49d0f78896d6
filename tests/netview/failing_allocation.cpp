#include "tests/netview/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long allocationsLeft = -1;
thread_local bool allocationFailed = false;

void* Allocate(std::size_t size)
{
    if (allocationsLeft >= 0 && allocationsLeft-- == 0) {
        allocationFailed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace testsupport {

void FailAllocationAfter(long allocations)
{
    allocationsLeft = allocations;
    allocationFailed = false;
}

bool StopFailingAllocations()
{
    allocationsLeft = -1;
    return allocationFailed;
}

} // namespace testsupport

// Plain new and delete of the whole test executable, on malloc and free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
