// The float dialog driven with the mouse and keys: what it shows when it
// opens, the scroll bar and the up-down's arrows that move the work, OK that
// keeps the move, and Cancel, Esc or the close button that put the plan back.
#include "dialogs/work/float_form.h"
#include "dialogs/work/up_down_form.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// 0 -A2-> 1 -B10-> 3 on the critical path, 1 -C3-> 2 -D2-> 3 with five days of float.
struct Plan {
    Tpertgra plan;
    Tedge* c = nullptr;
    std::unique_ptr<Tpertgra> before;
    Plan()
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        b.Work(0, 1, 2.0);
        b.Work(1, 3, 10.0);
        c = b.Named(b.Work(1, 2, 3.0), "Pour");
        b.Work(2, 3, 2.0);
        b.Schedule();
        plan.Refresh(TPertDrawMode());
        before.reset(plan.Clone());
    }
    double Delay() const { return c->GetStart() - c->GetStartNode()->GetTime(); }
};

QDate Day(int offset) { return QDate(2024, 1, 1).addDays(offset); }

// Runs the dialog modally and lets the script act on it once it shows.
int RunModal(Ttimedicfm& form, const std::function<void()>& script)
{
    QTimer::singleShot(0, &form, script);
    return form.exec();
}

} // namespace

TEST(FloatForm, ShowsTheWorkAndItsFloatWhenItOpens)
{
    Plan p;
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.c);
    Ttimedicfm form(ctr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("时差调整"));
    RunModal(form, [&form] {
        EXPECT_EQ(form.worknameedit->text(), QStringLiteral("Pour"));
        EXPECT_EQ(form.diceditscb->maximum(), 5);
        EXPECT_EQ(form.diceditscb->value(), 0);
        EXPECT_EQ(form.leftdicedit->text(), QStringLiteral("0"));
        EXPECT_EQ(form.rightdicedit->text(), QStringLiteral("5"));
        EXPECT_EQ(form.workduredit->text(), QStringLiteral("3"));
        EXPECT_EQ(form.leftdicud->GetMax(), 5);
        EXPECT_EQ(form.workstarttimedt->date(), Day(2));
        EXPECT_EQ(form.workendtimedt->date(), Day(4));
        EXPECT_EQ(form.workesdt->date(), Day(2));
        EXPECT_EQ(form.workefdt->date(), Day(4));
        EXPECT_EQ(form.worklsdt->date(), Day(7));
        EXPECT_EQ(form.worklfdt->date(), Day(9));
        EXPECT_FALSE(form.workstarttimedt->isEnabled());
        EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::TestOutputPath("float_dialog.png"))));
        form.cancalbtn->click();
    });
}

TEST(FloatForm, OkKeepsTheMoveAndEveryOtherCloseTakesItBack)
{
    const struct {
        const char* what;
        std::function<void(Ttimedicfm&)> close;
        int result;
    } cases[] = {
        {"OK", [](Ttimedicfm& f) { QTest::mouseClick(f.okbtn, Qt::LeftButton); }, QDialog::Accepted},
        {"Cancel", [](Ttimedicfm& f) { QTest::mouseClick(f.cancalbtn, Qt::LeftButton); }, QDialog::Rejected},
        {"Esc", [](Ttimedicfm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, QDialog::Rejected},
        {"the close button", [](Ttimedicfm& f) { f.close(); }, QDialog::Rejected},
    };
    for (const auto& k : cases) {
        Plan p;
        TtimedicfmCtr ctr(&p.plan, &p.plan, p.c);
        Ttimedicfm form(ctr);
        double moved = -1;
        const int result = RunModal(form, [&] {
            // Two clicks on the scroll bar's right arrow, then the slider dragged to 4.
            QScrollBar* bar = form.diceditscb;
            const QPoint arrow(bar->width() - 4, bar->height() / 2);
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
            EXPECT_EQ(form.leftdicedit->text(), QStringLiteral("2")) << k.what;
            form.diceditscb->setValue(4);
            EXPECT_EQ(form.rightdicedit->text(), QStringLiteral("1")) << k.what;
            EXPECT_EQ(form.workstarttimedt->date(), Day(6)) << k.what;
            moved = p.Delay();
            k.close(form);
        });
        EXPECT_EQ(result, k.result) << k.what;
        EXPECT_DOUBLE_EQ(moved, 4.0) << k.what;
        const bool ok = k.result == QDialog::Accepted;
        EXPECT_DOUBLE_EQ(p.Delay(), ok ? 4.0 : 0.0) << k.what;
        EXPECT_EQ(p.plan.IsEqual(p.before.get()), !ok) << k.what;
    }
}

// The arrows only count: the move is made when the mouse button goes up.
TEST(FloatForm, TheUpDownMovesTheWorkOnRelease)
{
    Plan p;
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.c);
    Ttimedicfm form(ctr);
    RunModal(form, [&] {
        QToolButton* up = form.leftdicud->UpButton;
        QTest::mousePress(up, Qt::LeftButton);
        EXPECT_EQ(form.leftdicedit->text(), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(p.Delay(), 0.0);
        QTest::mouseRelease(up, Qt::LeftButton);
        EXPECT_EQ(form.diceditscb->value(), 1);
        EXPECT_EQ(form.rightdicedit->text(), QStringLiteral("4"));
        EXPECT_DOUBLE_EQ(p.Delay(), 1.0);
        QTest::mouseClick(form.leftdicud->DownButton, Qt::LeftButton);
        QTest::mouseClick(form.leftdicud->DownButton, Qt::LeftButton);
        EXPECT_EQ(form.diceditscb->value(), 0);
        EXPECT_DOUBLE_EQ(p.Delay(), 0.0);
        form.okbtn->click();
    });
    EXPECT_FALSE(ctr.HasMovedPlan());
}
