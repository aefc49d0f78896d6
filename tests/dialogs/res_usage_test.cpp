// The resource usage dialog offscreen: the table built when it is shown, the
// range and mode choices, a range refused, the table saved as a workbook (and
// a failed save reported), the print preview in landscape, and the analysis
// page's amounts.
#include "app/file_dialogs.h"
#include "dialogs/resources/res_usage_form.h"
#include "platform/messagebox.h"
#include "platform/qt/qt_printer.h"
#include "platform/text.h"
#include "tests/file/plan_fixture.h"
#include "tests/output/output_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace filetest;

namespace {

// Two works in March 2024 with concrete and steel; the project runs 9 days.
struct Site {
    // Each test declares its Site before the controller that is handed the plan's address, so the
    // plan is destroyed last and the pointer stays good.
    Tpertgra plan;
    Site()
    {
        // Qt needs its application object before the first widget is constructed, and each test
        // that opens a form builds its Site first.
        testsupport::EnsureQtApp();
        plan.SetProjectStartSeconds(kStart);
        Net net(plan, 3);
        // The two works form a chain through nodes 0, 1 and 2, so steel starts when dig ends: 5 +
        // 4 = 9 days.
        Tedge* dig = net.Work(0, 1, 5.0, "dig");
        Tedge* steel = net.Work(1, 2, 4.0, "steel");
        plan.RenumberAndRecalculate();
        // The amounts are per day, so the totals checked below are 2.0 x 5 = 10 for concrete and
        // 1.25 x 4 = 5 for steel.
        GiveResources(plan, dig, {ResourceRow("concrete", 2.0, 1)});
        GiveResources(plan, steel, {ResourceRow("steel", 1.25, 1)});
    }
};

// Answers file dialogs with one fixed path for as long as it lives and keeps a record of what was
// asked. The installed lambda holds this object's address, so an instance must stay where it was
// built and must not be copied or moved while its script is in force.
class FileAnswers {
public:
    explicit FileAnswers(QString answer)
        : previous_(SetFileDialogScript([this, answer](const TFileDialogRequest& request) {
              requests.push_back(request);
              return answer;
          }))
    {
    }
    // Putting the earlier script back lets instances nest and keeps one test's answer from leaking
    // into the next.
    ~FileAnswers() { SetFileDialogScript(previous_); }
    std::vector<TFileDialogRequest> requests;

private:
    // Declared after requests because members are initialised in declaration order: the vector
    // then exists before the script that fills it is installed.
    TFileDialogScript previous_;
};

} // namespace

TEST(ResourceUsageDialog, ShowsTheTableByMonthWhenShown)
{
    Site site;
    TresyongliangfmCtr ctr(&site.plan);
    Tresyongliangfm form(ctr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("资源用量"));
    EXPECT_FALSE(form.pgc1->isTabVisible(1)) << "the analysis page stays hidden";
    EXPECT_TRUE(form.modeButtons[1]->isChecked());
    EXPECT_TRUE(form.chkShowzl->isChecked());
    EXPECT_FALSE(form.chkShowhj->isChecked());
    EXPECT_FALSE(form.dtpickStart->isEnabled());
    // Number, name, unit, total and March 2024.
    ASSERT_EQ(form.grid->columnCount(), 5);
    // Two header rows, year above month, and one row for each of the two resources.
    ASSERT_EQ(form.grid->rowCount(), 4);
    // The name heading has no second level, so its cell covers both header rows, while a period
    // column uses the upper one for the year and the lower one for the month.
    EXPECT_EQ(form.grid->rowSpan(0, 1), 2);
    EXPECT_EQ(form.grid->item(0, 1)->text(), QStringLiteral("资源名称及规格"));
    EXPECT_EQ(form.grid->item(0, 4)->text(), QStringLiteral("2024年"));
    EXPECT_EQ(form.grid->item(1, 4)->text(), QStringLiteral("3月"));
    EXPECT_EQ(form.grid->item(2, 1)->text(), QStringLiteral("concrete"));
    // The total of concrete is 2.0 a day over the 5 days of dig.
    EXPECT_EQ(form.grid->item(2, 3)->text(), QStringLiteral("10"));
    // The range ends at the finish date, a second before the last day ends.
    EXPECT_EQ(form.grid->item(3, 4)->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form.grid->columnWidth(1), 270);

    // Only a given range reads the two pickers, so they are enabled by this choice and disabled
    // again by the other one.
    form.rangeGiven->setChecked(true);
    EXPECT_TRUE(form.dtpickStart->isEnabled());
    form.rangeAll->setChecked(true);
    EXPECT_FALSE(form.dtpickEnd->isEnabled());
}

