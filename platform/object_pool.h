// Memory for the objects that big plans hold by the hundred thousand (works and
// their data). Cells of one size are cut from slabs of 2 MiB aligned to their
// size, which the system may back with one huge page each: a plan copied for the
// undo history then costs a few page faults instead of one per 4 KiB, and no
// allocation carries a header of its own.
//
// A pool is locked for the few instructions of each allocation and free, by a
// lock that costs one atomic exchange to take and a plain store to give back,
// and counts its cells in use under that lock: a copy of a big plan allocates
// hundreds of thousands of cells, and every locked instruction waits until the
// stores of the object copied just before have reached memory.
//
// A freed cell is reused before its slab is cut further. Slabs whose cells are
// all free are kept for the next allocations while they are no more than the
// slabs in use, and one always (a plan copied right after another was dropped
// finds its memory ready); beyond that they go back to the system. A pool may be used from
// several threads; it is destroyed only once every cell it gave out was freed.
//
// Built with AddressSanitizer, a pool hands out plain heap memory instead, one
// allocation a cell: the sanitizer then sees a use after free of a cell, and its
// leak checker scans the cells. The bytes in use are counted the same way.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define PERTPLAN_POOL_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PERTPLAN_POOL_ON_HEAP 1
#endif
#endif

// Taken by an atomic exchange and given back by a store; a thread that finds
// it taken waits without writing, and yields.
class TPoolLock {
public:
    void lock() noexcept;
    void unlock() noexcept { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

class TObjectPool {
public:
    static constexpr std::size_t SlabBytes = std::size_t{2} << 20;
#ifdef PERTPLAN_POOL_ON_HEAP
    static constexpr bool HandsOutHeapMemory = true;
#else
    static constexpr bool HandsOutHeapMemory = false;
#endif

    // Cells of at least the given size, aligned as any plain object.
    explicit TObjectPool(std::size_t cellSize);
    ~TObjectPool();
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;

    // Throws std::bad_alloc when the system gives no memory.
    void* Allocate();
    void Free(void* cell) noexcept;

    std::size_t CellSize() const { return cellSize_; }
    std::size_t CellsPerSlab() const { return cellsPerSlab_; }
    // Always 0 when the pool hands out heap memory.
    std::size_t SlabCount() const;
    // Bytes that all pools together hold from the system, and the bytes of the
    // cells given out and not freed.
    static std::size_t TotalBytesHeld();
    static std::size_t TotalBytesInUse();

private:
    struct Slab;
    Slab* NewSlab();
    void ReleaseSlab(Slab* slab) noexcept;
    void TrimEmptySlabs() noexcept;
    void Open(Slab* slab) noexcept;
    void Close(Slab* slab) noexcept;

    const std::size_t cellSize_;
    const std::uint32_t cellsPerSlab_;
    mutable TPoolLock lock_;
    std::size_t cellsInUse_ = 0;
    Slab* open_ = nullptr; // slabs with a free or uncut cell, the one to use first in front
    Slab* all_ = nullptr;  // every slab
    std::size_t slabCount_ = 0;
    std::size_t emptySlabs_ = 0;
};

// A big scratch table that is kept from use to use, in memory the system may
// back with huge pages, so that its first use costs a few page faults only.
class THugeBuffer {
public:
    THugeBuffer() = default;
    ~THugeBuffer();
    THugeBuffer(const THugeBuffer&) = delete;
    THugeBuffer& operator=(const THugeBuffer&) = delete;

    // At least the given bytes, all zero; what the buffer held before is gone.
    void* Zeroed(std::size_t bytes);

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;
};
