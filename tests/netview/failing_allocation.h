// Allocations that fail on purpose, so that a test can make an operation stop
// early at each of its allocations in turn and look at what it leaves behind.
// The test executable's operator new counts the allocations of the thread that
// armed it; the one at the given count throws std::bad_alloc, once.
#pragma once

namespace testsupport {

// The allocation after `allocations` more on this thread fails; -1 disarms.
void FailAllocationAfter(long allocations);
// Disarms, and tells whether an allocation failed since arming.
bool StopFailingAllocations();

} // namespace testsupport
