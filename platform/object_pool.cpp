/*
 * Hands out cells of one fixed size, cut from slabs that are mapped from the system and aligned to
 * SlabBytes, so that masking a cell's address finds its slab. Allocate takes a cell from the first
 * open slab, meaning one with room, and Free puts it back on that slab's own list, reopening a
 * full slab and unmapping surplus empty ones. Each pool's lock guards its lists and counts. When
 * HandsOutHeapMemory is set, cells come from operator new and the pool keeps just the count.
 * THugeBuffer uses the same aligned mapping for a single zeroed buffer.
 */
#include "platform/object_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t CellAlign = alignof(std::max_align_t);
// The slab's own bookkeeping sits in front of its first cell.
constexpr std::size_t HeaderBytes = 64;

// Counts slabs only: the memory of a THugeBuffer is not in it.
std::atomic<std::size_t> bytesHeld{0};

// Every pool alive, for the count of cells in use over all of them.
std::mutex& PoolsLock()
{
    // Built on first use, inside a pool's constructor, so a pool with static storage can register
    // in any initialisation order and still finds lock and list alive in its destructor.
    static std::mutex lock;
    return lock;
}
std::vector<const TObjectPool*>& Pools()
{
    static std::vector<const TObjectPool*> pools;
    return pools;
}

// Works for units that are not powers of two as well: 20 with unit 16 gives 35 / 16 * 16 = 32.
std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

// Fresh memory of a multiple of SlabBytes aligned to SlabBytes: one slab more is
// mapped and the ends beyond the aligned part are given back at once.
void* MapAligned(std::size_t bytes)
{
    constexpr std::size_t align = TObjectPool::SlabBytes;
    void* raw = mmap(nullptr, bytes + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // The mask needs align to be a power of two. Were align 0x10000 and start 0x7000, aligned
    // would be 0x10000, with 0x9000 bytes given back in front and 0x7000 behind.
    const std::uintptr_t aligned = (start + align - 1) & ~(align - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (start + bytes + align > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), start + bytes + align - (aligned + bytes));
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no huge pages, small ones serve.
    (void)madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return memory;
}

} // namespace

struct TObjectPool::Slab {
    Slab* prevOpen = nullptr;
    Slab* nextOpen = nullptr;
    Slab* prevAll = nullptr;
    Slab* nextAll = nullptr;
    // Null does not mean full: cells beyond cut may still be unused.
    void* freeCells = nullptr; // linked through their first bytes
    std::uint32_t used = 0;    // cells given out and not freed yet
    std::uint32_t cut = 0;     // cells cut from the slab so far
    bool open = false;

    char* Cell(std::uint32_t i, std::size_t size) { return reinterpret_cast<char*>(this) + HeaderBytes + i * size; }
};

void TPoolLock::lock() noexcept
{
    // The inner loop only reads, so waiting threads do not keep pulling the flag's cache line from
    // each other.
    while (flag_.test_and_set(std::memory_order_acquire))
        while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
}

// A cell must hold at least a pointer, since a free one stores the link to the next. A size too
// large for a slab gives zero cells per slab, which Allocate answers with bad_alloc.
TObjectPool::TObjectPool(std::size_t cellSize)
    : cellSize_(RoundUp(std::max(cellSize, sizeof(void*)), CellAlign)),
      cellsPerSlab_(
          static_cast<std::uint32_t>(cellSize_ < SlabBytes - HeaderBytes ? (SlabBytes - HeaderBytes) / cellSize_ : 0))
{
    static_assert(sizeof(Slab) <= HeaderBytes && HeaderBytes % CellAlign == 0);
    std::lock_guard<std::mutex> pools(PoolsLock());
    Pools().push_back(this);
}

// Leaves the list of pools first, so TotalBytesInUse cannot reach a pool being torn down. Slabs go
// even if cells are still in use, so pointers into them end here.
TObjectPool::~TObjectPool()
{
    {
        std::lock_guard<std::mutex> pools(PoolsLock());
        std::erase(Pools(), this);
    }
    while (all_) ReleaseSlab(all_);
}

std::size_t TObjectPool::SlabCount() const
{
    std::lock_guard<TPoolLock> lock(lock_);
    return slabCount_;
}

std::size_t TObjectPool::TotalBytesHeld() { return bytesHeld.load(std::memory_order_relaxed); }

std::size_t TObjectPool::TotalBytesInUse()
{
    // Held throughout, it keeps the listed pools alive. The order is this lock first, then a
    // pool's own; taking them the other way round could deadlock.
    std::lock_guard<std::mutex> pools(PoolsLock());
    std::size_t bytes = 0;
    for (const TObjectPool* pool : Pools()) {
        std::lock_guard<TPoolLock> lock(pool->lock_);
        bytes += pool->cellsInUse_ * pool->cellSize_;
    }
    return bytes;
}

