/*
 * Queues what the caller puts on the sheet as a list of items and turns it into a workbook only in
 * Save. The writing methods append an item and report nothing; errors from libxlsxwriter surface
 * in Save's result. WriteItems replays the list in call order, taking shared cell formats from
 * Formats. Save leaves the list as it was, so a second Save writes the same content again.
 */
#include "platform/workbook.h"

#include "platform/text.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// What the sheet receives, kept until the save knows its file: libxlsxwriter
// opens its file when the workbook is made.
struct Item {
    // The kind decides which fields count: Text and Merge use utf8, while Number, Width and Height
    // use value.
    enum Kind { Text, Number, Merge, Width, Height } kind = Text;
    int row = 0;
    int column = 0;
    // Read for Merge alone; the other kinds repeat row and column here.
    int lastRow = 0;
    int lastColumn = 0;
    double value = 0.0; // the number, the width or the height
    // For Width and Height: value is in pixels instead of characters or points.
    bool pixels = false;
    std::string utf8;
    TWorkbookStyle style;
};

} // namespace

struct TWorkbookWriter::Impl {
    std::string sheetName;
    std::vector<Item> items;
};

TWorkbookWriter::TWorkbookWriter(const std::string& sheetName) : impl_(std::make_unique<Impl>())
{
    impl_->sheetName = GbkToUtf8(sheetName);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
TWorkbookWriter::~TWorkbookWriter() = default;

void TWorkbookWriter::WriteText(int row, int column, const std::string& gbk, TWorkbookStyle style)
{
    // The initializers are positional, so their order must follow the fields of Item.
    impl_->items.push_back({Item::Text, row, column, row, column, 0.0, false, GbkToUtf8(gbk), style});
}

void TWorkbookWriter::WriteNumber(int row, int column, double value, TWorkbookStyle style)
{
    impl_->items.push_back({Item::Number, row, column, row, column, value, false, {}, style});
}

void TWorkbookWriter::MergeText(int firstRow, int firstColumn, int lastRow, int lastColumn, const std::string& gbk,
                                TWorkbookStyle style)
{
    impl_->items.push_back(
        {Item::Merge, firstRow, firstColumn, lastRow, lastColumn, 0.0, false, GbkToUtf8(gbk), style});
}

void TWorkbookWriter::SetColumnWidth(int column, double characters)
{
    impl_->items.push_back({Item::Width, 0, column, 0, column, characters, false, {}, {}});
}

void TWorkbookWriter::SetColumnWidthPixels(int column, int pixels)
{
    // A double holds any int exactly, so WriteItems gets the same pixel count back when it casts.
    impl_->items.push_back({Item::Width, 0, column, 0, column, static_cast<double>(pixels), true, {}, {}});
}

void TWorkbookWriter::SetRowHeight(int row, double points)
{
    impl_->items.push_back({Item::Height, row, 0, row, 0, points, false, {}, {}});
}

void TWorkbookWriter::SetRowHeightPixels(int row, int pixels)
{
    impl_->items.push_back({Item::Height, row, 0, row, 0, static_cast<double>(pixels), true, {}, {}});
}

namespace {

// Hands out one shared format per style, so a sheet with thousands of styled cells adds at most
// three formats. The workbook owns them and frees them on close, so the pointers must not outlive
// it.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    lxw_format* Of(TWorkbookStyle style)
    {
        // A null format means the default cell look.
        if (!style.Centred && !style.Border) return nullptr;
        // Centred gives 1, bordered 2, both 3.
        const int key = (style.Centred ? 1 : 0) | (style.Border ? 2 : 0);
        auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        lxw_format* format = workbook_add_format(book_);
        if (style.Centred) {
            // Horizontal and vertical alignment are separate properties in libxlsxwriter, so the
            // second call does not undo the first.
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        }
        if (style.Border) format_set_border(format, LXW_BORDER_THIN);
        formats_[key] = format;
        return format;
    }

private:
    lxw_workbook* book_;
    std::map<int, lxw_format*> formats_;
};

bool WriteItems(lxw_workbook* book, lxw_worksheet* sheet, const std::vector<Item>& items)
{
    Formats formats(book);
    // A refused item does not stop the loop, but it makes the result false, and Save then discards
    // the file.
    bool ok = true;
    for (const Item& item : items) {
        const auto row = static_cast<lxw_row_t>(item.row);
        const auto column = static_cast<lxw_col_t>(item.column);
        lxw_format* format = formats.Of(item.style);
        lxw_error error = LXW_NO_ERROR;
        switch (item.kind) {
        case Item::Text: error = worksheet_write_string(sheet, row, column, item.utf8.c_str(), format); break;
        case Item::Number: error = worksheet_write_number(sheet, row, column, item.value, format); break;
        case Item::Merge:
            // libxlsxwriter refuses to merge a single cell, so a block of one cell is written as
            // plain text.
            if (item.row == item.lastRow && item.column == item.lastColumn)
                error = worksheet_write_string(sheet, row, column, item.utf8.c_str(), format);
            else
                error = worksheet_merge_range(sheet, row, column, static_cast<lxw_row_t>(item.lastRow),
                                              static_cast<lxw_col_t>(item.lastColumn), item.utf8.c_str(), format);
            break;
        case Item::Width:
            // The column is passed as both first and last, so the width applies to it alone.
            error = item.pixels ? worksheet_set_column_pixels(sheet, column, column,
                                                              static_cast<std::uint32_t>(item.value), nullptr)
                                : worksheet_set_column(sheet, column, column, item.value, nullptr);
            break;
        case Item::Height:
            error = item.pixels ? worksheet_set_row_pixels(sheet, row, static_cast<std::uint32_t>(item.value), nullptr)
                                : worksheet_set_row(sheet, row, item.value, nullptr);
            break;
        }
        if (error != LXW_NO_ERROR) ok = false;
    }
    return ok;
}

} // namespace

bool TWorkbookWriter::Save(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target = fs::u8path(path);
    fs::path temporary = target;
    // Appended to the full name: "a.xlsx" becomes "a.xlsx.~tmp" in the same directory, so the
    // rename stays within one file system.
    temporary += ".~tmp";
    std::error_code ignored;
    // Clears a leftover of an earlier save; its absence is the normal case, hence the ignored
    // error.
    fs::remove(temporary, ignored);

    lxw_workbook* book = workbook_new(temporary.string().c_str());
    if (!book) return false;
    // With a null name libxlsxwriter picks its own default.
    lxw_worksheet* sheet = workbook_add_worksheet(book, impl_->sheetName.empty() ? nullptr : impl_->sheetName.c_str());
    // If the sheet could not be added, the items are skipped, yet the book must still be closed
    // below to be freed.
    bool ok = sheet != nullptr && WriteItems(book, sheet, impl_->items);
    // The workbook is written (and freed) on close, whatever happened before.
    if (workbook_close(book) != LXW_NO_ERROR) ok = false;
    // The rename has to wait for the close, which is what completes the file.
    if (ok) {
        std::error_code error;
        fs::rename(temporary, target, error);
        ok = !error;
    }
    // Also reached when the rename failed; the target has not been touched then.
    if (!ok) fs::remove(temporary, ignored);
    return ok;
}

} // namespace platform
