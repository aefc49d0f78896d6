/*
 * Tests how the choices for a new plan are filled from a plan and written back, first on the
 * controller functions and then through the form. Fill turns a plan into title, date, time and
 * draw mode; Apply writes such choices into a plan. The form test goes through both directions
 * with real controls and checks that only the OK button changes the plan. Expected starts are
 * built with At, in the same seconds that the plan stores.
 */
#include "app/create_plan_ctr.h"
#include "app/create_plan_form.h"

#include "core/zktime.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// A seconds value of the program's clock from calendar fields (UTC+8).
int At(int y, int mo, int d, int h, int mi)
{
    // Seconds and milliseconds are zero, so the results lie on whole minutes.
    return TZkTime::DateTimeToSeconds(EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0));
}

TEST(CreatePlan, FillStartsFromTheFixedTitleAndThePlansStart)
{
    // Only view kind 0 gives draw mode 1; kinds 1, 2 and 3 all give 0.
    struct Case {
        int viewKind;
        int drawMode;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        Tpertgra plan;
        // Differs from the expected title on purpose: it shows that Fill does not take the plan's
        // own.
        plan.title = "another title";
        plan.SetProjectStartSeconds(At(2014, 5, 4, 8, 0));
        plan.SetViewKind(c.viewKind);
        const TCreatePlanChoices ch = TfmCreatePertInfCtr::Fill(plan);
        EXPECT_EQ(ch.title, u"工程项目进度计划");
        EXPECT_DOUBLE_EQ(ch.date, EncodeDate(2014, 5, 4) + EncodeTime(8, 0, 0, 0));
        EXPECT_DOUBLE_EQ(ch.time, ch.date);
        EXPECT_EQ(ch.drawMode, c.drawMode) << c.viewKind;
    }
}

TEST(CreatePlan, ApplyWritesTitleStartAndView)
{
    // Each source gives only its part: 9:30 in the date and the year 2001 in the time are ignored.
    // Minutes are cut off, not rounded, so 23:59:59.999 gives 23:00 on the same day.
    struct Case {
        UnicodeString title;
        TDateTime date;
        TDateTime time;
        int drawMode;
        int expectedStart;
        int expectedView;
    } cases[] = {
        // The date's day and the time's hour: 4 May 2014 with 13:45 starts at 13:00.
        {u"桥梁工程", EncodeDate(2014, 5, 4) + EncodeTime(9, 30, 0, 0),
         EncodeDate(2001, 1, 1) + EncodeTime(13, 45, 0, 0), 0, At(2014, 5, 4, 13, 0), 1},
        {u"", EncodeDate(2024, 2, 29), EncodeTime(23, 59, 59, 999), 1, At(2024, 2, 29, 23, 0), 0},
        {u"x", EncodeDate(2030, 12, 31), EncodeTime(0, 0, 0, 0), 1, At(2030, 12, 31, 0, 0), 0},
    };
    for (const Case& c : cases) {
        Tpertgra plan;
        TCreatePlanChoices ch;
        ch.title = c.title;
        ch.date = c.date;
        ch.time = c.time;
        ch.drawMode = c.drawMode;
        TfmCreatePertInfCtr::Apply(plan, ch);
        EXPECT_EQ(plan.title, platform::Utf16ToGbk(c.title));
        // The title is kept in two places, the plan and its Gantt chart, and both have to receive
        // it.
        EXPECT_EQ(plan.GetGantt()->title, platform::Utf16ToGbk(c.title));
        EXPECT_EQ(plan.GetProjectStart(), c.expectedStart);
        // The numbers run opposite ways: draw mode 1 gives view kind 0, and mode 0 gives kind 1. A
        // plan of kind 2, filled as mode 0, would therefore come back as kind 1.
        EXPECT_EQ(plan.GetViewKind(), c.expectedView);
    }
}

TEST(CreatePlan, FormOkWritesAndCancelLeavesThePlan)
{
    testsupport::EnsureQtApp();
    // Both rounds make the same edits and differ only in the button, so an edit that reached the
    // plan early would show up in the cancel round.
    for (bool ok : {true, false}) {
        Tpertgra plan;
        plan.title = "old";
        plan.SetProjectStartSeconds(At(2020, 1, 2, 8, 0));
        // View kind 1 fills as draw mode 0, which is why the network button is expected to be
        // checked below.
        plan.SetViewKind(1);
        TfmCreatePertInf form(&plan);
        EXPECT_EQ(form.edtPrjname->text(), QStringLiteral("工程项目进度计划"));
        EXPECT_EQ(form.dtpStart->date(), QDate(2020, 1, 2));
        EXPECT_EQ(form.timeStart->time().hour(), 8);
        EXPECT_TRUE(form.rbNetwork->isChecked());
        // Taken before the edits, so the picture shows the form as it was filled.
        if (ok) SaveFormShot(form, "create_plan_form.png");
        form.edtPrjname->setText(QStringLiteral("住宅楼"));
        form.dtpStart->setDate(QDate(2014, 5, 4));
        form.timeStart->setTime(QTime(13, 45));
        form.rbGantt->setChecked(true);
        (ok ? form.btnOk : form.btnCancel)->click();
        EXPECT_EQ(form.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_EQ(plan.title, platform::Utf8ToGbk("住宅楼"));
            EXPECT_EQ(plan.GetProjectStart(), At(2014, 5, 4, 13, 0));
            EXPECT_EQ(plan.GetViewKind(), 0);
        } else {
            EXPECT_EQ(plan.title, "old");
            EXPECT_EQ(plan.GetProjectStart(), At(2020, 1, 2, 8, 0));
            EXPECT_EQ(plan.GetViewKind(), 1);
        }
    }
}

} // namespace
