// The grouping dialog puts selected works into a named group or groups the
// works by a custom information value; the sort dialog numbers the works by
// start or group by group. Checked by the resulting group and work numbers,
// through the rules and through the dialogs offscreen.
#include "bench/plan_generator.h"
#include "core/record_io.h"
#include "dialogs/work/sort_ctr.h"
#include "dialogs/work/sort_form.h"
#include "dialogs/work/work_group_ctr.h"
#include "dialogs/work/work_group_form.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Numbers = std::map<std::string, int>;

// A(3 days) then B from node 0, C(1) then D(4) beside them: A and C start
// together (A first in the plan's order), D at day 1, B at day 3. B is in
// group "乙" (1), D in "丙" (2), A and C in none. Custom information item
// `item`: A and C "x", B and D "y".
struct GroupPlan {
    Tpertgra plan;
    PlanBuilder b{plan};
    int item = 0;

    GroupPlan()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        // The only custom information item is the fixture's own.
        TShowDataList columns = plan.GetGantt()->GetColumns();
        std::erase_if(columns, [](const TGanttShowData& i) { return i.DataKind == -1; });
        item = AddNewCustomInfoItem(columns);
        plan.GetGantt()->SetColumnList(columns);
        const struct {
            int from, to;
            double duration;
            const char* name;
            int group;
            const char16_t* groupName;
            const char* value;
        } works[] = {{0, 1, 3.0, "A", 0, u"", "x"},
                     {0, 3, 1.0, "C", 0, u"", "x"},
                     {1, 2, 2.0, "B", 1, u"乙", "y"},
                     {3, 2, 4.0, "D", 2, u" 丙 ", "y"}};
        for (const auto& w : works) {
            Tedge* work = b.Named(b.Work(w.from, w.to, w.duration), w.name);
            work->SetGroup(w.group, ConvertToStdString(w.groupName), false);
            TGanttShowData value(item, -1);
            value.Texts = {w.value};
            work->GetWorkdata()->SetCustomInfoList({value});
            // Numbered against every order the dialogs can give.
            work->SetWorkNumber(9);
        }
        b.Schedule();
        plan.SetModified(false);
    }

    Tedge* Work(const std::string& name) const
    {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        for (Tedge* w : works)
            if (w->GetName() == name) return w;
        return nullptr;
    }
    Numbers WorkNumbers() const
    {
        return Collect([](const Tedge* w) { return w->GetWorkNumber(); });
    }
    Numbers GroupNumbers() const
    {
        return Collect([](const Tedge* w) { return w->GetWorkdata()->groupNumber; });
    }
    std::string GroupName(const std::string& work) const { return Work(work)->GetGroupName(); }

    template <class F>
    Numbers Collect(F f) const
    {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        Numbers numbers;
        for (const Tedge* w : works) numbers[w->GetName()] = f(w);
        return numbers;
    }
};

std::vector<UnicodeString> Column1(const TStringGridData& grid)
{
    std::vector<UnicodeString> texts;
    for (int r = 1; r < grid.GetRowCount(); ++r) texts.push_back(grid.Cells[static_cast<std::size_t>(r)][1]);
    return texts;
}

} // namespace

