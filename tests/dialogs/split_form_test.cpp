// The split dialog driven with the mouse and keys: a work cut in two at whole
// days and hours, the point between two segments moved, the segments merged
// or detached, and parts at either end refused with their message.
#include "dialogs/work/split_form.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// A 10-day work "Dig" followed by a 2-day work.
struct TenDays {
    Tpertgra plan;
    Tedge* dig = nullptr;
    // The application comes first, then the calendar, nodes and works, then the schedule; the view
    // is refreshed last, so that XAt converts days on the finished plan.
    TenDays()
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(3);
        dig = b.Named(b.Work(0, 1, 10.0), "Dig");
        b.Work(1, 2, 2.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    // The conversion cuts the position to a whole pixel, so a day given here is best kept away
    // from a day boundary when the exact day matters.
    int XAt(double day) const { return static_cast<int>(plan.TimeToViewX(day)); }
};

} // namespace

TEST(SplitForm, StartsAtTheDayOfTheDoubleClick)
{
    // Day 3.5 falls inside the fourth day and yields 3 full days before the cut. Clicks outside
    // the work are held to its ends: -4 becomes 0 and 30 becomes 10.
    const struct {
        double day;
        int position;
    } cases[] = {{3.5, 3}, {-4.0, 0}, {30.0, 10}};
    for (const auto& c : cases) {
        TenDays p;
        TFenduanfmCtr ctr(p.XAt(c.day), 0, p.dig, &p.plan);
        TFenduanfm form(ctr);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("工作分段"));
        EXPECT_FALSE(form.editselectbox->isVisibleTo(&form));
        EXPECT_EQ(form.worknameedit->text(), QStringLiteral("Dig"));
        EXPECT_EQ(form.fenduanscb->maximum(), 10);
        EXPECT_EQ(form.fenduanscb->value(), c.position) << c.day;
        EXPECT_EQ(form.firstedgeduredit->text(), QString::number(c.position)) << c.day;
        // The two parts always add up to the work's 10 days, so day 3 leaves 7.
        EXPECT_EQ(form.secondedgeduredit->text(), QString::number(10 - c.position)) << c.day;
    }
}

TEST(SplitForm, SplitsMovesMergesAndDetaches)
{
    enum Choice { Split, Merge, Detach };
    const struct {
        const char* name;
        bool segments; // the work is already split after 4 days: segment mode
        int days;
        // Hours count as parts of a 24-hour day: 3 days and 7 hours are 3 + 7/24 = 3.2917, shown
        // as 3.29. The duration stored is this rounded figure, as the 1e-4 tolerance below would
        // not accept 3.2917.
        int hour;
        Choice choice;
        const char* firstText;
        const char* secondText;
        const char* message; // null: accepted
        // For a refused case these are the durations from before the dialog: 10 and no segment, or
        // still 4 and 6 in segment mode.
        double first;        // the work's duration afterwards
        double next;         // its next segment's, or -1 for none
    } cases[] = {
        {"split at whole days", false, 3, 0, Split, "3", "7", nullptr, 3.0, 7.0},
        {"split at days and hours", false, 3, 7, Split, "3.29", "6.71", nullptr, 3.29, 6.71},
        {"split at the start", false, 0, 0, Split, "0", "10", "前段工作时间不能为0!", 10.0, -1},
        {"split at the end", false, 10, 0, Split, "10", "0", "后段工作时间不能为0!", 10.0, -1},
        {"split hours past the end", false, 10, 5, Split, "10.21", "-0.21", "后段工作时间不能为0!", 10.0, -1},
        {"move the point", true, 6, 0, Split, "6", "4", nullptr, 6.0, 4.0},
        {"move the point to the end", true, 10, 0, Split, "10", "0", "后段工作时间不能为0!", 4.0, 6.0},
        {"merge", true, 4, 0, Merge, "4", "6", nullptr, 10.0, -1},
        {"detach", true, 4, 0, Detach, "4", "6", nullptr, 4.0, -1},
    };
    for (const auto& c : cases) {
        TenDays p;
        Tedge* second = nullptr;
        if (c.segments) {
            // A return of 1 means the cut was made; the dialog's segment mode needs the second
            // segment to exist.
            ASSERT_EQ(p.dig->SplitAt(4.0, &p.plan), 1);
            second = p.dig->GetNextSegment();
            ASSERT_NE(second, nullptr);
        }
        TScriptedMessageBoxes boxes;
        // A work already in segments is opened without a position. For a whole work the clicked
        // day does not matter here, because the scroll bar is set again below.
        TFenduanfmCtr ctr = c.segments ? TFenduanfmCtr(p.dig, &p.plan) : TFenduanfmCtr(p.XAt(1.0), 0, p.dig, &p.plan);
        TFenduanfm form(ctr);
        EXPECT_EQ(form.editselectbox->isVisibleTo(&form), c.segments) << c.name;
        bool stayedOpen = false;
        // Queued before exec, which blocks until the dialog closes; the steps then run inside its
        // event loop.
        QTimer::singleShot(0, &form, [&] {
            form.fenduanscb->setValue(c.days);
            form.duantimeEdt->setTime(QTime(c.hour, 0));
            EXPECT_EQ(form.firstedgeduredit->text(), QString::fromUtf8(c.firstText)) << c.name;
            EXPECT_EQ(form.secondedgeduredit->text(), QString::fromUtf8(c.secondText)) << c.name;
            // The click is aimed near the left edge because a radio button reacts only on its mark
            // and label, and the middle of a wide one can miss both.
            if (c.choice == Merge) QTest::mouseClick(form.hebinrbtn, Qt::LeftButton, {}, QPoint(5, 5));
            if (c.choice == Detach) QTest::mouseClick(form.chaifenrbtn, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(form.okbtn, Qt::LeftButton);
            // A dialog still visible after OK has refused the input. It must then be rejected
            // here, or exec would never return.
            stayedOpen = form.isVisible();
            if (stayedOpen) form.reject();
        });
        const int result = form.exec();
        EXPECT_EQ(result == QDialog::Accepted, c.message == nullptr) << c.name;
        EXPECT_EQ(stayedOpen, c.message != nullptr) << c.name;
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
        EXPECT_NEAR(p.dig->GetDuration(), c.first, 1e-4) << c.name;
        Tedge* next = p.dig->GetNextSegment();
        if (c.next < 0) {
            EXPECT_EQ(next, nullptr) << c.name;
        } else {
            ASSERT_NE(next, nullptr) << c.name;
            EXPECT_TRUE(next->IsLaterSegment()) << c.name;
            EXPECT_NEAR(next->GetDuration(), c.next, 1e-4) << c.name;
            // The segments stay joined: the later one starts exactly where the first one ends.
            EXPECT_NEAR(next->GetStart(), p.dig->GetStart() + p.dig->GetDuration(), 1e-4) << c.name;
        }
        // The detached part is the same object as the former second segment, now an independent
        // work that keeps its 6 days. The old pointer is followed for this choice only.
        if (c.choice == Detach) {
            EXPECT_FALSE(second->IsLaterSegment()) << c.name;
            EXPECT_NEAR(second->GetDuration(), 6.0, 1e-4) << c.name;
        }
    }
}
