/*
 * Checks the pool that cuts equal cells out of slabs, and a buffer that hands out zeroed memory.
 * The byte counters are static and span all pools, so the tests note them at the start and compare
 * differences. A build whose pool hands out heap memory has no slabs: it skips the slab test and
 * runs the death test instead.
 */
#include "platform/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

// Clears the low address bits, which gives the slab's start as long as slabs are aligned to
// SlabBytes and that size is a power of two.
std::uintptr_t SlabOf(void* cell) { return reinterpret_cast<std::uintptr_t>(cell) & ~(TObjectPool::SlabBytes - 1); }

} // namespace

TEST(ObjectPool, CellsAreDistinctReusedAndSlabsGoBack)
{
    if (TObjectPool::HandsOutHeapMemory) GTEST_SKIP() << "the sanitizer build's pool has no slabs";
    const std::size_t startInUse = TObjectPool::TotalBytesInUse();
    const std::size_t startHeld = TObjectPool::TotalBytesHeld();
    // The size asked for, 262139 bytes, is rounded up to 262144.
    TObjectPool pool(256 * 1024 - 5); // seven cells a slab
    ASSERT_EQ(pool.CellSize(), 256u * 1024);
    ASSERT_EQ(pool.CellsPerSlab(), 7u);

    std::vector<void*> cells;
    // 28 cells at seven a slab fill four slabs exactly.
    for (int i = 0; i < 28; ++i) {
        cells.push_back(pool.Allocate());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(cells.back()) % alignof(std::max_align_t), 0u);
        // Each cell is filled to its last byte with its own number, so an overlap would spoil a
        // neighbour's first or last byte.
        std::memset(cells.back(), i, pool.CellSize());
    }
    EXPECT_EQ(pool.SlabCount(), 4u);
    EXPECT_EQ(TObjectPool::TotalBytesHeld() - startHeld, 4 * TObjectPool::SlabBytes);
    EXPECT_EQ(TObjectPool::TotalBytesInUse() - startInUse, 28 * pool.CellSize());
    // No cell overlaps another.
    for (int i = 0; i < 28; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(cells[static_cast<std::size_t>(i)]);
        EXPECT_EQ(bytes[0], i);
        EXPECT_EQ(bytes[pool.CellSize() - 1], i);
    }

    // A freed cell is the next one given out.
    pool.Free(cells[9]);
    EXPECT_EQ(pool.Allocate(), cells[9]);
    EXPECT_EQ(pool.SlabCount(), 4u);

    // Grouped by address, so that slabs can be emptied one at a time without relying on the order
    // in which cells were given out.
    std::map<std::uintptr_t, std::vector<void*>> bySlab;
    for (void* c : cells) bySlab[SlabOf(c)].push_back(c);
    ASSERT_EQ(bySlab.size(), 4u);
    // Emptied slabs stay while they are no more than the slabs in use, one always.
    auto slab = bySlab.begin();
    // After the first slab 1 is empty and 3 in use, after the second 2 and 2, so all four stay.
    // After the third only 1 is in use, so one empty slab is kept beside it, making 2. After the
    // fourth none is in use and a single one remains.
    for (std::size_t slabsLeft : {4u, 4u, 2u, 1u}) {
        for (void* c : (slab++)->second) pool.Free(c);
        EXPECT_EQ(pool.SlabCount(), slabsLeft);
    }
    EXPECT_EQ(TObjectPool::TotalBytesInUse(), startInUse);
    EXPECT_EQ(TObjectPool::TotalBytesHeld() - startHeld, TObjectPool::SlabBytes);

    // The kept slab serves the next cells.
    void* again = pool.Allocate();
    EXPECT_EQ(pool.SlabCount(), 1u);
    pool.Free(again);
}

TEST(ObjectPool, CellsInUseAreCountedInEitherBuild)
{
    const std::size_t startInUse = TObjectPool::TotalBytesInUse();
    TObjectPool pool(40);
    std::vector<void*> cells;
    for (int i = 0; i < 100; ++i) {
        cells.push_back(pool.Allocate());
        std::memset(cells.back(), i, pool.CellSize());
    }
    // The counter goes by the cell size, which can be larger than the 40 bytes asked for.
    EXPECT_EQ(TObjectPool::TotalBytesInUse() - startInUse, 100 * pool.CellSize());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(static_cast<const unsigned char*>(cells[static_cast<std::size_t>(i)])[0], i);
    for (void* c : cells) pool.Free(c);
    EXPECT_EQ(TObjectPool::TotalBytesInUse(), startInUse);
}

TEST(ObjectPool, ThreadsShareAPool)
{
    // Threads allocate, fill and free cells of one pool at once: no cell goes
    // to two of them, and the count comes back to where it was.
    const std::size_t startInUse = TObjectPool::TotalBytesInUse();
    TObjectPool pool(48);
    constexpr int Threads = 4, Cells = 20000;
    // Sized before the threads start, and each thread touches only its own inner vector, so the
    // lists need no lock and the pool is all they share.
    std::vector<std::vector<void*>> held(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < Cells; ++i) {
                    held[t].push_back(pool.Allocate());
                    // A mark of its own for each thread: a cell given to two of them would end up
                    // with the wrong one.
                    std::memset(held[t].back(), t + 1, pool.CellSize());
                }
                // The last round keeps its cells, so 4 * 20000 = 80000 are in use once the threads
                // have joined.
                if (round < 2) {
                    for (void* c : held[t]) pool.Free(c);
                    held[t].clear();
                }
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(TObjectPool::TotalBytesInUse() - startInUse, std::size_t{Threads} * Cells * pool.CellSize());
    std::set<void*> distinct;
    for (int t = 0; t < Threads; ++t)
        for (void* c : held[t]) {
            // The insertion reports false if the address is already there, which would mean a cell
            // given out twice.
            EXPECT_TRUE(distinct.insert(c).second);
            EXPECT_EQ(static_cast<const unsigned char*>(c)[pool.CellSize() - 1], t + 1);
        }
    for (int t = 0; t < Threads; ++t)
        for (void* c : held[t]) pool.Free(c);
    EXPECT_EQ(TObjectPool::TotalBytesInUse(), startInUse);
}

// The sanitizer build hands out heap memory, so that AddressSanitizer sees a
// cell used after it was freed.
TEST(ObjectPoolDeathTest, SanitizerSeesACellUsedAfterItsFree)
{
    if (!TObjectPool::HandsOutHeapMemory) GTEST_SKIP() << "only the sanitizer build watches the cells";
    EXPECT_DEATH(
        {
            TObjectPool pool(64);
            auto* cell = static_cast<volatile char*>(pool.Allocate());
            pool.Free(const_cast<char*>(cell));
            cell[8] = 1;
        },
        "heap-use-after-free");
}

TEST(HugeBuffer, HandsOutZeroedMemoryEachTime)
{
    THugeBuffer buffer;
    // The buffer has to grow from 100 bytes to 5 MiB and then serve a small request again.
    for (std::size_t bytes : {std::size_t{100}, std::size_t{5} << 20, std::size_t{64}}) {
        auto* p = static_cast<unsigned char*>(buffer.Zeroed(bytes));
        // Samples lie 4093 bytes apart, so no stretch of 4096 bytes goes unchecked, without
        // testing each byte; the last byte is tested separately.
        for (std::size_t i = 0; i < bytes; i += 4093) ASSERT_EQ(p[i], 0) << bytes;
        ASSERT_EQ(p[bytes - 1], 0) << bytes;
        // Dirties the memory, so that a later call that reused it without clearing would fail.
        std::memset(p, 0xAB, bytes);
    }
}
