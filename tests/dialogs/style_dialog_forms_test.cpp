// The rest-day, ruler-scale, time-parameter, progress-line and bar-style
// dialogs on the screen (offscreen): opened on a plan, driven with clicks and
// keys, confirmed or cancelled.
#include "calendar/chart_frame.h"
#include "core/messages.h"
#include "core/zktime.h"
#include "dialogs/calendar/dialog_dates_form.h"
#include "dialogs/calendar/rest_day_form.h"
#include "dialogs/calendar/ruler_scale_form.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/settings/progress_line_form.h"
#include "dialogs/settings/time_data_form.h"
#include "dialogs/work/digit_edit_form.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A plan with a 10-day and a 20-day work in a chain, shared by the dialog tests below. The builder
// works on the plan beside it, so plan has to be declared first.
struct Plan {
    Tpertgra plan;
    PlanBuilder b{plan};
    Plan()
    {
        b.Calendar();
        b.Nodes(3);
        b.Work(0, 1, 10);
        b.Work(1, 2, 20);
        b.Schedule();
        // The constructor's "now" gives way to the fixed start.
        plan.progressDate = plan.GetProjectStart();
        // Both ends are set to the project start, which gives the ruler dialog a known display end
        // to show.
        plan.SetDisplayRange(plan.GetProjectStart(), plan.GetProjectStart());
    }
    QDate Start() const { return ToQDate(SecondsToDateTime(plan.GetProjectStart())); }
};

TEST(RestDayDialog, ShiftClickPicksARunThatOkStoresAsOneInterval)
{
    testsupport::EnsureQtApp();
    Plan p;
    Tfmtimeset dialog(nullptr, &p.plan);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("休息日设置"));
    EXPECT_EQ(dialog.monthCalDate->minimumDate(), p.Start());
    EXPECT_EQ(dialog.monthCalDate->maximumDate(), kLastPickerDate);
    EXPECT_EQ(dialog.monthCalDate->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(dialog.edtyear->text(), QString::number(p.Start().year()));
    EXPECT_EQ(dialog.Lstdate->count(), 0);
    // From day 3 to day 5 with both ends counted is a run of three days.
    dialog.SelectDays(p.Start().addDays(3), p.Start().addDays(5));
    QTest::mouseClick(dialog.btnadd, Qt::LeftButton);
    // The second click offers the same days again; the list must still hold three entries, not
    // six.
    QTest::mouseClick(dialog.btnadd, Qt::LeftButton);
    EXPECT_EQ(dialog.Lstdate->count(), 3);
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(p.plan.GetRestDays().size(), 1u);
    // The stored end is the midnight after the last rest day, so three days measure exactly 3 x
    // 86400 seconds.
    EXPECT_EQ(p.plan.GetRestDays()[0].end - p.plan.GetRestDays()[0].start, 3 * 86400);
}

TEST(RestDayDialog, ABadYearWarnsAndCancelLeavesThePlan)
{
    testsupport::EnsureQtApp();
    Plan p;
    TScriptedMessageBoxes boxes;
    Tfmtimeset dialog(nullptr, &p.plan);
    dialog.show();
    // A year this large is refused with a message, and no day is added to the list.
    dialog.edtyear->setText(QStringLiteral("70000"));
    QTest::mouseClick(dialog.btnsettime, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::BadTimeInput)});
    EXPECT_EQ(dialog.Lstdate->count(), 0);
    dialog.edtyear->setText(QString::number(p.Start().year()));
    QTest::mouseClick(dialog.btnsettime, Qt::LeftButton);
    // A valid year fills the list, but only within the dialog; the plan stays empty until OK,
    // which is why Cancel below has nothing to undo there.
    EXPECT_GE(dialog.Lstdate->count(), 4);
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(p.plan.GetRestDays().empty());
    EXPECT_FALSE(p.plan.IsModified());
}

