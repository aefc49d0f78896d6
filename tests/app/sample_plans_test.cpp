// The sample plans shipped beside the program: each opens, holds what it is
// there to show, and saves to the very bytes it was read from.
#include "calendar/rest_days.h"
#include "file/plan_file.h"
#include "plan/biaozhu.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "resources/work_resources.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path SampleFolder()
{
    return testsupport::SampleFolder();
}

std::vector<std::string> SampleFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SampleFolder(), ec))
        if (entry.path().extension() == ".prt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<Tpertgra> Open(const std::string& path)
{
    auto plan = std::make_unique<Tpertgra>();
    if (!TPertHeader(plan.get()).LoadFromFile(platform::Utf8ToGbk(path))) return nullptr;
    return plan;
}

// Every work of the plan and of its child plans.
void AllWorks(const Tpertgra& plan, std::vector<Tedge*>& out)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (Tedge* w : works) {
        out.push_back(w);
        if (w->GetSubNetwork()) AllWorks(*w->GetSubNetwork(), out);
    }
}

// A plan file keeps the name it was saved under; the samples were saved under
// their bare names, so each is opened and saved under its bare name in a folder
// of the test.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(before_, ec);
    }

private:
    std::filesystem::path before_;
};

TEST(SamplePlans, EachOpensAndSavesToTheSameBytes)
{
    const std::vector<std::string> files = SampleFiles();
    ASSERT_GE(files.size(), 2u) << SampleFolder();
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string original = testsupport::ReadAll(path);
        const std::string name = std::filesystem::path(path).filename().string();
        testsupport::TempDir dir;
        testsupport::WriteAll(dir.File(name), original);
        InFolder here(dir.Path());
        Tpertgra plan;
        ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(name));
        std::filesystem::remove(name);
        ASSERT_TRUE(TPertHeader(&plan).SaveToFile(name));
        const std::string saved = testsupport::ReadAll(name);
        EXPECT_EQ(saved.size(), original.size());
        EXPECT_TRUE(saved == original) << "the saved plan differs from the sample";
    }
}

TEST(SamplePlans, OfficeBuildingShowsTheFeatures)
{
    std::unique_ptr<Tpertgra> plan = Open((SampleFolder() / "office-building.prt").string());
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->GetRestDays().empty());
    EXPECT_EQ(plan->groups.GetCount(), 2);
    EXPECT_EQ(plan->annotations.size(), 1u);
    EXPECT_EQ(platform::GbkToUtf8(plan->title), "办公楼工程施工进度计划");
    std::vector<Tedge*> works;
    AllWorks(*plan, works);
    int children = 0, splits = 0, withResources = 0;
    for (Tedge* w : works) {
        if (w->GetSubNetwork() && !w->GetSubNetwork()->IsEmpty()) ++children;
        if (w->GetNextSegment()) ++splits;
        if (!w->GetWorkdata()->GetWorkResList()->GetItems().empty()) ++withResources;
    }
    EXPECT_EQ(children, 1);
    EXPECT_EQ(splits, 1);
    EXPECT_GE(withResources, 3);
    EXPECT_FALSE(plan->resources.GetItems().empty());
}

TEST(SamplePlans, LargerPlanIsLarge)
{
    std::unique_ptr<Tpertgra> plan = Open((SampleFolder() / "residential-estate.prt").string());
    ASSERT_NE(plan, nullptr);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    EXPECT_GE(works.size(), 500u);
    EXPECT_GT(plan->GetMaxNodeEarliest(), 100.0);
}

} // namespace
