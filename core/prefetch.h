// Asking the processor to bring memory into its caches ahead of use. Walks over
// a large plan (a Gantt rebuild, a push after an edit, a copy) visit works,
// their data, nodes and rows, each a separate heap object, in an order the
// caches cannot guess, and mostly wait for memory; asking a few objects ahead
// lets those waits overlap. A hint only: it changes no value and is harmless
// on any address, even one never read.
#pragma once

#include <cstddef>
#include <cstdint>

// One line. On x86 an instruction the compiler must keep: the compiler's own
// hint was dropped as dead code in some of the loops that need it most.
inline void PrefetchLine(std::uintptr_t address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#endif
}

// Addresses are worked out as integers: a null pointer is read ahead as
// harmlessly as any other.
inline void PrefetchBytes(const void* p, std::size_t size)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t at = 0; at < size; at += 64) PrefetchLine(a + at);
    // The last byte's line, which an object that starts mid-line reaches into.
    PrefetchLine(a + size - 1);
}

// The line holding the first byte of an object.
inline void Prefetch(const void* p) { PrefetchLine(reinterpret_cast<std::uintptr_t>(p)); }

template <typename T>
void PrefetchObject(const T* p)
{
    PrefetchBytes(p, sizeof(T));
}