// A plan of no length (a new one, or works of no duration) opens on the
// header rows, without a refused range.
TEST(ResourceUsageDialog, APlanOfNoLengthOpensOnTheHeaderRows)
{
    // The first pass leaves the plan without works; the second gives it a single work of zero
    // duration, which is scheduled but adds no length.
    for (const bool works : {false, true}) {
        testsupport::EnsureQtApp();
        Tpertgra plan;
        plan.SetProjectStartSeconds(kStart);
        if (works) {
            Net net(plan, 2);
            net.Work(0, 1, 0.0, "mark");
            plan.RenumberAndRecalculate();
        }
        // Installed before the form is shown, because showing it already builds the table and a
        // refusal would be reported at that moment.
        TScriptedMessageBoxes boxes;
        TresyongliangfmCtr ctr(&plan);
        Tresyongliangfm form(ctr);
        form.show();
        EXPECT_TRUE(boxes.Texts().empty()) << works;
        EXPECT_EQ(form.grid->rowCount(), 2) << works;
        // Asserted rather than expected, since the next check dereferences a cell that has to
        // exist.
        ASSERT_GE(form.grid->columnCount(), 4) << works;
        EXPECT_EQ(form.grid->item(0, 1)->text(), QStringLiteral("资源名称及规格"));
        // Building again on request must also succeed quietly; an empty range counts as a valid
        // table of headers, not as an error.
        EXPECT_TRUE(ctr.MakeTable()) << works;
        EXPECT_TRUE(boxes.Texts().empty()) << works;
    }
}

TEST(ResourceUsageDialog, TheRangeKeepsWithinTheProject)
{
    // A null message means the range is accepted and days is compared; with a message the -1 in
    // days is not read.
    const struct {
        const char* name;
        bool given;
        QDate start, end;
        int days; // day columns built
        const char* message;
    } cases[] = {
        {"the whole project", false, QDate(2024, 1, 1), QDate(2024, 1, 2), 9, nullptr},
        // The end keeps the finish's time of day: the last day counts whole.
        {"a given range inside", true, QDate(2024, 3, 5), QDate(2024, 3, 8), 4, nullptr},
        {"a given range beyond both ends", true, QDate(2024, 2, 1), QDate(2024, 5, 1), 9, nullptr},
        {"start after end", true, QDate(2024, 3, 8), QDate(2024, 3, 5), -1, "开始时间需小于结束时间！"},
    };
    for (const auto& c : cases) {
        Site site;
        TresyongliangfmCtr ctr(&site.plan);
        Tresyongliangfm form(ctr);
        form.show();
        // This is the table by month built on showing, so a refused range can be recognised by the
        // unchanged column count.
        const int columnsBefore = form.grid->columnCount();
        TScriptedMessageBoxes boxes;
        (c.given ? form.rangeGiven : form.rangeAll)->setChecked(true);
        // setDate works on a disabled picker too. The whole-project case uses this to plant two
        // January dates, which must have no effect on the nine columns expected.
        form.dtpickStart->setDate(c.start);
        form.dtpickEnd->setDate(c.end);
        form.modeButtons[0]->setChecked(true);
        // Without the total column three fixed columns remain: number, name and unit. March 5 to
        // March 8 counts both ends, so 3 + 4 = 7 columns are expected.
        form.chkShowzl->setChecked(false);
        form.btnMade->click();
        if (c.message) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(form.grid->columnCount(), columnsBefore) << c.name << ": the table stays";
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << c.name;
            EXPECT_EQ(form.grid->columnCount(), 3 + c.days) << c.name;
        }
    }
}

