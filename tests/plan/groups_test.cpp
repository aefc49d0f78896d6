// Groups of works for the Gantt chart: the groups the grouping dialog lists,
// the distinct values of a custom information item, and grouping every work by
// such an item.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "model/work_kinds.h"
#include "styles/show_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<UnicodeString>;

struct GroupedWork {
    std::int32_t number;
    const char* name;
};

// A chain of one work per entry, in walk order (each node holds one work).
struct Chain {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w;
    explicit Chain(std::size_t count, const char* lastType = nullptr)
    {
        b.Nodes(static_cast<int>(count) + 1);
        for (std::size_t i = 0; i < count; ++i)
            w.push_back(b.Work(static_cast<int>(i), static_cast<int>(i) + 1, 1.0, i + 1 == count ? lastType : nullptr));
        plan.RenumberAndRecalculate();
    }
};

void SetCustomValue(Tedge* work, int index, const char16_t* value)
{
    TGanttShowData item(index, -1);
    item.SetText(value);
    work->GetWorkdata()->SetCustomInfoList({item});
}

struct GroupsCase {
    const char* name;
    std::vector<GroupedWork> works;
    Names expected;
};

TEST(Groups, ListedInAscendingNumberWithTheFirstNonBlankName)
{
    const GroupsCase cases[] = {
        {"numbers walked 3, 2, 1", {{3, "c"}, {2, "b"}, {1, "a"}}, {u"a", u"b", u"c"}},
        {"a blank name records nothing", {{2, "   "}, {2, "second"}}, {u"second"}},
        {"the first non-blank name wins", {{2, "first"}, {2, "second"}}, {u"first"}},
        {"number 0 with a name is a group", {{0, "zero"}, {1, ""}}, {u"zero"}},
        {"names stay untrimmed", {{1, " a "}}, {u" a "}},
        {"no names, no groups", {{0, ""}, {1, ""}}, {}},
    };
    for (const GroupsCase& c : cases) {
        Chain chain(c.works.size());
        for (std::size_t i = 0; i < c.works.size(); ++i)
            chain.w[i]->SetGroup(c.works[i].number, c.works[i].name, false);
        EXPECT_EQ(chain.plan.GetGroups(), c.expected) << c.name;
        ExpectPlanInvariants(chain.plan, c.name);
    }
    const Tpertgra empty;
    EXPECT_TRUE(empty.GetGroups().empty());
}

TEST(Groups, DistinctTrimmedValuesOfListedWorks)
{
    // The last work is a dummy: its value is not collected.
    Chain chain(5, workkind::Dummy);
    SetCustomValue(chain.w[0], 2, u"Zhang");
    SetCustomValue(chain.w[1], 2, u"  Zhang");
    SetCustomValue(chain.w[2], 2, u"Zhang \t");
    SetCustomValue(chain.w[4], 2, u"dummy");
    // w[3] holds no entry: its value is empty, and counts like any other.
    Names values;
    chain.plan.GetCustomInfoValues(values, 2);
    EXPECT_EQ(values, (Names{u"Zhang", u""}));

    // The list is not emptied: an entry already there counts as found.
    Names kept{u"", u"Li"};
    chain.plan.GetCustomInfoValues(kept, 2);
    EXPECT_EQ(kept, (Names{u"", u"Li", u"Zhang"}));

    Names none;
    Tpertgra().GetCustomInfoValues(none, 2);
    EXPECT_TRUE(none.empty());
}

TEST(Groups, GroupingByACustomItem)
{
    Chain chain(4);
    SetCustomValue(chain.w[0], 1, u"A");
    SetCustomValue(chain.w[1], 1, u"B ");
    SetCustomValue(chain.w[2], 1, u"A");
    SetCustomValue(chain.w[3], 1, u"other");
    for (Tedge* w : chain.w) w->SetGroup(9, "old", false);
    Tpertgra* child = chain.w[1]->GetOrCreateSubNetwork(&chain.plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    Tedge* childWork = cb.Work(0, 1, 1.0);
    child->RenumberAndRecalculate();

    // The dialog's list may carry blanks: values compare trimmed on both sides.
    chain.plan.GroupWorksByCustomInfo(1, {u" A", u"B"}, 1);
    const std::int32_t expected[] = {1, 2, 1, 9};
    for (std::size_t i = 0; i < chain.w.size(); ++i)
        EXPECT_EQ(chain.w[i]->GetWorkdata()->groupNumber, expected[i]) << "work " << i;
    EXPECT_EQ(chain.w[0]->GetGroupName(), "");
    EXPECT_EQ(chain.w[3]->GetGroupName(), "old") << "a value not listed leaves the work unchanged";
    EXPECT_EQ(childWork->GetWorkdata()->groupNumber, 2) << "the child plan's works follow with the flag";
    // Groups made this way have no name: only the untouched group is listed.
    EXPECT_EQ(chain.plan.GetGroups(), (Names{u"old"}));
    ExpectPlanInvariants(chain.plan);

    // Without the flag the child plan keeps its groups.
    chain.plan.GroupWorksByCustomInfo(1, {u"B", u"A"}, 0);
    EXPECT_EQ(chain.w[1]->GetWorkdata()->groupNumber, 1);
    EXPECT_EQ(childWork->GetWorkdata()->groupNumber, 2);
}

TEST(Groups, OneWorkComparesTrimmedValues)
{
    Chain chain(1);
    SetCustomValue(chain.w[0], 0, u" team 1 ");
    chain.w[0]->SetGroupByCustomInfo(0, {u"team 2", u"team 1\t"}, false);
    EXPECT_EQ(chain.w[0]->GetWorkdata()->groupNumber, 2);
}

} // namespace