TEST(WorkGrouping, SelectedWorksJoinTheChosenGroup)
{
    const struct {
        const char* name;
        bool blankRowFirst; // an empty row between 乙 and 丙, which keeps number 2
        bool sortByGroup;
        bool showGroupName;
        Numbers groups;
        Numbers works;
    } cases[] = {
        {"sorted by group",
         false,
         true,
         true,
         {{"A", 2}, {"B", 1}, {"C", 2}, {"D", 2}},
         {{"B", 1}, {"A", 2}, {"C", 3}, {"D", 4}}},
        {"a blank row takes no number",
         true,
         true,
         false,
         {{"A", 2}, {"B", 1}, {"C", 2}, {"D", 2}},
         {{"B", 1}, {"A", 2}, {"C", 3}, {"D", 4}}},
        {"unsorted",
         false,
         false,
         true,
         {{"A", 2}, {"B", 1}, {"C", 2}, {"D", 2}},
         {{"A", 9}, {"B", 9}, {"C", 9}, {"D", 9}}},
    };
    for (const auto& c : cases) {
        GroupPlan p;
        p.plan.SelectOnlyWork(p.Work("A"));
        p.plan.AddToSelection(p.Work("C"));
        TWorkfenzufmCtr ctr(&p.plan);
        ctr.Load();
        EXPECT_EQ(ctr.GetWorkNames(), (std::vector<UnicodeString>{u"A", u"C"})) << c.name;
        ASSERT_EQ(Column1(ctr.Groups), (std::vector<UnicodeString>{u"乙", u"丙"})) << c.name << ": trimmed";
        if (c.blankRowFirst) {
            ctr.Groups.Row = 1;
            ctr.NewGroup();
            ctr.MoveGroupUp(); // the empty row moves above 丙
            ASSERT_EQ(Column1(ctr.Groups), (std::vector<UnicodeString>{u"乙", u"", u"丙"}));
        }
        ctr.Groups.Row = ctr.Groups.GetRowCount() - 1; // 丙
        ctr.SortByGroup = c.sortByGroup;
        ctr.ShowGroupName = c.showGroupName;
        ASSERT_TRUE(ctr.Ok(0)) << c.name;
        EXPECT_EQ(p.GroupName("A"), ConvertToStdString(u"丙")) << c.name;
        EXPECT_EQ(p.GroupName("C"), ConvertToStdString(u"丙")) << c.name;
        EXPECT_EQ(p.GroupNumbers(), c.groups) << c.name;
        EXPECT_EQ(p.WorkNumbers(), c.works) << c.name;
        EXPECT_EQ(p.plan.GetGantt()->IsShowDataKindShown(1), c.showGroupName) << c.name;
        EXPECT_TRUE(p.plan.IsModified()) << c.name;
    }
}

TEST(WorkGrouping, OpeningAndOkLeaveTheGanttRowsToTheChart)
{
    // Outside the Gantt view an edit leaves the chart's rows to be rebuilt
    // when the chart next needs them. The dialog reads and sets the chart's
    // columns only, so neither opening it nor its OK rebuilds the rows of the
    // whole plan; the refresh after the OK builds them with the new columns.
    const struct {
        const char* name;
        int page;
        bool sortByGroup;
    } cases[] = {{"a named group", 0, false}, {"a named group, sorted", 0, true}, {"by custom information", 1, false}};
    for (const auto& c : cases) {
        GroupPlan p;
        p.plan.SelectOnlyWork(p.Work("A"));
        p.plan.Refresh(TPertDrawMode()); // in the network view
        ASSERT_TRUE(p.plan.AreGanttRowsStale()) << c.name;
        TWorkfenzufmCtr ctr(&p.plan);
        ctr.Load();
        EXPECT_TRUE(p.plan.AreGanttRowsStale()) << c.name << ": opening";
        ctr.Groups.Row = 1;
        ctr.SortByGroup = c.sortByGroup;
        ASSERT_TRUE(ctr.Ok(c.page)) << c.name;
        EXPECT_TRUE(p.plan.AreGanttRowsStale()) << c.name << ": OK";
    }
}

TEST(WorkGrouping, WorksWithoutAGroupComeAfterEveryGroup)
{
    GroupPlan p;
    p.plan.SelectOnlyWork(p.Work("A"));
    TWorkfenzufmCtr ctr(&p.plan);
    ctr.Load();
    ctr.Groups.Row = 1; // 乙
    ASSERT_TRUE(ctr.Ok(0));
    EXPECT_EQ(p.GroupNumbers(), (Numbers{{"A", 1}, {"B", 1}, {"C", 3}, {"D", 2}}));
}