TEST(RulerScaleDialog, AddStretchAndCancelRedrawsWithTheOldScale)
{
    testsupport::EnsureQtApp();
    Plan p;
    int refreshes = 0;
    // The callback stands in for redrawing the chart and counts how often the dialog asks for it.
    Tfmscalebiliset dialog(nullptr, &p.plan, [&] { ++refreshes; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("标尺比例设置"));
    // The display range ends at the very start of the project's first day, and the picker names
    // the last day included, hence the day before.
    EXPECT_EQ(dialog.dtpShowEtime->date(), p.Start().addDays(-1));
    dialog.dtpstart->setDate(p.Start().addDays(2));
    dialog.dtpend->setDate(p.Start().addDays(4));
    QTest::mouseClick(dialog.btnadd, Qt::LeftButton);
    ASSERT_EQ(dialog.listtime->topLevelItemCount(), 1);
    // The stretch button works on the current row, so the new range has to be made current first.
    dialog.listtime->setCurrentItem(dialog.listtime->topLevelItem(0));
    QTest::mouseClick(dialog.btnaddx, Qt::LeftButton);
    // Stretching takes effect in the plan at once, before any confirmation, so that the chart can
    // show it.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(p.plan.GetScaleIntervals().intervals.size(), 1u);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Escape puts the former scale back and redraws a second time; without that the chart would
    // keep showing the abandoned stretch.
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(p.plan.GetScaleIntervals().intervals.empty());
}

// Each range shows whole: its start and its end (with the time of day an end
// carries) fit their columns, and both columns fit the list.
TEST(RulerScaleDialog, RangeColumnsFitTheirTexts)
{
    testsupport::EnsureQtApp();
    Plan p;
    // The redraw callback is optional, and a null one is passed where no chart is involved.
    Tfmscalebiliset dialog(nullptr, &p.plan, nullptr);
    dialog.dtpstart->setDate(p.Start().addDays(2));
    dialog.dtpend->setDate(p.Start().addDays(4));
    QTest::mouseClick(dialog.btnadd, Qt::LeftButton);
    dialog.show();
    // Pending layout events must run first, or the column widths measured below would be those
    // from before the list got its final size.
    QApplication::processEvents();
    QTreeWidget* list = dialog.listtime;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list->topLevelItem(0);
    const QFontMetrics metrics(list->font());
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(row->text(c).toStdString());
        // Strictly wider than the text, because a cell also needs some margin around it to avoid
        // cutting the text short.
        EXPECT_GT(list->header()->sectionSize(c), metrics.horizontalAdvance(row->text(c)));
        // The right edge of the column, counted from the left of the viewport, must not pass the
        // viewport's width, or the list would need scrolling sideways.
        EXPECT_LE(list->header()->sectionViewportPosition(c) + list->header()->sectionSize(c),
                  list->viewport()->width());
    }
}

TEST(TimeParameterDialog, TheSwitchEnablesTheGroupsAndOkStores)
{
    testsupport::EnsureQtApp();
    Plan p;
    Tpertgra& plan = p.plan;
    // Set before the dialog is built, so that it opens with the main switch off and the groups
    // disabled.
    plan.showWorkTimeData = 0;
    TTimedatasetFm dialog(nullptr, &plan);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("时间参数设置"));
    EXPECT_FALSE(dialog.grpshowmode->isEnabled());
    EXPECT_TRUE(dialog.ESchk->isChecked());
    dialog.blshowchk->click();
    EXPECT_TRUE(dialog.grpshowmode->isEnabled());
    // This box starts checked, so the click turns it off, as the stored mode confirms after OK.
    dialog.LSchk->click();
    dialog.chkShowdate->click();
    EXPECT_EQ(plan.showWorkTimeData, 0); // nothing before OK
    QTest::mouseClick(dialog.btnok, Qt::LeftButton);
    EXPECT_EQ(plan.showWorkTimeData, 1);
    EXPECT_FALSE(plan.timeDataShowMode.Get(TTimeDataShowMode::ShowLS));
    EXPECT_TRUE(plan.timeDataShowMode.IsMonthDayOnly());
}

TEST(ProgressLineDialog, ABadWidthKeepsTheDialogOpenAndStoresNothing)
{
    testsupport::EnsureQtApp();
    Plan p;
    TPertHeader header(&p.plan);
    Tvanguardlinesetfm dialog(nullptr, &header);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("进度显示设置"));
    EXPECT_EQ(dialog.edtPrgWidth->text(), QStringLiteral("2"));
    // The fixture moved the progress date to the project start, so the picker can be compared with
    // a fixed day.
    EXPECT_EQ(dialog.dtpfreezetime->date(), p.Start());
    dialog.dtpfreezetime->setDate(p.Start().addDays(6));
    // The width takes whole numbers only, so 2.5 is refused although the date set just above is
    // valid.
    dialog.edtPrgWidth->setText(QStringLiteral("2.5"));
    // The scripted boxes take the warning that follows, which would otherwise wait for someone to
    // close it.
    TScriptedMessageBoxes boxes;
    QTest::mouseClick(dialog.btnok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The input is stored as a whole or not at all: the valid new date must not slip through
    // beside the bad width.
    EXPECT_EQ(p.plan.progressDate, p.plan.GetProjectStart());
    dialog.edtPrgWidth->setText(QStringLiteral("4"));
    dialog.chkvline->click();
    QTest::mouseClick(dialog.btnok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The progress date is kept in seconds, so six days later is 6 x 86400 more.
    EXPECT_EQ(p.plan.progressDate, p.plan.GetProjectStart() + 6 * 86400);
    EXPECT_EQ(p.plan.GetGanttSet().ProgressLineWidth, 4.0);
    EXPECT_TRUE(header.GetShowProgressLine());
}

TEST(BarStyleDialog, ChooserInsertsIntoTheGridAndOkStoresOnTheCopy)
{
    testsupport::EnsureQtApp();
    Plan p;
    // The same edits are made twice, once confirmed and once cancelled, each time on a new style
    // with its defaults.
    for (const bool ok : {true, false}) {
        TGanttgraStyle style;
        TfmGanttStyleSet dialog(nullptr, &p.plan, &style);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("横道条样式设置"));
        EXPECT_EQ(dialog.pgcGanttset->currentWidget(), dialog.tabGanttText);
        EXPECT_FALSE(dialog.chkCusganttstyle->isVisible());
        EXPECT_EQ(dialog.sgGanttText->item(1, 0)->text(), QStringLiteral("右侧"));
        EXPECT_EQ(dialog.sgGanttText->item(0, 9)->text(), QStringLiteral("文本9"));
        EXPECT_EQ(dialog.Ganttheightedt->text(), QStringLiteral("6"));
        ASSERT_GT(dialog.cbbGanttdata->count(), 0);
        // The chooser is hidden until a cell calls for it. Here the pick ends up in row 2, column
        // 1 of the grid, and the chooser hides itself again.
        dialog.OpenDataChooser(4, 2);
        EXPECT_TRUE(dialog.cbbGanttdata->isVisible());
        dialog.cbbGanttdataChange(0);
        EXPECT_FALSE(dialog.cbbGanttdata->isVisible());
        EXPECT_EQ(dialog.sgGanttText->item(2, 1)->text(), dialog.cbbGanttdata->itemText(0));
        dialog.Ganttheightedt->setText(QStringLiteral("9"));
        QTest::mouseClick(ok ? dialog.Okbut : dialog.Cancelbut, Qt::LeftButton);
        // The picked text reaches the style as one entry in AboveTexts, and only through OK; after
        // Cancel the list is still empty and the height still 6.
        EXPECT_EQ(style.AboveTexts.size(), ok ? 1u : 0u);
        EXPECT_EQ(style.Height, ok ? 9.0 : 6.0);
    }
}

