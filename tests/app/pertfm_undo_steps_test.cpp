// One undo step for every change and none for nothing: gestures and dialogs
// driven on an offscreen document window. A change is one step, marks the
// plan modified and is undone to the plan before; a gesture that changes
// nothing records no step, leaves the modified mark as it was and the plan
// equal to the plan before.
#include "app/pertfm.h"
#include "commands/command_dialogs.h"
#include "commands/edit_cmd.h"
#include "commands/group_cmd.h"
#include "commands/select_cmd.h"
#include "core/record_io.h"
#include "dialogs/work/custom_info_form.h"
#include "dialogs/work/work_group_form.h"
#include "dialogs/work/worktable_ctr.h"
#include "dialogs/work/worktable_form.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Host : TDocumentHost {
    std::unique_ptr<CPertCommand> tool;
    CPertCommand* GetToolCommand() override { return tool.get(); }
};

// A time-scaled plan over a rest weekend (calendar days 5 and 6): A 0 -> 1,
// then B 1 -> 2 -> C -> 4 in row 0 and L 1 -> 3 -> D -> 4 in row 1. A is in
// group "乙" and has the value "x" of the plan's one custom information item;
// D starts after the weekend.
std::unique_ptr<Tpertgra> SitePlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{5, 6}});
    plan->SetViewKind(1);
    TShowDataList columns = plan->GetGantt()->GetColumns();
    std::erase_if(columns, [](const TGanttShowData& i) { return i.DataKind == -1; });
    const int item = AddNewCustomInfoItem(columns);
    plan->GetGantt()->SetColumnList(columns);
    b.Nodes(5);
    Tedge* a = b.Named(b.Work(0, 1, 4.0), "A");
    b.Named(b.Work(1, 2, 3.0), "B");
    b.Named(b.Work(2, 4, 2.0), "C");
    Tedge* lower = b.Named(b.Work(1, 3, 6.0), "L");
    b.Named(b.Work(3, 4, 5.0), "D");
    a->SetGroup(1, ConvertToStdString(u"乙"), false);
    TGanttShowData value(item, -1);
    value.Texts = {"x"};
    a->GetWorkdata()->SetCustomInfoList({value});
    plan->RenumberAndRecalculate();
    lower->SetRow(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

Tedge* WorkNamed(const Tpertgra& plan, const std::string& name)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (Tedge* w : works)
        if (w->GetName() == name) return w;
    return nullptr;
}

QPoint LineMiddle(const Tedge* w)
{
    const TPoint* p = w->GetDrawnPoints();
    return {(p[1].x + p[2].x) / 2, p[1].y};
}

void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, {});
    QCoreApplication::sendEvent(box, &event);
}

void DoubleClick(Tpertfm& w, QPoint at)
{
    QWidget* box = w.PaintBox();
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
    Send(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A left-button drag of the middle of the work, by dy plan units.
void DragWork(Tpertfm& w, const std::string& name, double dy)
{
    const QPoint from = LineMiddle(WorkNamed(*w.GetPlan(), name));
    const QPoint to(from.x(), from.y() + static_cast<int>(dy));
    w.PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, from.x(), from.y());
    w.PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
    w.PaintBoxMouseMove(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    w.PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, to.x(), to.y());
}

// Runs the action; the modal dialog of type D it opens gets the answer.
template <class D>
void AnswerModal(const std::function<void()>& action, const std::function<void(D&)>& answer)
{
    // A timer of this scope: it never fires into a later test.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    timer.start(0);
    action();
}

// The grouping dialog as the group tool opens it, answered by the buttons.
bool GroupDialog(Tpertgra& plan, bool deleteFirstGroup, bool ok)
{
    bool changed = false;
    AnswerModal<Tworkfenzufm>([&] { changed = RunGroupDialog(plan); },
                              [&](Tworkfenzufm& form) {
                                  if (deleteFirstGroup) form.butDel->click();
                                  (ok ? form.butOk : form.butCancel)->click();
                              });
    return changed;
}

// D selected, a double-click on it with the group tool opens the dialog.
void GroupToolOnD(Tpertfm& w, TScriptedCommandDialogs& d, bool deleteFirstGroup, bool ok)
{
    d.GroupDialog = [=](Tpertgra& plan) { return GroupDialog(plan, deleteFirstGroup, ok); };
    Tedge* work = WorkNamed(*w.GetPlan(), "D");
    w.GetPlan()->SelectOnlyWork(work);
    DoubleClick(w, LineMiddle(work));
    EXPECT_EQ(d.GroupDialogCount, 1);
}

// The work dialog with the custom information titles opened from it, the
// first title deleted there (after Yes); then OK without another change, or
// Cancel.
bool WorkDialogDeletingATitle(TWorktablefmCtr& ctr, bool ok)
{
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    Tworktablefm form(ctr);
    form.show();
    AnswerModal<TfmCusworkinf>([&] { form.butCusworkinf->click(); },
                               [](TfmCusworkinf& titles) {
                                   titles.sgWorkinf->setCurrentCell(0, 0);
                                   titles.butDel->click();
                                   titles.butOk->click();
                               });
    (ok ? form.okbtn : form.btncancel)->click();
    return form.result() == QDialog::Accepted;
}

} // namespace