void* TObjectPool::Allocate()
{
    if (cellsPerSlab_ == 0) throw std::bad_alloc();
    if constexpr (HandsOutHeapMemory) {
        void* cell = ::operator new(cellSize_);
        std::lock_guard<TPoolLock> lock(lock_);
        ++cellsInUse_;
        return cell;
    }
    std::lock_guard<TPoolLock> lock(lock_);
    Slab* s = open_ ? open_ : NewSlab();
    // NewSlab has counted its slab as empty, so this holds for a fresh slab too.
    if (s->used == 0) --emptySlabs_;
    void* cell = s->freeCells;
    if (cell) s->freeCells = *static_cast<void**>(cell);
    else cell = s->Cell(s->cut++, cellSize_);
    ++s->used;
    // Full slabs leave the open list, which is why Allocate can take its head without searching.
    if (!s->freeCells && s->cut == cellsPerSlab_) Close(s);
    ++cellsInUse_;
    return cell;
}

void TObjectPool::Free(void* cell) noexcept
{
    if (!cell) return;
    if constexpr (HandsOutHeapMemory) {
        {
            std::lock_guard<TPoolLock> lock(lock_);
            --cellsInUse_;
        }
        ::operator delete(cell);
        return;
    }
    std::lock_guard<TPoolLock> lock(lock_);
    auto* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(cell) & ~(SlabBytes - 1));
    *static_cast<void**>(cell) = s->freeCells;
    s->freeCells = cell;
    if (!s->open) Open(s);
    --cellsInUse_;
    // Nothing may touch s after the trim below, which may unmap it.
    if (--s->used > 0) return;
    ++emptySlabs_;
    TrimEmptySlabs();
}

void TObjectPool::TrimEmptySlabs() noexcept
{
    // Empty slabs may number as many as those in use, but at least one, so that freeing and
    // allocating a single cell does not map and unmap each time. With 5 slabs, 3 of them empty,
    // the limit is 2: one is released and the loop stops.
    for (Slab* s = open_; s && emptySlabs_ > std::max<std::size_t>(1, slabCount_ - emptySlabs_);) {
        // Read before the release, which unmaps the slab with its links.
        Slab* next = s->nextOpen;
        if (s->used == 0) ReleaseSlab(s);
        s = next;
    }
}

TObjectPool::Slab* TObjectPool::NewSlab()
{
    auto* s = new (MapAligned(SlabBytes)) Slab();
    s->nextAll = all_;
    if (all_) all_->prevAll = s;
    all_ = s;
    Open(s);
    ++slabCount_;
    ++emptySlabs_;
    bytesHeld.fetch_add(SlabBytes, std::memory_order_relaxed);
    return s;
}

void TObjectPool::ReleaseSlab(Slab* s) noexcept
{
    if (s->open) Close(s);
    if (s->prevAll) s->prevAll->nextAll = s->nextAll;
    else all_ = s->nextAll;
    if (s->nextAll) s->nextAll->prevAll = s->prevAll;
    // Slabs released by the destructor may still have cells in use and were then not counted as
    // empty.
    if (s->used == 0) --emptySlabs_;
    --slabCount_;
    munmap(s, SlabBytes);
    bytesHeld.fetch_sub(SlabBytes, std::memory_order_relaxed);
}

// Into the front of the open slabs: its free cells are used first.
void TObjectPool::Open(Slab* s) noexcept
{
    s->open = true;
    s->prevOpen = nullptr;
    s->nextOpen = open_;
    if (open_) open_->prevOpen = s;
    open_ = s;
}

void TObjectPool::Close(Slab* s) noexcept
{
    s->open = false;
    if (s->prevOpen) s->prevOpen->nextOpen = s->nextOpen;
    else open_ = s->nextOpen;
    if (s->nextOpen) s->nextOpen->prevOpen = s->prevOpen;
    s->prevOpen = s->nextOpen = nullptr;
}

THugeBuffer::~THugeBuffer()
{
    if (data_) munmap(data_, bytes_);
}

// Earlier contents are lost, and growing moves the buffer, so older pointers become invalid. The
// new memory is mapped before the old is given up: if mapping throws, the buffer stays as it was.
void* THugeBuffer::Zeroed(std::size_t bytes)
{
    if (bytes > bytes_) {
        const std::size_t size = RoundUp(bytes, TObjectPool::SlabBytes);
        void* fresh = MapAligned(size);
        if (data_) munmap(data_, bytes_);
        data_ = fresh;
        bytes_ = size;
        return data_; // fresh memory reads as zero
    }
    // Bytes past the request keep old data; a later, larger request clears them itself.
    std::memset(data_, 0, bytes);
    return data_;
}
