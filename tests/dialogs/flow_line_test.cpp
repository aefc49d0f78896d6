// The flow-line dialog builds sections and layers from a selected chain of
// three works: names, rows and the dummy works between layers; refused input
// changes nothing, and works outside the selection stay untouched.
#include "core/record_io.h"
#include "dialogs/work/flow_line_ctr.h"
#include "dialogs/work/flow_line_form.h"
#include "model/edge.h"
#include "model/work_kinds.h"
#include "platform/cursor.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A(2 days) -> B(3) -> C(1) in row 0, selected; X(4) apart in row 3.
struct ChainPlan {
    Tpertgra plan;
    // Declared after plan, because members are initialized in declaration order and the builder is
    // constructed from plan.
    PlanBuilder b{plan};
    Tedge* x = nullptr;

    // Without the work apart, the plan holds only the chain.
    explicit ChainPlan(bool branch = false, bool apart = true)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        // The chain's three works need nodes 0 to 3; nodes 4 and 5 exist only to carry X, so X
        // shares no node with the chain.
        b.Nodes(apart ? 6 : 4);
        const char* names[] = {"A", "B", "C"};
        const double days[] = {2, 3, 1};
        std::vector<Tedge*> chain;
        for (int i = 0; i < 3; ++i) chain.push_back(b.Named(b.Work(i, i + 1, days[i]), names[i]));
        // D runs from node 1 to node 3 beside B and C, so two selected works leave node 1 and the
        // selection is no longer a single chain.
        if (branch) chain.push_back(b.Named(b.Work(1, 3, 1), "D"));
        if (apart) {
            x = b.Named(b.Work(4, 5, 4), "X");
            x->SetRow(3);
            b.n[4]->SetRow(3);
            b.n[5]->SetRow(3);
        }
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.ClearSelection();
        for (Tedge* w : chain) plan.AddToSelection(w);
    }
    std::vector<Tedge*> Works() const
    {
        std::vector<Tedge*> all;
        plan.GetWorks(all);
        return all;
    }
    // A multiset, because copies share a name when naming is off. X is told apart by pointer, so a
    // wrongly renamed X would not slip in here; on a plan without X the pointer is null and
    // excludes nothing.
    std::multiset<std::string> Names() const
    {
        std::multiset<std::string> names;
        for (const Tedge* w : Works())
            if (!w->IsDummy() && w != x) names.insert(w->GetName());
        return names;
    }
    // Counts over the whole plan. The constructor adds no dummy work, so every dummy found after
    // Ok() was made by the flow line.
    int Dummies() const
    {
        const std::vector<Tedge*> all = Works();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Tedge* w) { return w->IsDummy(); }));
    }
    // The rows of the works named so.
    std::set<int> RowsOf(const std::string& name) const
    {
        std::set<int> rows;
        for (const Tedge* w : Works())
            if (w->GetName() == name) rows.insert(static_cast<int>(w->GetRow()));
        return rows;
    }
};