TEST(ResourceUsageDialog, SavesTheTableAsAWorkbook)
{
    testsupport::TempDir dir;
    const struct {
        const char* name;
        // An existing .xlsx ending is accepted in either letter case and left as typed. Another
        // ending is kept and extended, not replaced, so old.xls becomes old.xls.xlsx.
        std::string chosen;
        std::string written; // empty: the save fails
    } cases[] = {
        {"a name without extension", dir.File("plan"), dir.File("plan.xlsx")},
        {"an .xlsx name", dir.File("usage.XLSX"), dir.File("usage.XLSX")},
        {"another extension", dir.File("old.xls"), dir.File("old.xls.xlsx")},
        {"a folder that does not exist", dir.File("none/usage.xlsx"), ""},
    };
    for (const auto& c : cases) {
        Site site;
        TresyongliangfmCtr ctr(&site.plan);
        Tresyongliangfm form(ctr);
        form.show();
        // Created anew for each case, so the request count below starts from zero.
        FileAnswers files(QString::fromStdString(c.chosen));
        TScriptedMessageBoxes boxes;
        form.btnSaveExcel->click();
        // Has to stop the test on failure, because the following lines index the first request.
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_TRUE(files.requests[0].save);
        EXPECT_EQ(files.requests[0].defaultSuffix, QStringLiteral("xlsx"));
        if (c.written.empty()) {
            ASSERT_EQ(boxes.Texts().size(), 1u) << c.name;
            // The message names the path as the user chose it, on a line of its own after the
            // text.
            EXPECT_EQ(boxes.Texts()[0], "保存文件出错！\n" + c.chosen) << c.name;
            EXPECT_FALSE(std::filesystem::exists(c.chosen)) << c.name;
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << c.name;
            EXPECT_TRUE(std::filesystem::is_regular_file(c.written)) << c.name;
        }
    }
}

TEST(ResourceUsageDialog, PreviewsInLandscapeAndPrints)
{
    Site site;
    TresyongliangfmCtr ctr(&site.plan);
    Tresyongliangfm form(ctr);
    form.show();
    QString title;
    bool landscape = false;
    // Queued before the click because the click does not return while the modal preview is open;
    // the timer fires inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
        // If some other window is active the cast gives null, the title stays empty and the check
        // after the click fails.
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            title = preview->windowTitle();
            landscape = preview->printer()->pageLayout().orientation() == QPageLayout::Landscape;
            // Closing the preview ends its modal loop and lets the click return.
            preview->reject();
        }
    });
    form.btnPrint->click();
    EXPECT_EQ(title, QStringLiteral("资源计划预览与打印"));
    EXPECT_TRUE(landscape);

    // A table wider than a page prints on as many pages as it needs.
    testsupport::TempDir dir;
    ctr.Mode = kUsageByDay;
    // Forty days on each side of the nine-day project ask for about 89 day columns, far more than
    // the one month of the small table.
    ctr.PickerStart = site.plan.GetProjectStartDate() - 40.0;
    ctr.PickerEnd = site.plan.GetProjectFinishDate() + 40.0;
    ctr.RangeAll = false;
    ASSERT_TRUE(ctr.GenerateTable(kUsageByDay, ctr.PickerStart, ctr.PickerEnd));
    const struct {
        const char* file;
        // Null stands for the table of the controller named small, which is built below by month
        // and fits one page.
        const TUsageTable* table;
    } cases[] = {{"one.pdf", nullptr}, {"wide.pdf", &ctr.Table}};
    std::vector<std::uintmax_t> sizes;
    TresyongliangfmCtr small(&site.plan);
    small.InitUsagePlan();
    for (const auto& c : cases) {
        {
            // The inner scope destroys the printer before the file is looked at, so the size and
            // pages are read from a finished document.
            TQtPrinter printer(dir.File(c.file));
            printer.SetOrientation(kLandscape);
            PaintUsageTable(printer.Device(), c.table ? *c.table : small.Table);
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(dir.File(c.file))) << c.file;
        sizes.push_back(std::filesystem::file_size(dir.File(c.file)));
    }
    // A cheap first sign that the wide table put out more than the small one; the page texts below
    // check the content.
    EXPECT_GT(sizes[1], sizes[0]);

    // What the pages say: the table's header and rows on the one page; the
    // wide table's day columns run on over further pages, each printed.
    const auto pageText = [&dir](const char* file, int page) {
        bool ok = false;
        // Equal first and last page numbers limit the output to one page, -layout keeps the
        // columns side by side, and the final dash sends the text to standard output. The machine
        // running the test needs pdftotext and pdfinfo.
        const std::string text = outputtest::RunCommand("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                                            std::to_string(page) + " '" + dir.File(file) + "' -",
                                                        &ok);
        EXPECT_TRUE(ok) << file << " page " << page;
        return text;
    };
    const std::string one = pageText("one.pdf", 1);
    for (const char* expected : {"资源名称及规格", "单位", "总量", "2024年", "3月", "concrete", "steel", "10"})
        EXPECT_NE(one.find(expected), std::string::npos) << expected << " in\n" << one;
    const std::string info = outputtest::RunCommand("pdfinfo '" + dir.File("wide.pdf") + "'");
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    // The label "Pages:" is six characters long, and atoi skips the blanks between it and the
    // number.
    const int pages = std::atoi(info.c_str() + pagesAt + 6);
    EXPECT_GT(pages, 1);
    EXPECT_NE(pageText("wide.pdf", 1).find("concrete"), std::string::npos);
    // The resource names are not demanded on later pages, only some digit, which is enough to tell
    // a printed page from a blank one.
    for (int page = 2; page <= pages; ++page)
        EXPECT_NE(pageText("wide.pdf", page).find_first_of("0123456789"), std::string::npos) << "page " << page;
}