// A height typed with a fraction keeps the dialog open; one left as loaded,
// a fraction included, goes back as it was.
TEST(BarStyleDialog, AHeightThatIsNoWholeNumberKeepsItOpen)
{
    testsupport::EnsureQtApp();
    Plan p;
    const struct {
        const char* typed; // nullptr: left as shown
        bool closes;
    } cases[] = {{nullptr, true}, {"7.5", false}};
    for (const auto& c : cases) {
        TGanttgraStyle style;
        // A fractional height can come from the plan's data even though typing one is refused; it
        // is set before the dialog loads the style.
        style.Height = 6.5;
        TfmGanttStyleSet dialog(nullptr, &p.plan, &style);
        dialog.HideStylePage();
        dialog.show();
        EXPECT_EQ(dialog.Ganttheightedt->text(), QStringLiteral("6.5"));
        if (c.typed) dialog.Ganttheightedt->setText(QString::fromUtf8(c.typed));
        TScriptedMessageBoxes boxes;
        QTest::mouseClick(dialog.Okbut, Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.typed;
        // An accepted dialog must be silent, and a refused one shows exactly one message asking
        // for a whole number.
        EXPECT_EQ(boxes.Texts(), c.closes ? std::vector<std::string>{}
                                          : std::vector<std::string>{platform::Utf16ToUtf8(msg::EnterOneInteger)});
        // One expectation serves both cases: the untouched field returns 6.5 without rounding, and
        // the refused 7.5 is never stored.
        EXPECT_EQ(style.Height, 6.5);
    }
}

// Pictures of the five dialogs under test-output/, for looking at.
TEST(StyleDialogs, PicturesForLooking)
{
    testsupport::EnsureQtApp();
    Plan p;
    TPertHeader header(&p.plan);
    TGanttgraStyle style;
    Tfmtimeset rest(nullptr, &p.plan);
    Tfmscalebiliset scale(nullptr, &p.plan, nullptr);
    TTimedatasetFm times(nullptr, &p.plan);
    Tvanguardlinesetfm progress(nullptr, &header);
    TfmGanttStyleSet bar(nullptr, &p.plan, &style);
    const struct {
        QWidget* form;
        const char* file;
        // The bar-style dialog is photographed twice, once for each page; -1 leaves the page
        // selection alone for the dialogs that have none.
        int page; // of the bar-style dialog; -1 for the others
    } shots[] = {{&rest, "dialog_rest_days.png", -1},        {&scale, "dialog_ruler_scale.png", -1},
                 {&times, "dialog_time_parameters.png", -1}, {&progress, "dialog_progress_line.png", -1},
                 {&bar, "dialog_bar_texts.png", 1},          {&bar, "dialog_bar_style.png", 0}};
    for (const auto& s : shots) {
        // The page is switched before the shot is taken, so that the picture shows its controls.
        if (s.page >= 0) bar.pgcGanttset->setCurrentIndex(s.page);
        const QImage shot = FormShot(*s.form, s.file);
        ASSERT_FALSE(shot.isNull()) << s.file;
        // Makes sure the dialog has buttons at all, since a check for blank controls would pass on
        // an empty form.
        EXPECT_FALSE(s.form->findChildren<QAbstractButton*>().isEmpty()) << s.file;
        // Comparing with an empty list, not just testing for emptiness, prints the offending
        // controls when the check fails.
        EXPECT_EQ(BlankControls(*s.form, shot), std::vector<std::string>{}) << s.file;
    }
}

} // namespace
