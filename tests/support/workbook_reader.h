// An .xlsx file as an independent reader (openpyxl, run by the system's
// Python) sees it: the first sheet's title, cell values, merged ranges, column
// widths (in characters) and row heights (in points). Texts are UTF-8.
#pragma once

#include <map>
#include <set>
#include <string>

namespace testsupport {

struct TWorkbookContents {
    bool Read = false; // false: the reader failed (no file, not a workbook)
    std::string SheetTitle;
    std::map<std::string, std::string> Texts; // "B3" -> text
    std::map<std::string, double> Numbers;    // "B3" -> number
    std::set<std::string> Merged;             // "A1:A2"
    std::map<std::string, double> Widths;     // "B" -> width
    std::map<int, double> Heights;            // 1-based row -> height
};

TWorkbookContents ReadWorkbook(const std::string& path);

} // namespace testsupport
