// The temporary copy under failing allocations: whichever allocation of the save
// fails, the document keeps its name and flags.
#include "plan/pertgra.h"
#include "platform/programdir.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// The allocation that fails: counted down while armed, 0 when none fails.
thread_local long allocationsBeforeFailure = 0;
} // namespace

void* operator new(std::size_t n)
{
    if (allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (stable sorts) ask for memory without
// exceptions; they come from the same heap, so every delete below matches.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace filetest;

TEST(TemporaryCopy, AFailureAnywhereInTheSaveLeavesTheDocumentAsItWas)
{
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    auto plan = RichPlan();
    const std::string saved = dir.File("saved.prt");
    ASSERT_TRUE(Save(*plan, saved));
    plan->SetModified(true);

    int failures = 0;
    for (long n = 1; n < 100000; ++n) {
        bool threw = false;
        allocationsBeforeFailure = n;
        try {
            plan->SaveTempCopy();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocationsBeforeFailure = 0;
        ASSERT_EQ(plan->GetFileName(), saved) << "allocation " << n;
        ASSERT_TRUE(plan->HasBeenSaved()) << "allocation " << n;
        ASSERT_TRUE(plan->IsModified()) << "allocation " << n;
        if (!threw) break;
        ++failures;
    }
    // The save went through several allocations that failed before it succeeded.
    EXPECT_GT(failures, 10);
    platform::SetProgramDirForTests("");
}
