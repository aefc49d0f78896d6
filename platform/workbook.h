// Writing a workbook of one sheet as an .xlsx file: texts and numbers in cells,
// merged blocks, column widths and row heights, centred cells and thin cell
// borders. Texts are the model's GBK text; the file holds them as UTF-8.
//
// Nothing reaches the target path until the whole workbook is written: it is
// built in a temporary file beside the target and renamed over it, so a failed
// save leaves neither a partial file nor a damaged older one.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct TWorkbookStyle {
    bool Centred = false;
    bool Border = false;
};

class TWorkbookWriter {
public:
    // The sheet's name (GBK); the workbook is written by Save.
    explicit TWorkbookWriter(const std::string& sheetName = "Sheet1");
    ~TWorkbookWriter();
    TWorkbookWriter(const TWorkbookWriter&) = delete;
    TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

    // Rows and columns count from 0.
    void WriteText(int row, int column, const std::string& gbk, TWorkbookStyle style = {});
    void WriteNumber(int row, int column, double value, TWorkbookStyle style = {});
    // One text over the block of cells from the first to the last row and column.
    void MergeText(int firstRow, int firstColumn, int lastRow, int lastColumn, const std::string& gbk,
                   TWorkbookStyle style = {});
    // Width in characters of the default font, as spreadsheet programs count it.
    void SetColumnWidth(int column, double characters);
    void SetColumnWidthPixels(int column, int pixels);
    // Height in points.
    void SetRowHeight(int row, double points);
    void SetRowHeightPixels(int row, int pixels);

    // Writes the workbook to the path (UTF-8); false when it could not be
    // written, and then no file is left at the path but an older one.
    bool Save(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