// The flow line built the plain way, step by step as the dialog's OK is
// described: every further section's copy hangs at the last work of the
// works of the whole plan in start order, which are the base of the layers.
void PlainFlowLine(Tpertgra& plan, int sections, int layers, bool naming, int direction)
{
    const std::vector<Tedge*> selected = Tpertgra::SortWorksByStart(plan.GetSelectedWorks());
    // The chain is taken before the first section gets its suffix. Taken later, the second section
    // would be copied from A1 and end up as A12 instead of A2.
    const Tpertgra chain(selected);
    std::vector<Tedge*> base = selected;
    if (sections > 1 && naming) Tpertgra::AppendWorkNameSuffix(base, "1");
    for (int i = 1; i < sections; ++i) {
        // The base is in start order, so its last entry is the work that starts last. For the
        // third section that is C2, and the new copy begins at its end node, in its row.
        const Tedge* last = base.back();
        const std::vector<Tedge*> copy =
            plan.InsertPlanAtNode(last->GetEndNode(), static_cast<std::int32_t>(last->GetRow()), &chain);
        if (naming) Tpertgra::AppendWorkNameSuffix(copy, std::to_string(i + 1));
        // The base becomes every work of the plan, not just the sections. A work outside the
        // selection would be layered too, so this helper fits only plans built without X.
        base = plan.GetWorksByStart();
    }
    // Direction 0 asks for the top row for each layer; otherwise the row below the previous
    // layer's first work, which must exist. This is only the row asked for: with A in row 0 the
    // second layer asks for row 1, yet the table below finds A2 in row 2.
    auto rowFor = [direction](const std::vector<Tedge*>& previous) {
        return direction == 0 ? 0 : static_cast<std::int32_t>(previous.front()->GetRow() + 1.0);
    };
    std::vector<Tedge*> layer = base;
    // Makes the middle layers only, with the last argument true; the final layer is made after the
    // loop with false. Four layers run it for j = 1 and 2, giving layers 2 and 3, while one or two
    // layers skip it.
    for (int j = 1; j < layers - 1; ++j) {
        layer = plan.GenerateFlowLine(layer, base, rowFor(layer), true);
        // With one section the suffix is the plain layer number, so A becomes A2. With several,
        // the number is negated so that its minus sign serves as the separator: A1 with "-2"
        // becomes A1-2.
        if (naming) Tpertgra::AppendWorkNameSuffix(layer, std::to_string(sections <= 1 ? j + 1 : -(j + 1)));
    }
    if (layers > 1) {
        layer = plan.GenerateFlowLine(layer, base, rowFor(layer), false);
        if (naming) {
            Tpertgra::AppendWorkNameSuffix(layer, std::to_string(sections > 1 ? -layers : layers));
            // The base is renamed last because each layer is generated from it. Had it been given
            // its "1" earlier, the second layer's A would come out as A12 instead of A2.
            Tpertgra::AppendWorkNameSuffix(base, sections > 1 ? "-1" : "1");
        }
    }
    plan.ClearSelection();
    plan.RenumberAndRecalculate();
    plan.RecalculateAndRefresh(TPertDrawMode());
}

} // namespace

// On a plan that holds only the chain, the dialog builds what the plain way
// builds: the same works, names, nodes, rows and times.
TEST(FlowLine, OnAPlanOfTheChainAloneAsThePlainWay)
{
    // One layer skips the layering altogether, two make only the last layer, three and four add
    // one and two middle layers. Sections are combined with both directions and with naming off.
    const struct {
        int sections, layers, direction;
        bool naming;
    } cases[] = {{1, 1, 1, true}, {3, 1, 1, true}, {1, 2, 1, true},  {1, 3, 0, true},
                 {1, 4, 1, true}, {2, 2, 1, true}, {3, 3, 1, false}, {2, 4, 0, true}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.sections) + " by " + std::to_string(c.layers);
        // Two equal plans, one for each way of building. Both leave out X, which the plain way
        // would take into its base.
        ChainPlan dialog(false, false), plain(false, false);
        TliushuisetfmCtr ctr(&dialog.plan);
        ctr.SectionsText = platform::Utf8ToUtf16(std::to_string(c.sections));
        ctr.LayersText = platform::Utf8ToUtf16(std::to_string(c.layers));
        ctr.Naming = c.naming;
        ctr.Direction = c.direction;
        ASSERT_TRUE(ctr.Ok()) << name;
        PlainFlowLine(plain.plan, c.sections, c.layers, c.naming, c.direction);
        // Names and dummies are compared before the whole plans, since a failed IsEqual alone
        // would not tell what differs.
        EXPECT_EQ(dialog.Names(), plain.Names()) << name;
        EXPECT_EQ(dialog.Dummies(), plain.Dummies()) << name;
        EXPECT_TRUE(dialog.plan.IsEqual(&plain.plan)) << name;
    }
}

