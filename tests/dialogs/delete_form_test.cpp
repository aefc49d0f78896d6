// The delete dialog driven with the mouse: what it shows when it opens, the
// presses that make deleting and cutting exclusive, and OK that deletes the
// work or, when the choice changes nothing, ends as Cancel.
#include "dialogs/work/delete_form.h"
#include "model/work_kinds.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct TwoWorks {
    Tpertgra plan;
    Tedge* first = nullptr;
    Tedge* second = nullptr;
    TwoWorks()
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(3);
        first = b.Named(b.Work(0, 1, 3.0), "Dig");
        second = b.Work(1, 2, 2.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
};

void Press(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

// Runs the dialog modally and lets the script act on it once it shows.
int RunModal(TDeletefm& form, const std::function<void()>& script)
{
    QTimer::singleShot(0, &form, script);
    return form.exec();
}

} // namespace

TEST(DeleteForm, OpensWithTheWorkTickedAndOkDeletesIt)
{
    TwoWorks p;
    TDeletefmCtr ctr(&p.plan, p.first);
    TDeletefm form(ctr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("删除工作"));
    EXPECT_EQ(form.chkedge->text(), QStringLiteral("Dig"));
    EXPECT_TRUE(form.chkedge->isChecked());
    EXPECT_FALSE(form.chkbacklink->isChecked());
    EXPECT_FALSE(form.chkfrontlink->isChecked());
    EXPECT_EQ(RunModal(form, [&form] { QTest::mouseClick(form.btnok, Qt::LeftButton); }), QDialog::Accepted);
    EXPECT_EQ(p.plan.GetWorksByStart().size(), 1u);
}

TEST(DeleteForm, PressesExcludeAndAChoiceWithoutEffectEndsAsCancel)
{
    TwoWorks p;
    p.first->GetWorkdata()->SetType(workkind::Milestone);
    p.plan.SetModified(false);
    TDeletefmCtr ctr(&p.plan, p.first);
    TDeletefm form(ctr);
    const int result = RunModal(form, [&form] {
        Press(form.chkbacklink);
        EXPECT_FALSE(form.chkedge->isChecked());
        EXPECT_TRUE(form.chkbacklink->isChecked());
        Press(form.chkedge);
        EXPECT_TRUE(form.chkedge->isChecked());
        EXPECT_FALSE(form.chkbacklink->isChecked());
        Press(form.chkfrontlink);
        QTest::mouseClick(form.btnok, Qt::LeftButton);
    });
    // A milestone's links are not cut from a network view: nothing changed.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(p.plan.GetWorksByStart().size(), 2u);
    EXPECT_FALSE(p.plan.IsModified());
}
