#include "tests/netview/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long allocationsLeft = -1;
thread_local bool allocationFailed = false;

bool FailsNow()
{
    if (allocationsLeft >= 0 && allocationsLeft-- == 0) {
        allocationFailed = true;
        return true;
    }
    return false;
}

void* Allocate(std::size_t size)
{
    if (FailsNow()) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (FailsNow()) throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size ? size + align - 1 : align) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}

template <typename F>
void* NoThrow(F allocate) noexcept
{
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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

// Every form of new and delete of the whole test executable, on malloc and
// free: a form left out would come from the sanitizer's or the library's own
// allocator and meet a delete of the other kind (std::stable_sort's buffer
// takes the nothrow form), and its allocations would not be counted.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return AllocateAligned(size, a); });
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return NoThrow([=] { return AllocateAligned(size, a); });
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
