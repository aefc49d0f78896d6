// The Gantt table handed to a spreadsheet program: the workbook, read back by
// an independent reader, holds the shown columns packed to the left, one row
// per Gantt row, widths and heights truncated; it is complete before the
// desktop's handler (faked here) is asked to open it, and a handler that
// opens nothing, or a workbook that cannot be written, is reported.
// The plan's deleter is declared with the works, before any plan is owned.
#include "tests/gantt/gantt_fixture.h"

#include "app/main_window_ctr.h"
#include "gantt/gantt_cell.h"
#include "gantt/gantt_row.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "platform/url_opener.h"
#include "tests/app/main_window_fakes.h"
#include "tests/support/test_support.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>
#include <QUrl>

#include <cmath>
#include <filesystem>

namespace {

// Builds the reference of a sheet cell from zero-based indexes: Cell(0, 2) is "C1" and Cell(1, 0)
// is "A2". The column becomes a single letter, so it must stay within 0 to 25.
std::string Cell(int row, int column)
{
    return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

// Records what the desktop is asked to open, and what the workbook held then.
struct FakeDesktop {
    // The handler reads this when it is called, so a test can turn it false after construction, as
    // long as that comes before the export.
    bool opens = true;
    std::vector<std::string> opened;
    // Runs in step with opened: whether the workbook could be read at the moment of the request.
    // Reading it after the export returned could not tell whether it was opened too early.
    std::vector<bool> complete;
    // Put back by the destructor, because the handler set here holds this object's address.
    platform::TUrlHandler previous;
    FakeDesktop()
    {
        previous = platform::SetUrlHandler([this](const std::string& url) {
            const std::string path = QUrl(QString::fromStdString(url)).toLocalFile().toStdString();
            opened.push_back(path);
            complete.push_back(testsupport::ReadWorkbook(path).Read);
            return opens;
        });
    }
    ~FakeDesktop() { platform::SetUrlHandler(previous); }
};

// Sets up one export with a program folder of its own. The destructor's body runs before the
// members are destroyed, so the program folder is reset while dir still exists.
struct ExportRun {
    testsupport::TempDir dir;
    FakeMainWindow main;
    TPertMainfmCtr ctr;
    ExportRun()
    {
        testsupport::EnsureQtApp();
        platform::SetProgramDirForTests(dir.Path());
    }
    ~ExportRun() { platform::SetProgramDirForTests(""); }
};

} // namespace

TEST(GanttExport, WritesTheShownColumnsAndEveryRow)
{
    const struct {
        const char* name;
        std::vector<int> hidden; // shown columns (counted among the shown ones) hidden before the export
    } cases[] = {{"the shown columns", {}}, {"the first and third hidden", {0, 2}}};
    for (const auto& c : cases) {
        ExportRun run;
        gantttest::GanttPlan g;
        // Maps a position among the shown columns to an index in the full list. If columns 0, 2
        // and 3 were shown, hiding {0, 2} would hide columns 0 and 3.
        std::vector<std::size_t> shownBefore;
        for (std::size_t j = 0; j < g.Gantt().columns.Get().size(); ++j)
            if (g.Gantt().columns.Get()[j].Shown) shownBefore.push_back(j);
        for (int k : c.hidden) g.Gantt().columns.Edit()[shownBefore.at(static_cast<std::size_t>(k))].Shown = false;
        g.plan->Refresh(TPertDrawMode());
        // Taken before the move below, which leaves g.plan empty. The window then owns the plan,
        // so the reference stays valid during the export.
        Tgantt& gantt = g.Gantt();
        const TShowDataList columns = gantt.columns.Get();
        run.main.CreateDocumentWindow(std::move(g.plan));
        FakeDesktop desktop;
        TScriptedMessageBoxes boxes;
        run.ctr.ExportGanttTable(run.main);
        ASSERT_EQ(desktop.opened.size(), 1u) << c.name;
        EXPECT_TRUE(desktop.complete[0]) << c.name << ": complete before it is opened";
        EXPECT_TRUE(boxes.Texts().empty()) << c.name;
        // A search from position 0 backwards can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(desktop.opened[0].rfind(run.dir.Path(), 0), 0u) << "in the cache folder";
        const testsupport::TWorkbookContents book = testsupport::ReadWorkbook(desktop.opened[0]);

        ASSERT_EQ(gantt.headerCells.size(), shownBefore.size() - c.hidden.size()) << c.name;
        for (std::size_t i = 0; i < gantt.headerCells.size(); ++i) {
            const TGanttCell& head = gantt.headerCells[i];
            EXPECT_EQ(book.Texts.at(Cell(0, static_cast<int>(i))), platform::GbkToUtf8(head.GetText())) << i;
            // The fraction is dropped first and the integer division drops the rest: 70.9 becomes
            // 70 and then 10.
            const int width = static_cast<int>(std::trunc(head.GetWidth())) / 7;
            const std::string letter(1, static_cast<char>('A' + i));
            // A stored width carries a few pixels of padding.
            EXPECT_NEAR(book.Widths.at(letter), width, 0.72) << letter;
        }
        EXPECT_EQ(book.Texts.count(Cell(0, static_cast<int>(gantt.headerCells.size()))), 0u) << "nothing beyond";
        ASSERT_GT(gantt.rows.GetCount(), 0);
        for (int r = 0; r < gantt.rows.GetCount(); ++r) {
            const TGanttEdgeRow* row = gantt.rows.GetItem(r);
            // Heights is keyed by the one-based sheet row. The header takes row 1, so Gantt row 0
            // is found under 2. Cell adds one itself and therefore gets r + 1 below.
            EXPECT_DOUBLE_EQ(book.Heights.at(r + 2), std::trunc(row->GetHeight())) << r;
            // Here k counts the shown columns while j counts all of them. If only column 0 is
            // hidden, column 1 is read with j = 1 and expected in sheet column A with k = 0.
            int k = 0;
            for (std::size_t j = 0; j < columns.size(); ++j) {
                if (!columns[j].Shown) continue;
                const std::string text = platform::GbkToUtf8(row->GetCell(static_cast<int>(j))->GetText());
                const std::string at = Cell(r + 1, k++);
                // An empty Gantt cell must be missing from the sheet's texts, not stored as an
                // empty text.
                if (text.empty()) EXPECT_EQ(book.Texts.count(at), 0u) << at;
                else EXPECT_EQ(book.Texts.at(at), text) << at;
            }
        }
    }
}

TEST(GanttExport, WidthsAndHeightsAreTruncated)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->Refresh(TPertDrawMode());
    Tgantt& gantt = g.Gantt();
    ASSERT_GE(gantt.headerCells.size(), 2u);
    // 13.9 is cut to 13 and gives 1, where rounding to 14 would give 2; the tolerance of 0.72
    // still tells the two apart. These sizes are set after Refresh and go straight to the writer.
    gantt.headerCells[0].Width = 70.9;
    gantt.headerCells[1].Width = 13.9;
    // With one height for the whole header, the result does not depend on which cell the writer
    // takes it from.
    for (TGanttCell& cell : gantt.headerCells) cell.Height = 19.99;
    gantt.rows.GetItem(0)->SetHeight(30.7);
    testsupport::TempDir dir;
    ASSERT_TRUE(gantt.SaveTableWorkbook(dir.File("t.xlsx")));
    const testsupport::TWorkbookContents book = testsupport::ReadWorkbook(dir.File("t.xlsx"));
    EXPECT_NEAR(book.Widths.at("A"), 10.0, 0.72);
    EXPECT_NEAR(book.Widths.at("B"), 1.0, 0.72);
    EXPECT_DOUBLE_EQ(book.Heights.at(1), 19.0);
    EXPECT_DOUBLE_EQ(book.Heights.at(2), 30.0);
}