TEST(WorkGrouping, NothingChosenChangesNothing)
{
    GroupPlan p;
    p.plan.SelectOnlyWork(p.Work("A"));
    TWorkfenzufmCtr ctr(&p.plan);
    ctr.Load();
    ctr.Groups.Row = 0;
    EXPECT_FALSE(ctr.Ok(0)) << "no group row";
    // A plan without custom information items offers none to group by.
    TShowDataList columns = p.plan.GetGantt()->GetColumns();
    std::erase_if(columns, [](const TGanttShowData& i) { return i.DataKind == -1; });
    p.plan.GetGantt()->SetColumnList(columns);
    TWorkfenzufmCtr bare(&p.plan);
    bare.Load();
    EXPECT_EQ(bare.GetChosenItem(), -1);
    EXPECT_FALSE(bare.Ok(1)) << "no item";
    EXPECT_EQ(p.GroupNumbers(), (Numbers{{"A", 0}, {"B", 1}, {"C", 0}, {"D", 2}}));
    EXPECT_FALSE(p.plan.IsModified());
}

TEST(WorkGrouping, DeletingAGroupClearsItsNameAtOnce)
{
    GroupPlan p;
    TWorkfenzufmCtr ctr(&p.plan);
    ctr.Load();
    ctr.Groups.Row = 1;
    ASSERT_TRUE(ctr.DeleteCurrentGroup());
    EXPECT_EQ(p.GroupName("B"), "");
    EXPECT_EQ(p.GroupNumbers().at("B"), 1) << "the number stays";
    EXPECT_EQ(Column1(ctr.Groups), std::vector<UnicodeString>{u"丙"});
    EXPECT_TRUE(ctr.HasDeletedGroups()) << "the deletion stays, OK or Cancel";
    ctr.Groups.Row = 0;
    EXPECT_FALSE(ctr.DeleteCurrentGroup());

    // A new row that no work is in goes without a change.
    TWorkfenzufmCtr fresh(&p.plan);
    fresh.Load();
    fresh.NewGroup();
    ASSERT_TRUE(fresh.DeleteCurrentGroup());
    EXPECT_FALSE(fresh.HasDeletedGroups());
}

TEST(WorkGrouping, MovesStopAtTheEnds)
{
    GroupPlan p;
    TWorkfenzufmCtr ctr(&p.plan);
    ctr.Load();
    ctr.Groups.Row = 1;
    ctr.MoveGroupUp();
    ctr.Groups.Row = 2;
    ctr.MoveGroupDown();
    EXPECT_EQ(Column1(ctr.Groups), (std::vector<UnicodeString>{u"乙", u"丙"}));
    EXPECT_EQ(ctr.Groups.Row, 2);
}

TEST(WorkGrouping, ByCustomInformationInTheValuesOrder)
{
    GroupPlan p;
    TWorkfenzufmCtr ctr(&p.plan);
    ctr.Load();
    ASSERT_EQ(ctr.GetChosenItem(), 0);
    ASSERT_EQ(Column1(ctr.Values), (std::vector<UnicodeString>{u"x", u"y"}));
    ctr.Values.Row = 2;
    ctr.MoveValueUp();
    ASSERT_TRUE(ctr.Ok(1));
    EXPECT_EQ(p.GroupNumbers(), (Numbers{{"A", 2}, {"B", 1}, {"C", 2}, {"D", 1}}));
    EXPECT_EQ(p.GroupName("D"), "");
    EXPECT_EQ(p.WorkNumbers(), (Numbers{{"A", 9}, {"B", 9}, {"C", 9}, {"D", 9}})) << "nothing sorted here";
    // The sort dialog's OK then numbers the works value by value, by start.
    TpaixufmCtr sort(&p.plan);
    sort.ChooseMode(TpaixufmCtr::ByCustomInfo);
    sort.Ok();
    EXPECT_EQ(p.WorkNumbers(), (Numbers{{"D", 1}, {"B", 2}, {"A", 3}, {"C", 4}}));
}