// Runs the controller without its form on a plan that also holds X, and checks the outcome against
// fixed names, dummy counts and rows instead of against the plain way.
TEST(FlowLine, SectionsAndLayersOfAChain)
{
    using Names = std::multiset<std::string>;
    const struct {
        const char* name;
        const char16_t* sections;
        const char16_t* layers;
        bool naming;
        int direction;
        // The names expected without X and the dummies. Two sections by two layers with naming off
        // give each name four times, once for each copy of the chain.
        Names names;
        int dummies;
        // The row of the last layer's first work ("" for no check): downward
        // below the layer before, one further down where the tying dummy
        // takes the row under it; upward at the top.
        const char* lastFirst;
        int lastRow;
    } cases[] = {
        {"one section, one layer", u"1", u"1", true, 1, {"A", "B", "C"}, 0, "", 0},
        {"zero and zero", u"0", u"00", true, 1, {"A", "B", "C"}, 0, "", 0},
        {"three sections", u"3", u"1", true, 1, {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"}, 0, "A3", 0},
        {"two layers downward", u"1", u"2", true, 1, {"A1", "B1", "C1", "A2", "B2", "C2"}, 1, "A2", 2},
        {"two layers upward", u"1", u"2", true, 0, {"A1", "B1", "C1", "A2", "B2", "C2"}, 1, "A2", 0},
        // A middle layer splits the ends of its first two works.
        {"three layers", u"1", u"3", true, 1, {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"}, 4, "A3", 4},
        {"two sections by two layers",
         u"2",
         u"2",
         true,
         1,
         {"A1-1", "B1-1", "C1-1", "A2-1", "B2-1", "C2-1", "A1-2", "B1-2", "C1-2", "A2-2", "B2-2", "C2-2"},
         4,
         "A1-2",
         3},
        {"names kept", u"2", u"2", false, 1, {"A", "B", "C", "A", "B", "C", "A", "B", "C", "A", "B", "C"}, 4, "", 0},
    };
    for (const auto& c : cases) {
        ChainPlan p;
        const std::string xName = p.x->GetName();
        TliushuisetfmCtr ctr(&p.plan);
        ctr.SectionsText = c.sections;
        ctr.LayersText = c.layers;
        ctr.Naming = c.naming;
        ctr.Direction = c.direction;
        // Set up before Ok(), so that a message shown during the run is recorded; an accepted
        // input must show none.
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(ctr.Ok()) << c.name;
        EXPECT_TRUE(boxes.Messages().empty()) << c.name;
        EXPECT_EQ(p.Names(), c.names) << c.name;
        EXPECT_EQ(p.Dummies(), c.dummies) << c.name;
        if (*c.lastFirst) {
            // Comparing with a set of one row also fails when no work has the name or when works
            // of that name lie in different rows.
            EXPECT_EQ(p.RowsOf(c.lastFirst), std::set<int>{c.lastRow}) << c.name;
        }
        EXPECT_EQ(p.x->GetName(), xName) << c.name << ": the work outside the selection";
        EXPECT_TRUE(p.plan.GetSelectedWorks().empty()) << c.name;
        EXPECT_EQ(platform::GetScreenCursor(), crDefault) << c.name << ": the hourglass is gone";
    }
}

TEST(FlowLine, RefusedInputChangesNothing)
{
    // A case is refused either for its layers text or for its selection: branch adds D, oneWork
    // leaves a single work selected. A null message means that Ok() refuses without a message box.
    const struct {
        const char* name;
        bool branch;
        bool oneWork;
        const char16_t* layers;
        const char* message;
    } cases[] = {
        {"a letter", false, false, u"2a", "请输入正整数！"}, {"empty", false, false, u"", "请输入正整数！"},
        {"a blank", false, false, u" 2", "请输入正整数！"},  {"negative", false, false, u"-2", "请输入正整数！"},
        {"a branch", true, false, u"2", "不能生成流水！"},   {"one work", false, true, u"2", nullptr},
    };
    for (const auto& c : cases) {
        ChainPlan p(c.branch);
        if (c.oneWork) p.plan.SelectOnlyWork(p.Works().front());
        const std::multiset<std::string> before = p.Names();
        TliushuisetfmCtr ctr(&p.plan);
        ctr.LayersText = c.layers;
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(ctr.Ok()) << c.name;
        // The whole list is compared, so a second message box fails the case as surely as a
        // missing one.
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(p.Names(), before) << c.name;
        EXPECT_EQ(p.Dummies(), 0) << c.name;
    }
}

TEST(FlowLine, DialogStaysOpenOnRefusedInput)
{
    ChainPlan p;
    Tliushuisetfm form(&p.plan);
    // Shown with show() and not exec(), so no modal loop starts and the test can click OK and look
    // at the form after each click.
    form.show();
    EXPECT_EQ(form.liushuicengnumedit->text(), QStringLiteral("9"));
    EXPECT_EQ(form.liushuiduannumedit->text(), QStringLiteral("1"));
    TScriptedMessageBoxes boxes;
    form.liushuicengnumedit->setText(QStringLiteral("x"));
    QTest::mouseClick(form.okbut, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请输入正整数！"});
    form.liushuicengnumedit->setText(QStringLiteral("2"));
    // The same form is used again after the refusal, which shows that a corrected number is
    // enough. One section by two layers then gives exactly one A2.
    QTest::mouseClick(form.okbut, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(p.Names().count("A2"), 1u);
}