TEST(DocumentWindowUndoSteps, EachGestureAnswersWhatItDid)
{
    testsupport::EnsureQtApp();
    using Dialogs = TScriptedCommandDialogs;
    const struct {
        const char* what;
        std::function<std::unique_ptr<CPertCommand>()> tool;
        std::function<void(Tpertfm&, Dialogs&)> act;
        bool changed;
    } cases[] = {
        {"group tool: OK", [] { return std::make_unique<TFenLeiCmd>(); },
         [](Tpertfm& w, Dialogs& d) { GroupToolOnD(w, d, false, true); }, true},
        {"group tool: Cancel", [] { return std::make_unique<TFenLeiCmd>(); },
         [](Tpertfm& w, Dialogs& d) { GroupToolOnD(w, d, false, false); }, false},
        {"group tool: a group deleted, then Cancel", [] { return std::make_unique<TFenLeiCmd>(); },
         [](Tpertfm& w, Dialogs& d) {
             GroupToolOnD(w, d, true, false);
             EXPECT_EQ(WorkNamed(*w.GetPlan(), "A")->GetGroupName(), "");
         },
         true},
        {"edit tool: a custom title deleted, then Cancel", [] { return std::make_unique<TEditCmd>(); },
         [](Tpertfm& w, Dialogs& d) {
             d.WorkDialog = [](TWorktablefmCtr& ctr) { return WorkDialogDeletingATitle(ctr, false); };
             DoubleClick(w, LineMiddle(WorkNamed(*w.GetPlan(), "D")));
             EXPECT_EQ(d.WorkDialogCount, 1);
         },
         true},
        {"edit tool: a custom title deleted, then OK without another change",
         [] { return std::make_unique<TEditCmd>(); },
         [](Tpertfm& w, Dialogs& d) {
             d.WorkDialog = [](TWorktablefmCtr& ctr) { return WorkDialogDeletingATitle(ctr, true); };
             DoubleClick(w, LineMiddle(WorkNamed(*w.GetPlan(), "D")));
         },
         true},
        {"edit tool: OK without a change, after the rest weekend", [] { return std::make_unique<TEditCmd>(); },
         [](Tpertfm& w, Dialogs& d) {
             d.WorkDialog = [](TWorktablefmCtr& ctr) {
                 ctr.SetUpForm();
                 return ctr.Ok().Closed;
             };
             DoubleClick(w, LineMiddle(WorkNamed(*w.GetPlan(), "D")));
             EXPECT_EQ(d.WorkDialogCount, 1);
         },
         false},
        // The row above is taken over L's span, so a drag up by less than a
        // row picks L's own row.
        {"select tool: a work dropped into its own row", [] { return std::make_unique<TSelectCmd>(); },
         [](Tpertfm& w, Dialogs&) { DragWork(w, "L", -0.6 * w.GetPlan()->GetRowHeight()); }, false},
        {"select tool: the selected work dropped into its own row", [] { return std::make_unique<TSelectCmd>(); },
         [](Tpertfm& w, Dialogs&) {
             w.GetPlan()->SelectOnlyWork(WorkNamed(*w.GetPlan(), "L"));
             DragWork(w, "L", -0.6 * w.GetPlan()->GetRowHeight());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        host.tool = c.tool();
        Tpertfm w(SitePlan(), &host);
        w.resize(900, 600);
        w.show();
        w.RecomputeAndRedraw();
        w.StartHistory();
        w.GetPlan()->SetModified(false);
        const std::unique_ptr<Tpertgra> before(w.GetPlan()->Clone());
        const int steps = w.GetUndoHistory().Count();
        TScriptedCommandDialogs dialogs;
        c.act(w, dialogs);
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + (c.changed ? 1 : 0));
        EXPECT_EQ(w.GetPlan()->IsModified(), c.changed);
        EXPECT_EQ(w.GetPlan()->IsEqual(before.get()), !c.changed);
        if (c.changed) {
            EXPECT_EQ(w.Undo(), 1);
            EXPECT_TRUE(w.GetPlan()->IsEqual(before.get()));
        }
    }
}
