// Plan files found by fuzzing the open (tests/data/fuzz, described in its
// README): each is either refused as damaged, changing nothing, or opens, saves,
// opens again to an equal plan and saves the same bytes again.
#include "core/messages.h"
#include "platform/messagebox.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace filetest;
using testsupport::TempDir;

namespace {

const std::filesystem::path kFindings = PERTPLAN_FUZZ_FINDINGS_DIR;

struct Finding {
    const char* file;
    bool refused;
};

const Finding kFindingsTable[] = {
    // Not finite where no such value belongs.
    {"rt-nan-titlebar-height.prt", true},
    {"rt-nan-legend-width.prt", true},
    {"rt-nan-notes-table.prt", true},
    {"rt-nan-notes-group.prt", true},
    {"rt-min-c28bdb28.prt", true},
    {"rt-min-5bd15a43.prt", true},
    {"differs-7ca580fc-unclassified.prt", true},
    // A zero byte inside an old font's name.
    {"rt-min-01043fe1.prt", false},
    {"rt-min-313405f3.prt", false},
    // Unit price and amount beyond the float range of the rebuilt resource uses.
    {"unreadable-unit-price-1e39.prt", false},
    {"unreadable-amount-1e39-mode1.prt", false},
};

void ExpectRefusedChangingNothing(const std::string& path, const std::string& what)
{
    const std::string before = FileBytes(path);
    auto untouched = RichPlan();
    auto plan = RichPlan();
    for (Tpertgra* p : {untouched.get(), plan.get()}) {
        p->SetFileName("/plans/kept.prt");
        p->SetModified(true);
    }
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(TPertHeader(plan.get()).LoadFromFile(path)) << what;
    ASSERT_EQ(boxes.Messages().size(), 1u) << what;
    EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile)) << what;
    EXPECT_TRUE(plan->IsEqual(untouched.get())) << what;
    EXPECT_EQ(plan->GetFileName(), "/plans/kept.prt") << what;
    EXPECT_TRUE(plan->IsModified()) << what;
    EXPECT_EQ(FileBytes(path), before) << what;
}

// The bytes of the plan saved under the path.
std::string SavedAs(Tpertgra& plan, const std::string& path)
{
    EXPECT_TRUE(Save(plan, path));
    return FileBytes(path);
}

void ExpectRoundTrip(const std::string& path, const std::string& what)
{
    TScriptedMessageBoxes boxes;
    auto first = Open(path);
    ASSERT_NE(first, nullptr) << what;
    ASSERT_TRUE(Save(*first, path)) << what;
    auto second = Open(path);
    ASSERT_NE(second, nullptr) << what << ": the saved plan does not open";
    EXPECT_TRUE(boxes.Messages().empty()) << what;
    // The stored schedule of an older layout stands until the next calculation;
    // a current file was calculated on opening, so this changes nothing there.
    first->CalculateTimes();
    EXPECT_TRUE(first->IsEqual(second.get())) << what;
    EXPECT_TRUE(second->IsEqual(first.get())) << what;
    EXPECT_EQ(SavedAs(*first, path), SavedAs(*second, path)) << what << ": a second save writes other bytes";
}

} // namespace

TEST(FuzzFindings, EachIsRefusedOrComesBackTheSame)
{
    std::set<std::string> listed;
    for (const Finding& f : kFindingsTable) {
        listed.insert(f.file);
        TempDir dir;
        const std::string path = dir.File("plan.prt");
        std::filesystem::copy_file(kFindings / f.file, path);
        if (f.refused) ExpectRefusedChangingNothing(path, f.file);
        else ExpectRoundTrip(path, f.file);
    }
    // A file added to the folder is added to the table.
    for (const auto& entry : std::filesystem::directory_iterator(kFindings)) {
        if (entry.path().extension() == ".prt") {
            EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
        }
    }
}
