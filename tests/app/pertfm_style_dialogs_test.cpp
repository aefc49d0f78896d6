// The document window's pop-up entries that open the time-parameter and the
// bar-style dialog: what the window does with the plan after each button.
#include "app/pertfm.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/settings/time_data_form.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Three works, so that one can stay unselected between two selected ones.
std::unique_ptr<Tpertgra> NetworkPlan() { return TimeScaledChain({3.0, 4.0, 5.0}); }

// Runs the action; the dialog it opens is handed to the answer once it shows.
template <typename Dialog>
void TriggerAndAnswer(QAction* action, std::function<void(Dialog&)> answer)
{
    // Becomes true only if the active modal widget really is a Dialog, so the check at the end
    // also covers which dialog the entry opened.
    bool answered = false;
    // The timer is set before the trigger because the trigger does not return while the modal
    // dialog is open. The dialog's own event loop fires the timer, and the captured locals are
    // still alive then.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            answered = true;
            answer(*dialog);
        }
    });
    action->trigger();
    EXPECT_TRUE(answered);
}

TEST(DocumentWindowStyleDialogs, SelectedWorksTakeTheEditedStyleOnOkOnly)
{
    testsupport::EnsureQtApp();
    // The same edit is made in both runs and only the final button differs, so any difference in
    // the works comes from OK or Cancel.
    for (const bool ok : {false, true}) {
        Tpertfm w(NetworkPlan());
        w.show();
        Tpertgra& plan = *w.GetPlan();
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        ASSERT_EQ(works.size(), 3u);
        plan.AddToSelection(works[0]);
        plan.AddToSelection(works[2]);
        TriggerAndAnswer<TfmGanttStyleSet>(w.PopupEntry("popSetselganttstyle"), [ok](TfmGanttStyleSet& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("自定义横道图样式"));
            EXPECT_TRUE(d.chkCusganttstyle->isChecked());
            EXPECT_TRUE(d.chkCusganttstyle->isVisible());
            d.Ganttheightedt->setText(QStringLiteral("12"));
            (ok ? d.Okbut : d.Cancelbut)->click();
        });
        for (int i : {0, 2}) {
            const Tworkdata* data = works[static_cast<std::size_t>(i)]->GetWorkdata();
            EXPECT_EQ(data->HasOwnBarStyle(), ok);
            // A height of 12 was typed into the dialog. After Cancel the work has no own style and
            // the height still reads 6.
            EXPECT_EQ(data->ownBarStyle.Get().Height, ok ? 12.0 : 6.0);
        }
        EXPECT_FALSE(works[1]->GetWorkdata()->HasOwnBarStyle());
        EXPECT_EQ(w.GetUndoHistory().Count(), ok ? 1 : 0);
    }
}

TEST(DocumentWindowStyleDialogs, TimeParametersRecomputeAfterEitherButton)
{
    testsupport::EnsureQtApp();
    Tpertfm w(NetworkPlan());
    w.show();
    Tpertgra& plan = *w.GetPlan();
    const std::int32_t shown = plan.showWorkTimeData;
    w.RecomputeAndRedraw(); // the window's own layout first
    // Taken after the window's own recompute, so a snapshot from that step is not blamed on the
    // dialog.
    const int recorded = w.GetUndoHistory().Count();
    TriggerAndAnswer<TTimedatasetFm>(w.PopupEntry("pertcanshupopm"), [](TTimedatasetFm& d) {
        // The box is toggled before Cancel as well. Without that edit the test could not tell a
        // discarded change from no change.
        d.blshowchk->click();
        d.btncancel->click();
    });
    EXPECT_EQ(plan.showWorkTimeData, shown);
    EXPECT_EQ(w.GetUndoHistory().Count(), recorded) << "a cancelled dialog records nothing";
    TriggerAndAnswer<TTimedatasetFm>(w.PopupEntry("pertcanshupopm"), [](TTimedatasetFm& d) {
        d.blshowchk->click();
        d.btnok->click();
    });
    // The flag is a number, not a bool: a start value other than zero must end as 0, and zero must
    // end as 1.
    EXPECT_EQ(plan.showWorkTimeData, shown ? 0 : 1);
    EXPECT_EQ(w.GetUndoHistory().Count(), recorded + 1);
}

} // namespace