TEST(GanttExport, APlanWithoutRowsWritesTheHeaderOnly)
{
    ExportRun run;
    auto plan = std::make_unique<Tpertgra>();
    plan->SetProjectStartSeconds(filetest::kStart);
    plan->SetViewKind(0);
    plan->Refresh(TPertDrawMode());
    // Counted now because plan is null once it has been moved into the window.
    const std::size_t titles = plan->GetGantt()->headerCells.size();
    run.main.CreateDocumentWindow(std::move(plan));
    FakeDesktop desktop;
    run.ctr.ExportGanttTable(run.main);
    ASSERT_EQ(desktop.opened.size(), 1u);
    const testsupport::TWorkbookContents book = testsupport::ReadWorkbook(desktop.opened[0]);
    EXPECT_GT(titles, 0u);
    // The equal count shows that no text besides the titles was written, and the loop shows that
    // they lie in row 1. Cutting off the one column letter turns "B1" into "1".
    EXPECT_EQ(book.Texts.size(), titles);
    for (const auto& [at, text] : book.Texts) EXPECT_EQ(at.substr(1), "1") << at;
}

TEST(GanttExport, FailuresAreReported)
{
    {
        // No program opens the workbook.
        ExportRun run;
        gantttest::GanttPlan g;
        run.main.CreateDocumentWindow(std::move(g.plan));
        FakeDesktop desktop;
        desktop.opens = false;
        TScriptedMessageBoxes boxes;
        run.ctr.ExportGanttTable(run.main);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "启动 Excel 出错, 可能是没有安装Excel！");
        EXPECT_EQ(platform::Utf16ToUtf8(boxes.Messages()[0].Caption), "提示");
    }
    {
        // The cache folder cannot be made: nothing is opened.
        testsupport::EnsureQtApp();
        testsupport::TempDir dir;
        // A plain file stands where the program folder should be, so no folder can be made below
        // it.
        testsupport::WriteAll(dir.File("file"), "x");
        platform::SetProgramDirForTests(dir.File("file"));
        FakeMainWindow main;
        TPertMainfmCtr ctr;
        gantttest::GanttPlan g;
        main.CreateDocumentWindow(std::move(g.plan));
        FakeDesktop desktop;
        TScriptedMessageBoxes boxes;
        ctr.ExportGanttTable(main);
        // Reset by hand, since this block does without ExportRun, whose constructor would set a
        // usable folder.
        platform::SetProgramDirForTests("");
        EXPECT_TRUE(desktop.opened.empty());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].rfind("保存文件出错！\n", 0), 0u);
    }
    {
        // Without a document window nothing happens.
        FakeMainWindow main;
        TPertMainfmCtr ctr;
        FakeDesktop desktop;
        ctr.ExportGanttTable(main);
        EXPECT_TRUE(desktop.opened.empty());
    }
}
