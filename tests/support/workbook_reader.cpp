/*
 * Reads a workbook by letting a Python script do the parsing: the script writes one tab-separated
 * fact a line to a file in a temporary directory, and the C++ side turns those lines into the
 * fields of the contents. The first word of a line names the kind of fact and so picks the field
 * it goes to. The script has to finish before its output is opened, and its exit status alone
 * decides whether the output is looked at.
 */
#include "tests/support/workbook_reader.h"

#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// One fact a line, fields separated by tabs; texts are written as Python
// escapes of UTF-8 so that tabs and line ends in a cell stay on their line.
const char* const kScript = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
out = open(sys.argv[2], 'w', encoding='utf-8')
out.write('title\t%s\n' % sheet.title)
for row in sheet.iter_rows():
    for cell in row:
        v = cell.value
        if v is None: continue
        if isinstance(v, str): out.write('text\t%s\t%s\n' % (cell.coordinate, v.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')))
        else: out.write('number\t%s\t%r\n' % (cell.coordinate, float(v)))
for r in sheet.merged_cells.ranges: out.write('merged\t%s\n' % r.coord)
for key, dim in sheet.column_dimensions.items():
    if dim.width: out.write('width\t%s\t%r\n' % (key, float(dim.width)))
for key, dim in sheet.row_dimensions.items():
    if dim.height is not None: out.write('height\t%d\t%r\n' % (key, float(dim.height)))
)";

// Undoes the script's escapes in one pass from left to right, so an escaped backslash is used up
// before the letter after it is seen: the four characters a, \, \, t give a\t as plain letters,
// not a tab. A single backslash at the very end has nothing to escape and is kept.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

TWorkbookContents ReadWorkbook(const std::string& path)
{
    TWorkbookContents contents;
    TempDir dir;
    const std::string script = dir.File("read.py");
    const std::string output = dir.File("out.txt");
    WriteAll(script, kScript);
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' '" + output + "' 2>/dev/null";
    // Any failure of the script, such as a missing file, ends here with Read still false and every
    // container empty.
    if (std::system(command.c_str()) != 0) return contents;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, a, b;
        std::getline(fields, kind, '\t');
        std::getline(fields, a, '\t');
        // Without a delimiter this takes the rest of the line. Title and merged lines have two
        // fields only, so b stays empty for them.
        std::getline(fields, b);
        if (kind == "title") contents.SheetTitle = a;
        else if (kind == "text") contents.Texts[a] = Unescape(b);
        else if (kind == "number") contents.Numbers[a] = std::strtod(b.c_str(), nullptr);
        else if (kind == "merged") contents.Merged.insert(a);
        else if (kind == "width") contents.Widths[a] = std::strtod(b.c_str(), nullptr);
        else if (kind == "height") contents.Heights[std::atoi(a.c_str())] = std::strtod(b.c_str(), nullptr);
    }
    contents.Read = true;
    return contents;
}

} // namespace testsupport
