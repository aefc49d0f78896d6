// A plan save killed at any moment leaves the old or the new plan whole on the
// disk, and the next save into the folder leaves nothing beside the plan.
#include "bench/plan_generator.h"
#include "platform/file.h"
#include "tests/file/plan_fixture.h"
#include "tests/support/saved_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace filetest;
using testsupport::TempDir;

// Starts a child process that saves the two plans to the path in turn, over
// and over, and kills it after the delay, counted from its first whole save.
void KillWhileSaving(Tpertgra& first, Tpertgra& second, const std::string& path, int delayMs)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (!Save(first, path)) ::_exit(1);
        if (::write(ready[1], "s", 1) != 1) ::_exit(1);
        for (;;) {
            Save(second, path);
            Save(first, path);
        }
    }
    ::close(ready[1]);
    char started = 0;
    const bool saved = ::read(ready[0], &started, 1) == 1;
    ::close(ready[0]);
    if (saved) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved) << "the child's first save failed";
}

} // namespace

TEST(InterruptedSave, KilledSavesLeaveOneWholePlanAndTheNextSaveLeavesNothingElse)
{
    auto small = GenerateLayeredPlan(20, 1);
    auto large = GenerateLayeredPlan(5000, 2);
    testsupport::WithEachKindOfTempFile([&](bool) {
        TempDir dir;
        const std::string path = dir.File("plan.prt");
        // Each plan's bytes as a save to this path writes them.
        ASSERT_TRUE(Save(*large, path));
        const std::string largeBytes = FileBytes(path);
        ASSERT_TRUE(Save(*small, path));
        const std::string smallBytes = FileBytes(path);

        for (const int delayMs : {0, 1, 3, 7, 15, 31}) {
            SCOPED_TRACE(testing::Message() << "killed after " << delayMs << " ms");
            KillWhileSaving(*small, *large, path, delayMs);
            const std::string bytes = FileBytes(path);
            EXPECT_TRUE(bytes == smallBytes || bytes == largeBytes) << bytes.size() << " bytes";
        }

        ASSERT_TRUE(Save(*small, path));
        EXPECT_EQ(testsupport::FolderNames(dir.Path()), std::vector<std::string>{"plan.prt"});
    });
}