TEST(WorkGrouping, NewGroupNameThroughTheDialog)
{
    GroupPlan p;
    p.plan.SelectOnlyWork(p.Work("A"));
    Tworkfenzufm form(&p.plan);
    form.ShowOnlyPage(0);
    form.show();
    EXPECT_EQ(form.workfenzulist->topLevelItemCount(), 1);
    ASSERT_EQ(form.sgWorkgroup->rowCount(), 2);
    QTest::mouseClick(form.butNewgroup, Qt::LeftButton);
    ASSERT_EQ(form.sgWorkgroup->rowCount(), 3);
    ASSERT_TRUE(form.edtGroupname->isVisible());
    emit form.edtGroupname->editingFinished();
    EXPECT_TRUE(form.edtGroupname->isVisible()) << "a blank name leaves the edit open";
    form.edtGroupname->setText(QStringLiteral("  丁  "));
    emit form.edtGroupname->editingFinished();
    EXPECT_FALSE(form.edtGroupname->isVisible());
    EXPECT_EQ(form.sgWorkgroup->item(2, 1)->text(), QStringLiteral("丁"));
    form.chkFenzupaixu->setChecked(false);
    QTest::mouseClick(form.butOk, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(p.GroupName("A"), ConvertToStdString(u"丁"));
    EXPECT_EQ(p.GroupNumbers(), (Numbers{{"A", 3}, {"B", 1}, {"C", 4}, {"D", 2}}));
}

namespace {

const struct {
    int mode;
    Numbers numbers;
    bool selectionCleared;
} kModes[] = {
    {TpaixufmCtr::ByStart, {{"A", 1}, {"C", 2}, {"D", 3}, {"B", 4}}, false},
    {TpaixufmCtr::ByCustomInfo, {{"B", 1}, {"D", 2}, {"A", 3}, {"C", 4}}, true},
    {TpaixufmCtr::ByGroup, {{"B", 1}, {"D", 2}, {"A", 3}, {"C", 4}}, true},
};

} // namespace

TEST(SortDialog, NumbersTheWorksByTheChosenMode)
{
    for (const auto& c : kModes) {
        GroupPlan p;
        // A and C have no group (number 0); make them come last.
        p.Work("A")->GetWorkdata()->groupNumber = 3;
        p.Work("C")->GetWorkdata()->groupNumber = 3;
        p.plan.SelectOnlyWork(p.Work("B"));
        TpaixufmCtr ctr(&p.plan);
        ctr.ChooseMode(c.mode);
        EXPECT_EQ(p.plan.IsSelected(p.Work("B")), !c.selectionCleared) << "mode " << c.mode;
        ctr.Ok();
        EXPECT_EQ(p.WorkNumbers(), c.numbers) << "mode " << c.mode;
    }
}

TEST(SortDialog, GroupModesOpenTheGroupingDialogOnOnePage)
{
    for (const auto& c : kModes) {
        GroupPlan p;
        p.Work("A")->GetWorkdata()->groupNumber = 3;
        p.Work("C")->GetWorkdata()->groupNumber = 3;
        p.plan.SelectOnlyWork(p.Work("B"));
        Tpaixufm form(&p.plan);
        int opened = 0;
        form.RunGrouping = [&](Tworkfenzufm& grouping) {
            ++opened;
            grouping.show();
            const bool byInfo = c.mode == TpaixufmCtr::ByCustomInfo;
            EXPECT_EQ(grouping.windowTitle(), byInfo ? QStringLiteral("按自定义信息排序") : QStringLiteral("工作分组"));
            EXPECT_EQ(grouping.pageFenzun->isTabVisible(0), !byInfo);
            EXPECT_EQ(grouping.pageFenzun->isTabVisible(1), byInfo);
            EXPECT_EQ(grouping.pageFenzun->currentIndex(), byInfo ? 1 : 0);
            EXPECT_EQ(grouping.workfenzulist->topLevelItemCount(), 0) << "the selection was cleared";
            if (!byInfo) {
                EXPECT_EQ(grouping.chkShowgroupname->isChecked(), p.plan.GetGantt()->IsShowDataKindShown(1));
            }
            QTest::mouseClick(grouping.butCancel, Qt::LeftButton);
        };
        EXPECT_EQ(form.windowTitle(), QStringLiteral("排序"));
        ASSERT_TRUE(form.paixumode[0]->isChecked()) << "starts by start";
        form.show();
        form.paixumode[c.mode]->click();
        EXPECT_EQ(opened, c.mode == TpaixufmCtr::ByStart ? 0 : 1);
        QTest::mouseClick(form.okbut, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << "OK closes";
        EXPECT_EQ(p.WorkNumbers(), c.numbers) << "mode " << c.mode;
    }
}

TEST(SortDialog, CancelNumbersNothing)
{
    GroupPlan p;
    Tpaixufm form(&p.plan);
    form.RunGrouping = [](Tworkfenzufm&) {};
    form.show();
    form.paixumode[2]->click();
    QTest::mouseClick(form.cancelbut, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(p.WorkNumbers(), (Numbers{{"A", 9}, {"B", 9}, {"C", 9}, {"D", 9}}));
}

namespace {

// Every work of the plan and of its child plans, parents before children.
void CollectAllWorks(const Tpertgra& plan, std::vector<Tedge*>& out)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (Tedge* w : works) {
        out.push_back(w);
        if (w->GetSubNetwork()) CollectAllWorks(*w->GetSubNetwork(), out);
    }
}

std::vector<int> WorkNumbersOf(const std::vector<Tedge*>& works)
{
    std::vector<int> numbers;
    for (const Tedge* w : works) numbers.push_back(w->GetWorkNumber());
    return numbers;
}

// Parallel works of nearly equal starts, some critical, the first holding a
// child plan of two works, numbered against the order of starts.
std::unique_ptr<Tpertgra> NearlyEqualStartsWithAChildPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Nodes(2);
    const double starts[] = {5.0, 5.000000006, 3.0, 5.000000012, 4.999999994, 3.0, 5.0};
    std::vector<Tedge*> works;
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        Tedge* w = b.Work(0, 1, 1);
        w->SetStart(starts[i]);
        w->SetWorkNumber(static_cast<int>(std::size(starts) - i));
        w->GetWorkdata()->critical = i % 3 == 0;
        w->GetWorkdata()->groupNumber = static_cast<int>(i % 2);
        works.push_back(w);
    }
    PlanBuilder child(*works[0]->GetOrCreateSubNetwork(plan.get()));
    child.Nodes(2);
    child.Work(0, 1, 1)->SetStart(2.0);
    child.Work(0, 1, 1)->SetStart(1.0);
    return plan;
}

// The generated plan (rest days, dummies, works sharing numbers, equal starts)
// with group numbers drawn from 0 to groups - 1.
std::unique_ptr<Tpertgra> GeneratedWithGroups(int groups)
{
    auto plan = GenerateLayeredPlan(400, 3);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    std::mt19937 rng(7);
    for (Tedge* w : works) w->GetWorkdata()->groupNumber = static_cast<int>(rng() % static_cast<unsigned>(groups));
    return plan;
}

} // namespace

// Numbering by group uses the start order as it sorts it; the plain way numbers
// every work by start first and lists the works by those numbers again.
TEST(WorkGrouping, NumberingByGroupMatchesNumberingByStartFirst)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } cases[] = {
        {"generated, four groups", [] { return GeneratedWithGroups(4); }},
        {"generated, one group", [] { return GeneratedWithGroups(1); }},
        {"nearly equal starts, a child plan", NearlyEqualStartsWithAChildPlan},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Tpertgra> plan = c.make();
        std::vector<Tedge*> all;
        CollectAllWorks(*plan, all);
        const std::vector<int> before = WorkNumbersOf(all);

        plan->SortByStartTime(0);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        Tpertgra::SetWorkOrder(Tpertgra::SortWorksByOrderNumber(works));
        const std::vector<int> plain = WorkNumbersOf(all);

        for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetWorkNumber(before[i]);
        TWorkfenzufmCtr::NumberWorksByGroup(*plan);
        EXPECT_EQ(WorkNumbersOf(all), plain) << c.name;
        EXPECT_NE(plain, before) << c.name << ": the case renumbers";
    }
}
