// A writer of small Access (Jet 4) databases for the budget import's tests and
// benchmark: no tool that can be installed here writes one. It writes what a
// reader needs and nothing more: the database definition page, the catalog
// table with one entry per user table, and per table its definition page, a
// page of usage maps and its data pages. Columns are 32-bit integers, doubles
// and texts (compressed where every character allows, else plain UCS-2); no
// indexes, no memo values.
#pragma once

#include <string>
#include <vector>

namespace jet4 {

enum class TColumnType { Integer32, Double, Text };

struct TColumn {
    std::string name; // UTF-8
    TColumnType type;
};

struct TTable {
    std::string name; // UTF-8
    std::vector<TColumn> columns;
    // Values as texts (UTF-8; numbers in C notation); an empty text is a null.
    std::vector<std::vector<std::string>> rows;
};

// False when the file cannot be written or a row does not fit in a page.
bool WriteDatabase(const std::string& path, const std::vector<TTable>& tables, bool compressTexts = true);

} // namespace jet4
