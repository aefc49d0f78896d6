/*
 * Checks the list of resource numbers a plan shows: its stored form, its handling in the plan, and
 * the numbers offered by the custom uses. The stored list and the plan's own keep order and
 * duplicates, while the numbers gathered from custom uses are distinct.
 */
#include "plan/pertgra.h"
#include "resources/resource_use.h"
#include "resources/shown_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The form is a 32-bit count followed by each string with its length in front; an empty list is
// just the count 0.
TEST(ShownResources, RecordRoundTrip)
{
    const struct {
        std::vector<std::string> numbers;
        const char* bytes;
    } cases[] = {
        {{}, "00 00 00 00"},
        {{"Z1", "3", "Z1"}, "03 00 00 00  02 00 00 00 5A 31  01 00 00 00 33  02 00 00 00 5A 31"},
    };
    for (const auto& c : cases) {
        const std::string bytes = WriteBytes([&](int h) { SaveShownResources(h, c.numbers); });
        EXPECT_EQ(Hex(bytes), Hex(Bytes(c.bytes)));
        // Loading must replace what the vector held, also when the stored list is empty.
        std::vector<std::string> back{"old"};
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { LoadShownResources(h, back); }));
        EXPECT_EQ(back, c.numbers);
    }
    // A negative count, and a count of 2 with only one string behind it, are both refused as
    // damage.
    for (const char* damaged : {"FF FF FF FF", "02 00 00 00  01 00 00 00 33"}) {
        std::vector<std::string> back;
        EXPECT_TRUE(ReadBytes(Bytes(damaged), [&](int h) { LoadShownResources(h, back); })) << damaged;
    }
}

TEST(ShownResources, CustomResourceNumbersAreTheDistinctDayHeads)
{
    // Takes over the successor, so nested calls build a chain from its end.
    auto use = [](const std::string& number, std::unique_ptr<Trecsource> next = nullptr) {
        auto u = std::make_unique<Trecsource>();
        u->Number = number;
        u->SetNext(std::move(next));
        return u;
    };
    Tpertgra plan;
    EXPECT_TRUE(plan.GetCustomResourceNumbers().empty());
    plan.customResources.push_back(nullptr);
    plan.customResources.push_back(use("Z2", use("Z9"))); // Z9 stands only behind a head
    plan.customResources.push_back(use("Z1"));
    plan.customResources.push_back(use("z1"));
    plan.customResources.push_back(use("Z2"));
    plan.customResources.push_back(nullptr);
    plan.customResources.push_back(use("Z1 "));
    // Numbers come in order of first appearance, and empty days are skipped. The comparison is
    // exact: "z1" and "Z1 " are not "Z1".
    EXPECT_EQ(plan.GetCustomResourceNumbers(), (std::vector<std::string>{"Z2", "Z1", "z1", "Z1 "}));
}

TEST(ShownResources, ThePlanKeepsACopyInOrderDuplicatesIncluded)
{
    Tpertgra plan;
    EXPECT_TRUE(plan.GetShownResources().empty());
    std::vector<std::string> numbers{"Z1", "3", "Z1"};
    plan.SetShownResources(numbers);
    numbers.push_back("changed afterwards");
    EXPECT_EQ(plan.GetShownResources(), (std::vector<std::string>{"Z1", "3", "Z1"}));
    plan.GetShownResources().clear(); // a copy: the plan's list stays
    EXPECT_EQ(plan.GetShownResources().size(), 3u);
    // Unlike the getter, this gives the plan's own list, so the change shows in later reads.
    plan.GetShownResourceListRef().push_back("Z7");
    EXPECT_EQ(plan.GetShownResources().back(), "Z7");
    plan.SetShownResources({});
    EXPECT_TRUE(plan.GetShownResources().empty());
}