TEST(ResourceUsageDialog, AnalysisPageAmountsAndRatio)
{
    Site site;
    TresyongliangfmCtr ctr(&site.plan);
    ctr.InitAnalysisPage();
    ASSERT_EQ(ctr.AnalysisItems.size(), 2u);
    {
        // The scope removes the scripted boxes once the request to choose a resource has been
        // seen; nothing is selected yet at this point.
        TScriptedMessageBoxes boxes;
        ctr.ComputeAnalysis();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"选择要显示的资源！"});
    }
    const struct {
        const char* name;
        // Offsets from the project start, both ends counted. Concrete over days 0 to 1 is two days
        // of 2.0, so 4 of 10 or 0.4; steel over 0 to 5 catches only its first day, so 1.25 of 5 or
        // 0.25.
        int firstDay, lastDay;
        const char* amount;
        const char* ratio;
    } cases[] = {
        {"concrete", 0, 1, "4", "0.4"},
        {"concrete", 0, 20, "10", "1"},
        {"steel", 0, 5, "1.25", "0.25"},
        {"steel", 20, 30, "0", "0"},
    };
    for (const auto& c : cases) {
        // The item is looked up by name so that the test does not depend on the order of the list;
        // -1 remains if the name is absent.
        int index = -1;
        for (std::size_t i = 0; i < ctr.AnalysisItems.size(); ++i)
            if (ctr.AnalysisItems[i].Name == c.name) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << c.name;
        ctr.SelectAnalysisItem(index);
        ctr.AnalysisStart = site.plan.GetProjectStartDate() + c.firstDay;
        ctr.AnalysisEnd = site.plan.GetProjectStartDate() + c.lastDay;
        ctr.ComputeAnalysis();
        EXPECT_EQ(platform::Utf16ToUtf8(ctr.AmountText), c.amount) << c.name << " " << c.firstDay;
        EXPECT_EQ(platform::Utf16ToUtf8(ctr.RatioText), c.ratio) << c.name << " " << c.firstDay;
    }
    // A resource without any total shows no share.
    Tpertgra empty;
    empty.SetProjectStartSeconds(kStart);
    TresyongliangfmCtr none(&empty);
    // A plan without works offers nothing to select, so an item is added by hand to reach the
    // division by a total of zero.
    none.AnalysisItems.push_back({"1", "nothing", "t"});
    none.SelectAnalysisItem(0);
    none.ComputeAnalysis();
    EXPECT_EQ(platform::Utf16ToUtf8(none.RatioText), "0");
}
