// The Gantt table handed to a spreadsheet program: the table is written to a
// workbook of its own, complete before anything opens it.
#include "gantt/gantt.h"

#include "core/messages.h"
#include "gantt/gantt_cell.h"
#include "gantt/gantt_row.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "platform/url_opener.h"
#include "platform/workbook.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

int Truncated(double value) { return static_cast<int>(std::trunc(value)); }

// A name no earlier export of this or another run has taken.
std::string NewWorkbookPath()
{
    // Shared by all calls in the process and raised atomically, so two exports that read the same
    // clock value still get different names.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string folder = platform::CacheDir();
    for (;;) {
        // Each pass takes a fresh counter value, so a name already on disk leads to a different
        // one on the next pass.
        const std::string path =
            folder + "gantt-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)) + ".xlsx";
        // With an error code the check does not throw. A check that fails counts as "not there",
        // and a folder that cannot be used shows up later as a failed save.
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) return path;
    }
}

} // namespace

bool Tgantt::SaveTableWorkbook(const std::string& utf8Path) const
{
    platform::TWorkbookWriter book;
    for (std::size_t i = 0; i < headerCells.size(); ++i) {
        const TGanttCell& cell = headerCells[i];
        const int column = static_cast<int>(i);
        // The division is between integers and drops the remainder: a title 96.8 wide gives 96 / 7
        // = 13.
        book.SetColumnWidth(column, Truncated(cell.GetWidth()) / 7);
        // The last title's height is the header row's.
        book.SetRowHeight(0, Truncated(cell.GetHeight()));
        book.WriteText(0, column, cell.GetText());
    }
    const std::vector<TGanttShowData>& shown = columns.Get();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        book.SetRowHeight(i + 1, Truncated(row->GetHeight()));
        // Here j counts all columns and k only the shown ones. With the second of three columns
        // hidden, j = 2 is written to sheet column 1. A shown column without a cell still advances
        // k, so later texts keep their place.
        int k = 0;
        for (std::size_t j = 0; j < shown.size(); ++j) {
            if (!shown[j].Shown) continue;
            if (const TGanttCell* cell = row->GetCell(static_cast<int>(j))) book.WriteText(i + 1, k, cell->GetText());
            ++k;
        }
    }
    return book.Save(utf8Path);
}

void Tgantt::ExportToExcel() const
{
    const std::string path = NewWorkbookPath();
    if (!SaveTableWorkbook(path)) {
        MessageBox(UnicodeString(msg::SaveFileFailed) + u"\n" + platform::Utf8ToUtf16(path), msg::CaptionWarning,
                   MB_OK | MB_ICONERROR);
        return;
    }
    if (!platform::OpenLocalDocument(path)) MessageBox(msg::ExcelNotStarted, msg::CaptionHint, MB_OK | MB_ICONERROR);
}
